#pragma once
// The two material journal queries: "用料入库记录查询" (stock-ins) and "用料支出记录查询"
// (issues). Both list their journal by date range and material, sum it, export it, and let
// the administrator delete a row, which reverses its effect on stock. One instance of each
// for the whole run, shown modally.
#include <QDialog>

#include "stock/materials.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QMenu;
class QPushButton;

namespace yl {

class App;
class DataGrid;

// What tells the two windows apart.
struct MaterialJournal {
  QString gridTitle;   // the grid box's title
  QString deleteText;  // the delete button
  QString popupText;   // the grid's pop-up entry
  QString question;    // Q1; Q2 and Q3 repeat `repeated` behind the prefixes
  QString repeated;
  QString deletedText;  // the message after a delete
  // The message after deleting a row whose material is gone, so that no stock changed.
  QString deletedNoStockText;
  QString exportRefusal;
  QString exportName;
  bool exportOnDoubleClick = false;
  bool issue = false;  // an issue row's delete raises the stock, a stock-in row's lowers it
  // After a delete the issue journal runs 查询 again; the stock-in journal keeps the rows it
  // shows, less the one deleted.
  bool queryAfterDelete = false;
};

class MaterialJournalQuery : public QDialog {
  Q_OBJECT
 public:
  MaterialJournalQuery(App& app, MaterialJournal journal, const QString& caption, QWidget* parent);

  QDateEdit* DateTimePicker1 = nullptr;  // from
  QDateEdit* DateTimePicker2 = nullptr;  // to
  QCheckBox* CheckBox1 = nullptr;        // 查询全部日期
  QComboBox* ComboBox1 = nullptr;        // 全部用料名称 and the journal's names
  QPushButton* BitBtn1 = nullptr;        // 查询
  QPushButton* BitBtn2 = nullptr;        // delete
  QPushButton* BitBtn3 = nullptr;        // 导出到EXCEL
  QPushButton* BitBtn4 = nullptr;        // 退出
  QGroupBox* GroupBox2 = nullptr;        // the grid box
  DataGrid* DBGridEh1 = nullptr;
  QMenu* PopupMenu1 = nullptr;

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  MaterialJournalKind kind() const {
    return journal_.issue ? MaterialJournalKind::Issues : MaterialJournalKind::StockIns;
  }
  App& app_;
  MaterialJournal journal_;
};

class Tyongliaorukuchaxun : public MaterialJournalQuery {
  Q_OBJECT
 public:
  explicit Tyongliaorukuchaxun(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("用料入库记录查询"); }
};

class Tyongliaozhichuchaxun : public MaterialJournalQuery {
  Q_OBJECT
 public:
  explicit Tyongliaozhichuchaxun(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("用料支出记录查询"); }
};

}  // namespace yl
