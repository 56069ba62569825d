#pragma once
// "修改/完善收件信息": the remark and the customer's name and phone of one order line. Made
// once and shown modally: the caller sets LineRid (收衣明细.rid of the line, taken before the
// dialog opens, so a re-sorted list cannot change which line is edited), shows it, and when
// Confirmed writes the six fields back. Colour, brand and accessory stay hidden; they carry
// the line's own values back unchanged.
#include <QDialog>
#include <memory>

namespace Ui {
class Twanshan;
}

namespace yl {

class App;

class Twanshan : public QDialog {
  Q_OBJECT
 public:
  explicit Twanshan(App& app, QWidget* parent = nullptr);
  ~Twanshan() override;

  // Input: the line to load on show.
  qlonglong LineRid = 0;
  // Result: "保存" was pressed.
  bool Confirmed = false;

  // The six texts as they are written back, trimmed.
  QString colour() const;
  QString brand() const;
  QString accessory() const;
  QString remark() const;
  QString customer() const;
  QString phone() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn1Click();

 private:
  App& app_;
  std::unique_ptr<Ui::Twanshan> ui;
};

}  // namespace yl
