#pragma once
// Every message box and modal dialog of the program goes through this facade, so that a
// test can answer them. File-dialog filters are written "说明|*.EXT|说明|*.*".
#include <QColor>
#include <QString>
#include <optional>

class QDialog;
class QWidget;

namespace yl {

enum class Icon { None, Information, Warning, Error, Question };

struct FileChoice {
  QString name;
  int filterIndex = 1;  // 1-based, as the filter lists its entries
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  virtual void message(QWidget* owner, const QString& text, const QString& title, Icon icon) = 0;
  // Information box titled "提示" that closes itself after 1500 ms.
  virtual void messageAutoClose(QWidget* owner, const QString& text) = 0;
  virtual bool okCancel(QWidget* owner, const QString& text, const QString& title,
                        Icon icon = Icon::Question) = 0;
  virtual bool yesNo(QWidget* owner, const QString& text, const QString& title,
                     Icon icon = Icon::Question) = 0;
  // The system input box; nullopt when cancelled.
  virtual std::optional<QString> input(QWidget* owner, const QString& caption, const QString& prompt,
                                       const QString& initial) = 0;
  virtual std::optional<FileChoice> saveFile(QWidget* owner, const QString& title, const QString& filter,
                                             int filterIndex, const QString& initialName) = 0;
  virtual std::optional<QString> openFile(QWidget* owner, const QString& title, const QString& filter,
                                          const QString& initialName = QString()) = 0;
  virtual std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial) = 0;
  // Shows a dialog modally and returns its result (QDialog::Accepted or Rejected).
  virtual int exec(QDialog& dialog) = 0;
  // Opens a file or folder with the desktop's own program; false when that failed.
  virtual bool openWithShell(const QString& path) = 0;
  // Ends the program once the current handler has returned.
  virtual void quit(int exitCode = 0) = 0;
  // Puts a text on the system clipboard (a test reads it back from the application's
  // clipboard, which the offscreen platform keeps in the process).
  virtual void copyToClipboard(const QString& text);
};

// "BAK文件|*.BAK|所有文件|*.*" -> "BAK文件 (*.BAK);;所有文件 (*.*)"
QString qtFilter(const QString& pipeFilter);
QStringList qtFilterList(const QString& pipeFilter);

}  // namespace yl
