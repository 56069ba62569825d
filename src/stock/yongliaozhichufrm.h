#pragma once
// "用料支出": materials taken out of stock for the shop's own use. Up to 200 lines (material,
// quantity, remark) saved under one ten-digit document number; each line lowers its
// material's stock. One instance for the whole run, shown modally.
#include <QDialog>
#include <QString>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace yl {

class App;
class DataGrid;
class StringGrid;

class Tyongliaozhichu : public QDialog {
  Q_OBJECT
 public:
  explicit Tyongliaozhichu(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("用料支出"); }

  // The grid's columns, and its line rows 1 to kLines.
  enum Column { Number = 0, Name = 1, Unit = 2, Stock = 3, Quantity = 4, Remark = 5, ColumnCount = 6 };
  static constexpr int kLines = 200;
  // The lines that decide whether a sheet is empty.
  static constexpr int kSheetLines = 12;
  // The grid row of line `line` (1 to kLines), below the grid's title rows.
  static int gridRow(int line);
  // A line's cell text.
  QString cell(Column column, int line) const;
  void setCell(Column column, int line, const QString& text);
  // The line of the current cell; 0 when the cursor is on no line.
  int currentLine() const;

  StringGrid* AdvStringGrid1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;        // 支出日期
  QDateEdit* DateTimePicker1 = nullptr;  // the issue date
  QPushButton* BitBtn1 = nullptr;        // 保存
  QPushButton* BitBtn2 = nullptr;        // 退出
  // The material picker over the grid.
  QGroupBox* Panel1 = nullptr;
  DataGrid* DBGridEh1 = nullptr;   // materials whose name contains the filter
  QLineEdit* Edit1 = nullptr;      // 快速筛选(用料名称包含)
  QPushButton* BitBtn3 = nullptr;  // 关闭

 public slots:
  void BitBtn1Click();
  // A click on a cell of the grid: on 用料名称 it opens the picker for that line.
  void AdvStringGrid1Click(int column, int line);
  void Edit1Change();
  // A double click on a picker row: the material goes into the line.
  void DBGridEh1DblClick();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showPicker(const QString& text);
  void listMaterials(const QString& text);
  void enterInGrid();
  // The material name of `line` typed: its unit and stock are those of the material so named.
  void nameTyped(int line);
  void clearLines();
  void refuse(const QString& text, int line);

  App& app_;
  int pickerLine_ = 0;  // the line the picker fills
};

}  // namespace yl
