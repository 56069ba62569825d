/*
 * Keyboard rules for the program's windows. Application-wide filters make Enter click a focused
 * push button and stop Enter and Esc at the program's own dialogs. Per-widget filters make Enter
 * move focus along a chain of fields or press a chosen button. The character filters restrict
 * numeric edits, for typed keys and for input-method text alike. Each filter is parented to the
 * object it watches, so it is deleted with that object. The actions hold their targets through
 * QPointer, so a deleted target is skipped, not touched.
 */
#include "platform/keys.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <vector>

namespace yl {

bool isEnterKey(const QEvent* e) {
  // Only a press counts, and both the main Return key and the keypad Enter key count.
  if (e->type() != QEvent::KeyPress) return false;
  const int k = static_cast<const QKeyEvent*>(e)->key();
  return k == Qt::Key_Return || k == Qt::Key_Enter;
}

namespace {

class EnterFilter : public QObject {
 public:
  EnterFilter(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}

 protected:
  // Every Enter press on the watched object is consumed, even when the action does nothing, so the
  // widget itself never receives it.
  bool eventFilter(QObject*, QEvent* e) override {
    if (!isEnterKey(e)) return false;
    action_();
    return true;
  }

 private:
  std::function<void()> action_;
};

class FocusedButtonFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (!isEnterKey(e)) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    // The filter sits on the application and so sees events for every object. It acts only when
    // the receiver is itself a focused, enabled push button.
    if (!button || !button->hasFocus() || !button->isEnabled()) return false;
    // Keypad Enter carries KeypadModifier, which is masked off so that it still counts. Ctrl+Enter
    // or Shift+Enter passes on untouched.
    const Qt::KeyboardModifiers mods = static_cast<QKeyEvent*>(e)->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier) return false;
    button->click();
    return true;
  }
};

constexpr char kStandardKeys[] = "ylStandardKeys";

// Qt's own boxes and choosers: they answer Enter and Esc as everywhere on the desktop.
bool keepsStandardKeys(const QDialog* dialog) {
  // inherits() checks the whole class chain, so subclasses of these Qt dialogs also keep Qt's
  // handling.
  if (dialog->property(kStandardKeys).toBool()) return true;
  for (const char* cls : {"QMessageBox", "QInputDialog", "QFileDialog", "QColorDialog", "QFontDialog",
                          "QErrorMessage", "QAbstractPrintDialog", "QPageSetupDialog", "QPrintPreviewDialog"})
    if (dialog->inherits(cls)) return true;
  return false;
}

// A key a control leaves unused travels up to its window; when that window is a dialog of the
// program, Enter and Esc stop there, before QDialog presses its default button or rejects.
class WindowKeysFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Only a key that reaches the dialog object itself is swallowed, which is a key its controls
    // did not use. Keys delivered to the controls pass this filter untouched.
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || keepsStandardKeys(dialog)) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    return isEnterKey(e) || key->matches(QKeySequence::Cancel) || key->key() == Qt::Key_Escape;
  }
};

// Applies a character test to typed keys and to text an input method commits.
bool filterChars(QEvent* e, const std::function<bool(QChar)>& accepts) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
      // Acted on by the window or the edit before any character is typed: moving the
      // focus, Enter, Esc and Delete always work (some keyboards give Delete a text).
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
      case Qt::Key_Delete:
        return false;
      default:
        break;
    }
    const QString t = k->text();
    if (t.isEmpty()) return false;  // arrows, F-keys: not characters
    for (QChar c : t)
      if (!accepts(c)) return true;
    return false;
  }
  // An input-method commit cannot be refused key by key. Instead its text is rewritten to keep
  // only the accepted characters, and the event still goes on. For example, with a decimal filter
  // the commit "1a2" arrives as "12".
  if (e->type() == QEvent::InputMethod) {
    auto* im = static_cast<QInputMethodEvent*>(e);
    QString kept;
    for (QChar c : im->commitString())
      if (accepts(c)) kept += c;
    // The commit string is replaced only when a character was actually dropped.
    if (kept != im->commitString()) im->setCommitString(kept);
  }
  return false;
}

}  // namespace

