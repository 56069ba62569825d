#pragma once
// "从收件记录中复制": the customer's earlier order lines, one of which a double-click chooses
// for the intake window to copy. Lives for the whole run.
#include <QDialog>

#include "core/sql.h"

namespace yl {

class App;
class DataGrid;

class Txuanzeshoujian : public QDialog {
  Q_OBJECT
 public:
  explicit Txuanzeshoujian(App& app, QWidget* parent = nullptr);

  // Loads the lines (the caller's bound select over 收衣明细); false when there are none.
  bool load(const QString& sql, const Values& values);
  DataGrid* DBGridEh1 = nullptr;
  // Set by a double-click on a line; cleared at each showing.
  bool Confirmed = false;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

}  // namespace yl
