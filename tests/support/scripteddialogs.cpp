/*
 * Implements the test dialogs. Every call is recorded in calls_, questions are answered from a
 * first-in, first-out queue through take<T>(), and modal windows are run through handlers
 * registered per class name. Error-icon messages are matched against the expected-error list and,
 * in strict mode, fail the test when nobody declared them. The destructor reports answers and
 * expected errors that were never used. takeMessages() and expectMessages() share the checked_
 * index, so each message box is checked only once; clear() resets that index.
 */
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>

namespace yl::test {

// Runs at test teardown, so leftovers are reported against the test that scripted them.
ScriptedDialogs::~ScriptedDialogs() {
  // Leftover answers mean the code under test asked fewer questions than the test scripted; only
  // their count is reported, while each unshown expected error is reported with its text.
  if (!answers_.empty()) ADD_FAILURE() << answers_.size() << " scripted answer(s) were never asked for";
  for (const QString& text : expectedErrors_)
    ADD_FAILURE() << "expected error never shown: " << text.toStdString();
}

ScriptedDialogs& ScriptedDialogs::expectError(const QString& text) {
  expectedErrors_.push_back(text);
  return *this;
}

std::vector<DialogCall> ScriptedDialogs::takeMessages() {
  std::vector<DialogCall> out;
  // Starts at checked_, so messages returned by an earlier take are skipped. For example, with
  // five calls and checked_ at 3, only calls 3 and 4 are looked at.
  for (size_t i = checked_; i < calls_.size(); ++i) {
    const DialogCall& c = calls_[i];
    if (c.kind == QLatin1String("message") || c.kind == QLatin1String("autoclose")) out.push_back(c);
  }
  // Moves past every recorded call, non-message calls included, so the next take starts after
  // everything recorded so far.
  checked_ = calls_.size();
  return out;
}

namespace {

// Gives a readable icon word for failure reports only.
QString iconName(Icon icon) {
  switch (icon) {
    case Icon::None:
      return QStringLiteral("no icon");
    case Icon::Information:
      return QStringLiteral("information");
    case Icon::Warning:
      return QStringLiteral("warning");
    case Icon::Error:
      return QStringLiteral("error");
    case Icon::Question:
      return QStringLiteral("question");
  }
  // Gives an empty text for a value outside the listed enumerators.
  return {};
}

}  // namespace

// The messages are taken before the comparison, so even a failing check marks them as checked and
// the next check starts fresh.
void expectMessages(ScriptedDialogs& dialogs, const QStringList& texts, std::source_location where) {
  const std::vector<DialogCall> shown = dialogs.takeMessages();
  QStringList seen;
  for (const DialogCall& c : shown) seen << c.text;
  // QStringList equality needs the same count, order and exact texts; title and icon only show up
  // in the failure report.
  if (seen == texts) return;
  std::string report = "expected messages:\n";
  for (const QString& t : texts) report += "  " + t.toStdString() + "\n";
  report += shown.empty() ? "but none was shown\n" : "but these were shown:\n";
  for (const DialogCall& c : shown)
    report += "  " + c.text.toStdString() + "  [" + c.title.toStdString() + ", " +
              iconName(c.icon).toStdString() + "]\n";
  // Reports at the caller's file and line through the defaulted source_location, not at this
  // helper.
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << report;
}

// Each answer is stored as one variant alternative, and that alternative decides which question
// can use it. answerText and answerOpen both store an optional QString, so either one can answer
// input() or openFile().
ScriptedDialogs& ScriptedDialogs::answer(bool okOrYes) {
  answers_.emplace_back(okOrYes);
  return *this;
}
ScriptedDialogs& ScriptedDialogs::answerText(std::optional<QString> text) {
  answers_.emplace_back(std::move(text));
  return *this;
}
ScriptedDialogs& ScriptedDialogs::answerFile(std::optional<FileChoice> choice) {
  answers_.emplace_back(std::move(choice));
  return *this;
}
ScriptedDialogs& ScriptedDialogs::answerOpen(std::optional<QString> file) {
  answers_.emplace_back(std::move(file));
  return *this;
}
ScriptedDialogs& ScriptedDialogs::answerColor(std::optional<QColor> color) {
  answers_.emplace_back(std::move(color));
  return *this;
}

// The front answer is popped even when its kind does not match, so a mismatched answer is used up
// and the question gets nothing.
template <class T>
std::optional<T> ScriptedDialogs::take(const QString& kind, const QString& text) {
  if (answers_.empty()) {
    ADD_FAILURE() << "unanswered " << kind.toStdString() << ": " << text.toStdString();
    return std::nullopt;
  }
  Answer a = answers_.front();
  answers_.pop_front();
  if (!std::holds_alternative<T>(a)) {
    ADD_FAILURE() << "wrong kind of scripted answer for " << kind.toStdString() << ": " << text.toStdString();
    return std::nullopt;
  }
  // The outer optional is empty only on failure; callers flatten it with value_or, so a failure
  // reads as "no" or as a cancelled dialog.
  return std::get<T>(a);
}

// Unlike takeMessages, this ignores checked_ and returns every message and autoclose call since
// the last clear.
std::vector<DialogCall> ScriptedDialogs::messages() const {
  std::vector<DialogCall> out;
  for (const auto& c : calls_)
    if (c.kind == QLatin1String("message") || c.kind == QLatin1String("autoclose")) out.push_back(c);
  return out;
}

QStringList ScriptedDialogs::texts() const {
  QStringList out;
  for (const auto& c : calls_) out << c.text;
  return out;
}

QStringList ScriptedDialogs::messageTexts() const {
  QStringList out;
  for (const DialogCall& c : messages()) out << c.text;
  return out;
}

// The call is recorded before the error check, so an unexpected error still shows up in calls()
// and in later message checks.
void ScriptedDialogs::message(QWidget*, const QString& text, const QString& title, Icon icon) {
  calls_.push_back({QStringLiteral("message"), title, text, icon});
  if (icon != Icon::Error) return;
  // std::find removes only the first exact match, so a text shown twice needs two expectError
  // declarations.
  const auto it = std::find(expectedErrors_.begin(), expectedErrors_.end(), text);
  if (it != expectedErrors_.end()) {
    expectedErrors_.erase(it);
  } else if (strict_) {
    ADD_FAILURE() << "unexpected error message: " << text.toStdString() << "  [" << title.toStdString()
                  << "]";
  }
}

void ScriptedDialogs::messageAutoClose(QWidget*, const QString& text) {
  // Recorded with a fixed title and the Information icon, so it never counts against expected
  // errors or strict mode.
  calls_.push_back({QStringLiteral("autoclose"), QStringLiteral("提示"), text, Icon::Information});
}

bool ScriptedDialogs::okCancel(QWidget*, const QString& text, const QString& title, Icon icon) {
  calls_.push_back({QStringLiteral("okCancel"), title, text, icon});
  // With no answer, or an answer of the wrong kind, this returns false, as if the user chose
  // Cancel.
  return take<bool>(QStringLiteral("okCancel"), text).value_or(false);
}

bool ScriptedDialogs::yesNo(QWidget*, const QString& text, const QString& title, Icon icon) {
  calls_.push_back({QStringLiteral("yesNo"), title, text, icon});
  return take<bool>(QStringLiteral("yesNo"), text).value_or(false);
}

std::optional<QString> ScriptedDialogs::input(QWidget*, const QString& caption, const QString& prompt,
                                              const QString&) {
  calls_.push_back({QStringLiteral("input"), caption, prompt, Icon::None});
  // The prompt is recorded as the call's text; the initial value is ignored.
  return take<std::optional<QString>>(QStringLiteral("input"), prompt).value_or(std::nullopt);
}

std::optional<FileChoice> ScriptedDialogs::saveFile(QWidget*, const QString& title, const QString& filter,
                                                    int filterIndex, const QString& initialName) {
  // The last* fields are set before the answer is taken, so they hold the offer even when the
  // question goes unanswered.
  calls_.push_back({QStringLiteral("saveFile"), title, filter, Icon::None});
  lastFilter = filter;
  lastFilterIndex = filterIndex;
  lastInitialName = initialName;
  return take<std::optional<FileChoice>>(QStringLiteral("saveFile"), filter).value_or(std::nullopt);
}

std::optional<QString> ScriptedDialogs::openFile(QWidget*, const QString& title, const QString& filter,
                                                 const QString& initialName) {
  // openFile leaves lastFilterIndex unchanged, so that field still holds whatever the last
  // saveFile set.
  calls_.push_back({QStringLiteral("openFile"), title, filter, Icon::None});
  lastFilter = filter;
  lastInitialName = initialName;
  return take<std::optional<QString>>(QStringLiteral("openFile"), filter).value_or(std::nullopt);
}

std::optional<QColor> ScriptedDialogs::chooseColor(QWidget*, const QColor&) {
  // The initial colour is ignored and the recorded call has no title or text.
  calls_.push_back({QStringLiteral("color"), QString(), QString(), Icon::None});
  return take<std::optional<QColor>>(QStringLiteral("color"), QStringLiteral("color")).value_or(std::nullopt);
}

// The result is set to Rejected first, so a handler that never calls accept() leads to Rejected.
// show() plus processEvents() let the window's show handling run before the handler sees it.
// Whatever is still visible afterwards is rejected, so the method returns Accepted only when the
// handler accepted.
int ScriptedDialogs::exec(QDialog& dialog) {
  const QString cls = QString::fromLatin1(dialog.metaObject()->className());
  calls_.push_back({QStringLiteral("exec"), dialog.windowTitle(), cls, Icon::None});
  dialog.setResult(QDialog::Rejected);
  dialog.show();  // runs the window's show handler
  QCoreApplication::processEvents();
  auto it = handlers_.find(cls);
  if (it == handlers_.end()) {
    // Windows are registered under their class name without a namespace too.
    const QString bare = cls.section(QStringLiteral("::"), -1);
    it = handlers_.find(bare);
  }
  if (it != handlers_.end()) it->second(dialog);
  if (dialog.isVisible()) dialog.reject();
  return dialog.result();
}

// Nothing is opened: the path is recorded and the settable shellResult is returned.
bool ScriptedDialogs::openWithShell(const QString& path) {
  calls_.push_back({QStringLiteral("shell"), QString(), path, Icon::None});
  shell_ << path;
  return shellResult;
}

// Only records the request and never exits; a later quit() overwrites the stored code.
void ScriptedDialogs::quit(int exitCode) {
  calls_.push_back({QStringLiteral("quit"), QString(), QString::number(exitCode), Icon::None});
  quit_ = true;
  quitCode_ = exitCode;
}

}  // namespace yl::test
