#pragma once
// The SMS text dialog, made once and kept: a caller clears or presets Memo1, shows the
// dialog modally, and sends the trimmed text only when it is not empty and Confirmed.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace yl {

class App;

class Tduanxinneirong : public QDialog {
  Q_OBJECT
 public:
  explicit Tduanxinneirong(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("短信内容"); }

  // Result: "确定" closed the dialog (reset at every showing).
  bool Confirmed = false;

  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // 确定

  // The text as the caller uses it: trimmed.
  QString text() const;

 public slots:
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace yl
