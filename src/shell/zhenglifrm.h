#pragma once
// History deletion: removes the journal rows dated before the picked day (child window of
// the main window, opened by the administrator after three questions).
#include <QPoint>
#include <QWidget>
#include <memory>

namespace Ui {
class Tzhengli;
}

namespace yl {

class App;

class Tzhengli : public QWidget {
  Q_OBJECT
 public:
  explicit Tzhengli(App& app, QWidget* parent = nullptr);
  ~Tzhengli() override;

  inline static const char* const kCaption = "历史数据删除";
  static QString caption() { return QString::fromUtf8(kCaption); }
  static QPoint place() { return {450, 150}; }

 private slots:
  void BitBtn1Click();
  void BitBtn2Click();

 private:
  App& app_;
  std::unique_ptr<Ui::Tzhengli> ui;
};

}  // namespace yl
