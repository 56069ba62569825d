#pragma once
// "修改/完善收件信息": the remark and the customer's name and phone of one order line. Made
// once and shown modally: the caller loads the line by its rid (taken before the dialog opens,
// so a re-sorted list cannot change which line is edited) inside its own error handling, shows
// the dialog only when the line was read, and when Confirmed writes the six fields back.
// Colour, brand and accessory stay hidden; they carry the line's own values back unchanged.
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

  // Fills the fields from line `rid` (收衣明细.rid); false when there is no such line. The
  // fields are emptied first, so a failed read (DbError) never leaves another line's texts.
  bool load(qlonglong rid);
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
