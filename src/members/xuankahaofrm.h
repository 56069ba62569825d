#pragma once
// The referrer picker of the card issue: the members who share the phone number typed as
// referrer; a click on any row closes it and the issue takes that row's card number.
#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class Txuankahao;
}

namespace yl {

class App;

class Txuankahao : public QDialog {
  Q_OBJECT
 public:
  explicit Txuankahao(App& app, QWidget* parent = nullptr);
  ~Txuankahao() override;

  // Lists the members whose phone is `phone`, in the order they were entered. Throws DbError.
  void loadPhone(const QString& phone);
  // The card of the row clicked; the first row's when the dialog was closed without a click.
  QString chosenCard() const;

  class DataGrid* DBGrid1() const;

 private slots:
  void DBGrid1CellClick();

 private:
  App& app_;
  std::unique_ptr<Ui::Txuankahao> ui;
};

}  // namespace yl
