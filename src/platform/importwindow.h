#pragma once
// The window of every Excel import: an explanation with links to the help page and to the
// program folder (where the template workbooks lie), the workbook's path and sheet name, and
// 开始导入 / 退出. Each import gives its caption, explanation and ImportSpec.
#include <QDialog>

#include "platform/excelimport.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace yl {

class App;
class LinkLabel;

class ExcelImportWindow : public QDialog {
  Q_OBJECT
 public:
  // Result: rows were imported.
  bool Imported = false;

  QGroupBox* GroupBox1 = nullptr;  // 说明
  QLabel* Label1 = nullptr;        // the explanation
  LinkLabel* RzURLLabel1 = nullptr;
  LinkLabel* RzURLLabel2 = nullptr;
  QGroupBox* GroupBox2 = nullptr;  // 选择EXCEL文件
  QLineEdit* Edit1 = nullptr;      // 文件路径
  QPushButton* BitBtn1 = nullptr;  // 选择EXCEL表格
  QLineEdit* Edit2 = nullptr;      // 工作表名称
  QPushButton* BitBtn2 = nullptr;  // 什么是工作表名？
  QPushButton* BitBtn3 = nullptr;  // 开始导入
  QPushButton* BitBtn4 = nullptr;  // 退出

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();

 protected:
  ExcelImportWindow(App& app, const QString& caption, const QString& explanation, ImportSpec spec,
                    QWidget* parent);
  void showEvent(QShowEvent* e) override;

  App& app_;

 private:
  ImportSpec spec_;
};

}  // namespace yl