void installEnterPressesFocusedButton(QObject* application) {
  // A null application is ignored. Installing this twice would add a second filter.
  if (application) application->installEventFilter(new FocusedButtonFilter(application));
}

void installWindowKeys(QObject* application) {
  if (application) application->installEventFilter(new WindowKeysFilter(application));
}

void keepStandardKeys(QDialog* dialog) {
  if (dialog) dialog->setProperty(kStandardKeys, true);
}

void enterMovesTo(QWidget* from, QWidget* to) {
  if (!from || !to) return;
  QPointer<QWidget> target(to);
  from->installEventFilter(new EnterFilter(from, [target] {
    if (target) target->setFocus(Qt::TabFocusReason);
  }));
}

void enterPresses(QWidget* from, QAbstractButton* button) {
  if (!from || !button) return;
  QPointer<QAbstractButton> target(button);
  from->installEventFilter(new EnterFilter(from, [target] {
    if (target && target->isEnabled()) target->click();
  }));
}

// Enter in each field moves focus to the first later field that is enabled and visible. With
// fields a, b, c and b hidden, Enter in a focuses c. The last field gets no filter, so its Enter
// behaves as usual. When no later field qualifies, Enter is swallowed and nothing happens.
void enterChain(std::initializer_list<QWidget*> fields) {
  const std::vector<QPointer<QWidget>> chain(fields.begin(), fields.end());
  for (size_t i = 0; i + 1 < chain.size(); ++i) {
    QWidget* from = chain[i];
    if (!from) continue;
    const std::vector<QPointer<QWidget>> rest(chain.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                              chain.end());
    const auto next = [rest] {
      for (const QPointer<QWidget>& w : rest)
        if (w && w->isEnabled() && w->isVisible()) {
          w->setFocus(Qt::TabFocusReason);
          return;
        }
    };
    from->installEventFilter(new EnterFilter(from, next));
    // The edit of an editable combo box takes the key before the box does.
    if (auto* combo = qobject_cast<QComboBox*>(from); combo && combo->lineEdit())
      combo->lineEdit()->installEventFilter(new EnterFilter(combo->lineEdit(), next));
  }
}

bool DecimalKeyFilter::accepts(QChar c) const {
  const char16_t u = c.unicode();
  // Control characters below 32 (such as backspace), the value 255 and the digits always pass. The
  // point passes unless the variant is DigitsOnly, and the minus sign passes only for
  // DecimalWithMinus.
  if (u < 32 || u == 255 || (u >= '0' && u <= '9')) return true;
  if (u == '.') return variant_ != DigitsOnly;
  if (u == '-') return variant_ == DecimalWithMinus;
  return false;
}

DecimalKeyFilter* DecimalKeyFilter::install(QWidget* edit, Variant v) {
  auto* f = new DecimalKeyFilter(edit, v);
  edit->installEventFilter(f);
  return f;
}

bool DecimalKeyFilter::eventFilter(QObject*, QEvent* event) {
  return filterChars(event, [this](QChar c) { return accepts(c); });
}

bool SignedDecimalKeyFilter::accepts(QChar c) {
  const char16_t u = c.unicode();
  // Only backspace, minus, point and digits pass. Every other character, including other control
  // characters, is refused.
  return u == 8 || u == '-' || u == '.' || (u >= '0' && u <= '9');
}

SignedDecimalKeyFilter* SignedDecimalKeyFilter::install(QWidget* edit) {
  auto* f = new SignedDecimalKeyFilter(edit);
  edit->installEventFilter(f);
  return f;
}

bool SignedDecimalKeyFilter::eventFilter(QObject*, QEvent* event) {
  return filterChars(event, accepts);
}

}  // namespace yl
