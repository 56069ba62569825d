#pragma once
// The gift to one member (Tdangejifen) and the redemption (Tduihuan): one layout, a card
// loaded by LoadPointsCard, a member finder, one points save and each its own checks and
// messages around it. Made once, shown modally.
#include <QDialog>
#include <optional>

#include "members/points.h"

namespace Ui {
class Tdangejifen;
}

namespace yl {

class App;

class PointsCardWindow : public QDialog {
  Q_OBJECT
 public:
  ~PointsCardWindow() override;

  Ui::Tdangejifen* ui;

 public slots:
  void LoadPointsCard();            // leaving the card, and after a finder pick
  void SpeedButton1Click();         // 模糊查找会员
  void finderChanged();             // each change of the search text
  void finderPicked();              // double click in the finder
  virtual void BitBtn1Click() = 0;  // 保存

 protected:
  PointsCardWindow(App& app, QWidget* parent, bool redeem);
  void showEvent(QShowEvent* e) override;
  void clearAll();
  // Trims the fields; false after the refusal of an empty card or points box.
  bool checkFields(const QString& emptyPointsText, double* points);
  // Gives (or, for the redemption window, takes) the points for the card in one transaction and
  // tells the lists; nothing after a failed write, which the error box has said.
  std::optional<PointsOutcome> savePoints(double points);
  void focusCard();

  App& app_;
  bool redeem_;
  QString checkedCard_;  // the card LoadPointsCard last looked at
  QString loadedCard_;   // the card whose member the fields show; empty when none was read
};

class Tdangejifen : public PointsCardWindow {
  Q_OBJECT
 public:
  explicit Tdangejifen(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("单个会员赠送积分"); }
  void BitBtn1Click() override;
};

class Tduihuan : public PointsCardWindow {
  Q_OBJECT
 public:
  explicit Tduihuan(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("积分兑换"); }
  void BitBtn1Click() override;
};

}  // namespace yl
