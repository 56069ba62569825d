/*
 * Declares the Qt-backed implementation of the dialogs facade; each call shows a modal Qt dialog
 * owned by the given window or, when that is null, the active one.
 */
#pragma once
// The real dialogs: Qt's message boxes and file, colour and input dialogs.
#include "platform/dialogs.h"

namespace yl {

class QtDialogs : public Dialogs {
 public:
  void message(QWidget* owner, const QString& text, const QString& title, Icon icon) override;
  void messageAutoClose(QWidget* owner, const QString& text) override;
  bool okCancel(QWidget* owner, const QString& text, const QString& title, Icon icon) override;
  bool yesNo(QWidget* owner, const QString& text, const QString& title, Icon icon) override;
  std::optional<QString> input(QWidget* owner, const QString& caption, const QString& prompt,
                               const QString& initial) override;
  // filterIndex is 1-based both ways: it preselects a filter, and the FileChoice returned carries
  // the one chosen.
  std::optional<FileChoice> saveFile(QWidget* owner, const QString& title, const QString& filter,
                                     int filterIndex, const QString& initialName) override;
  std::optional<QString> openFile(QWidget* owner, const QString& title, const QString& filter,
                                  const QString& initialName) override;
  std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial) override;
  int exec(QDialog& dialog) override;
  bool openWithShell(const QString& path) override;
  // Posts the exit to the event loop rather than leaving at once.
  void quit(int exitCode) override;
};

}  // namespace yl
