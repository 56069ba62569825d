#pragma once
// Keyboard conventions of the data-entry windows: Enter moves to the next
// field or presses a button, and number fields drop the characters they cannot hold.
// Each helper installs an event filter owned by the control it watches.
#include <QObject>
#include <initializer_list>

class QAbstractButton;
class QDialog;
class QEvent;
class QWidget;

namespace yl {

// Whether the event is a press of Enter (either key).
bool isEnterKey(const QEvent* e);

// Enter (either key) on a focused push button presses it, in every window of the program:
// an Enter chain that ends on a save button saves with the next Enter.
void installEnterPressesFocusedButton(QObject* application);

// Takes from every window of the program the meanings Qt's dialogs give Enter and Esc of their
// own: Enter that reaches a dialog presses no default button, Esc closes no dialog. Enter then
// does only what a window's own Enter steps (below) give it, or presses the focused button; Esc
// does nothing. Message boxes, input boxes, the file, colour and font dialogs and any dialog
// marked with keepStandardKeys keep Qt's keys (Enter answers, Esc cancels).
void installWindowKeys(QObject* application);
// Lets `dialog` keep Qt's own Enter and Esc, as a question box does.
void keepStandardKeys(QDialog* dialog);

// Enter (either key) in `from` gives `to` the focus.
void enterMovesTo(QWidget* from, QWidget* to);
// Enter in `from` presses `button` (nothing while the button is disabled).
void enterPresses(QWidget* from, QAbstractButton* button);
// Enter moves along the chain: fields[0] -> fields[1] -> … -> the last one, passing over a field
// that cannot take the focus now (disabled or hidden); in the edit of an editable combo box too.
void enterChain(std::initializer_list<QWidget*> fields);

// Keeps every control character (below 32), the character 255, the digits and "."; drops
// everything else. Options: also keep "-", or keep no ".". Neither stops a second "." or a
// "-" in the middle: the saving handler checks the number.
class DecimalKeyFilter : public QObject {
  Q_OBJECT
 public:
  enum Variant { Decimal, DecimalWithMinus, DigitsOnly };
  explicit DecimalKeyFilter(QObject* parent = nullptr, Variant v = Decimal) : QObject(parent), variant_(v) {}
  bool accepts(QChar c) const;
  static DecimalKeyFilter* install(QWidget* edit, Variant v = Decimal);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Variant variant_;
};

// Keeps only backspace, "-", "." and the digits; drops every other character, the other
// control characters (Ctrl+V among them) included. Keys that are no typed characters (Tab,
// Enter, Esc, Delete, arrows) pass, as with the other filter.
class SignedDecimalKeyFilter : public QObject {
  Q_OBJECT
 public:
  explicit SignedDecimalKeyFilter(QObject* parent = nullptr) : QObject(parent) {}
  static bool accepts(QChar c);
  static SignedDecimalKeyFilter* install(QWidget* edit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace yl
