#pragma once
// The administrator looks up a member's forgotten card password; a child of the main window.
#include <QPoint>
#include <QWidget>

namespace Ui {
class Tzhaohuimima;
}

namespace yl {

class App;

class Tzhaohuimima : public QWidget {
  Q_OBJECT
 public:
  explicit Tzhaohuimima(App& app, QWidget* parent = nullptr);
  ~Tzhaohuimima() override;
  static QString caption() { return QStringLiteral("会员密码忘记，重新找回"); }
  static QPoint place() { return {450, 0}; }

  Ui::Tzhaohuimima* ui;

 public slots:
  void Edit1Exit();  // leaving the card shows its password

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

}  // namespace yl
