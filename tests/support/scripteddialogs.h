#pragma once
// Dialogs that a test answers: every call is recorded, questions are answered from a
// queue, and a modal window is shown, handed to the test's handler for its class, then
// closed. An unanswered question fails the test with the text it asked.
//
// Strict mode (switched on with setStrict(true)): an error-icon message box that the test
// did not declare beforehand with expectError() fails the test with its text, so a window
// that shows an error where it should not (a failed statement, a refused entry) cannot pass
// unnoticed. expectMessages() checks the message boxes shown since the last check.
//
//   shop.dialogs().setStrict(true);
//   shop.dialogs().expectError("卡号不正确！");
//   pressEnter(card);
//   expectMessages(shop.dialogs(), {"卡号不正确！"});
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <source_location>
#include <variant>
#include <vector>

#include "platform/dialogs.h"
#include "support/printers.h"

namespace yl::test {

struct DialogCall {
  QString kind;  // message, autoclose, okCancel, yesNo, input, saveFile, openFile, color, exec, shell, quit
  QString title;
  QString text;
  Icon icon = Icon::None;
};

class ScriptedDialogs : public Dialogs {
 public:
  ~ScriptedDialogs() override;

  // Answers, taken in order by the next question of any kind.
  ScriptedDialogs& answer(bool okOrYes);
  ScriptedDialogs& answerText(std::optional<QString> text);
  ScriptedDialogs& answerFile(std::optional<FileChoice> choice);
  ScriptedDialogs& answerOpen(std::optional<QString> file);
  ScriptedDialogs& answerColor(std::optional<QColor> color);

  // What to do with a modal window of a class while it is shown; without a handler the
  // window is shown and closed again (rejected).
  template <class T>
  void onExec(std::function<void(T&)> handler) {
    handlers_[T::staticMetaObject.className()] = [handler](QDialog& d) { handler(static_cast<T&>(d)); };
  }
  void onExecNamed(const QString& className, std::function<void(QDialog&)> handler) {
    handlers_[className] = std::move(handler);
  }
  // Runs `operate` on the window of class T while `open` shows it modally (made the active
  // window first when `activate`); fails the test when it never came up.
  template <class T>
  void whileShown(const std::function<void()>& open, std::function<void(T&)> operate, bool activate = false) {
    bool shown = false;
    onExec<T>([&](T& w) {
      shown = true;
      if (activate) QApplication::setActiveWindow(&w);
      operate(w);
    });
    open();
    EXPECT_TRUE(shown) << T::staticMetaObject.className() << " never came up";
  }

  // Strict mode: an error-icon message not declared with expectError fails the test.
  void setStrict(bool on) { strict_ = on; }
  bool strict() const { return strict_; }
  // Declares that the next error-icon message may read `text` (exact). Declared errors are
  // consumed in any order as they are shown; one never shown fails the test at the end.
  ScriptedDialogs& expectError(const QString& text);
  QStringList pendingErrors() const { return QStringList(expectedErrors_.begin(), expectedErrors_.end()); }

  const std::vector<DialogCall>& calls() const { return calls_; }
  std::vector<DialogCall> messages() const;  // message and autoclose calls only
  QStringList texts() const;                 // the text of every call, in order
  QStringList messageTexts() const;          // the text of every message and autoclose call
  const DialogCall* last() const { return calls_.empty() ? nullptr : &calls_.back(); }
  void clear() {
    calls_.clear();
    checked_ = 0;
  }
  // The message and autoclose calls since the last takeMessages (or clear), which now count
  // as checked.
  std::vector<DialogCall> takeMessages();
  bool quitRequested() const { return quit_; }
  int quitCode() const { return quitCode_; }
  size_t pendingAnswers() const { return answers_.size(); }
  const QStringList& shellOpened() const { return shell_; }
  bool shellResult = true;

  void message(QWidget* owner, const QString& text, const QString& title, Icon icon) override;
  void messageAutoClose(QWidget* owner, const QString& text) override;
  bool okCancel(QWidget* owner, const QString& text, const QString& title, Icon icon) override;
  bool yesNo(QWidget* owner, const QString& text, const QString& title, Icon icon) override;
  std::optional<QString> input(QWidget* owner, const QString& caption, const QString& prompt,
                               const QString& initial) override;
  std::optional<FileChoice> saveFile(QWidget* owner, const QString& title, const QString& filter,
                                     int filterIndex, const QString& initialName) override;
  std::optional<QString> openFile(QWidget* owner, const QString& title, const QString& filter,
                                  const QString& initialName) override;
  std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial) override;
  int exec(QDialog& dialog) override;
  bool openWithShell(const QString& path) override;
  void quit(int exitCode) override;

  // What the last save/open dialog was offered.
  QString lastFilter;
  int lastFilterIndex = 0;
  QString lastInitialName;

 private:
  using Answer = std::variant<bool, std::optional<QString>, std::optional<FileChoice>, std::optional<QColor>>;
  template <class T>
  std::optional<T> take(const QString& kind, const QString& text);

  std::vector<DialogCall> calls_;
  size_t checked_ = 0;  // calls_ before this index were seen by takeMessages
  bool strict_ = false;
  std::deque<QString> expectedErrors_;
  std::deque<Answer> answers_;
  std::map<QString, std::function<void(QDialog&)>> handlers_;
  QStringList shell_;
  bool quit_ = false;
  int quitCode_ = 0;
};

// Checks that the message boxes shown since the last check read `texts`, in order, and
// marks them checked; fails with every text shown (and its title and icon) otherwise.
void expectMessages(ScriptedDialogs& dialogs, const QStringList& texts,
                    std::source_location where = std::source_location::current());

}  // namespace yl::test
