/*
 * Builds the dialog for one Excel import and runs that import when 开始导入 is pressed. The
 * constructor lays out the explanation group, the file-and-sheet group and the button row, then
 * wires the links and buttons. showEvent resets the entries each time the program shows the
 * window. BitBtn3Click checks the path, reads the sheet and hands it with spec_ to runExcelImport.
 * Imported becomes true, and the dialog is accepted, only when that import succeeds; every failure
 * leaves the window open with its entries.
 */
#include "platform/importwindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <new>

#include "platform/app.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/gongzuobiaofrm.h"
#include "platform/linklabel.h"
#include "platform/showing.h"

namespace yl {

// Every widget is created with a parent, so the dialog's object tree owns and deletes them all.
// app_ is held by reference, so the App must outlive the window.
ExcelImportWindow::ExcelImportWindow(App& app, const QString& caption, const QString& explanation,
                                     ImportSpec spec, QWidget* parent)
    : QDialog(parent), app_(app), spec_(std::move(spec)) {
  setWindowTitle(caption);
  auto* outer = new QVBoxLayout(this);

  GroupBox1 = new QGroupBox(QStringLiteral("说明"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* about = new QVBoxLayout(GroupBox1);
  Label1 = redNote(GroupBox1, "Label1", explanation);
  // Keeps the explanation at least 460 pixels wide, however short its text.
  Label1->setMinimumWidth(460);
  about->addWidget(Label1);
  RzURLLabel1 = new LinkLabel(QStringLiteral("如何导入用EXCEL2007(2010)等编辑的表格?"), GroupBox1);
  RzURLLabel1->setObjectName(QStringLiteral("RzURLLabel1"));
  RzURLLabel2 = new LinkLabel(QStringLiteral("打开表格格式文件所在目录"), GroupBox1);
  RzURLLabel2->setObjectName(QStringLiteral("RzURLLabel2"));
  auto* links = new QHBoxLayout();
  links->addWidget(RzURLLabel1);
  // The stretch pushes the two links to opposite ends of the row.
  links->addStretch();
  links->addWidget(RzURLLabel2);
  about->addLayout(links);
  outer->addWidget(GroupBox1);

  GroupBox2 = new QGroupBox(QStringLiteral("选择EXCEL文件"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* g = new QGridLayout(GroupBox2);
  g->addWidget(new QLabel(QStringLiteral("文件路径"), GroupBox2), 0, 0);
  Edit1 = new QLineEdit(GroupBox2);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  g->addWidget(Edit1, 0, 1);
  BitBtn1 = new QPushButton(QStringLiteral("选择EXCEL表格"), GroupBox2);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  g->addWidget(BitBtn1, 0, 2);
  g->addWidget(new QLabel(QStringLiteral("工作表名称"), GroupBox2), 1, 0);
  Edit2 = new QLineEdit(GroupBox2);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  g->addWidget(Edit2, 1, 1);
  BitBtn2 = new QPushButton(QStringLiteral("什么是工作表名？"), GroupBox2);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  g->addWidget(BitBtn2, 1, 2);
  outer->addWidget(GroupBox2);

  addButtonRow(
      outer, this,
      {{BitBtn3, "BitBtn3", QStringLiteral("开始导入")}, {BitBtn4, "BitBtn4", QStringLiteral("退出")}});

  // The help page is the project's own HTML: a .DOC cannot be opened everywhere.
  connect(RzURLLabel1, &LinkLabel::clicked, this,
          [this] { app_.dialogs().openWithShell(app_.path(QStringLiteral("转换表格为2003格式.html"))); });
  connect(RzURLLabel2, &LinkLabel::clicked, this, [this] { app_.dialogs().openWithShell(app_.folder()); });
  connect(BitBtn1, &QPushButton::clicked, this, &ExcelImportWindow::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &ExcelImportWindow::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &ExcelImportWindow::BitBtn3Click);
  // 退出 only rejects, so Imported keeps the false that showEvent set.
  connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

void ExcelImportWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The reset below runs only when shownByProgram accepts this show event. Imported is cleared
  // there, so a window shown again does not report an earlier import.
  if (!shownByProgram(this, e)) return;
  Imported = false;
  Edit1->clear();
  Edit2->setText(QStringLiteral("sheet1"));
  Edit1->setFocus();
}

void ExcelImportWindow::BitBtn1Click() {
  // openFile yields no value when the chooser is cancelled, and the path already typed then stays.
  // The current text is passed in as the starting point, and the filter offers only .xls files.
  if (const auto file = app_.dialogs().openFile(this, QStringLiteral("请选择相应的Excel文件"),
                                                QStringLiteral("Excel(*.xls)|*.xls"), Edit1->text()))
    Edit1->setText(*file);
}

void ExcelImportWindow::BitBtn2Click() {
  app_.dialogs().exec(app_.form<Tgongzuobiao>());
}

void ExcelImportWindow::BitBtn3Click() {
  Dialogs& d = app_.dialogs();
  // Trimming makes a path of only spaces count as empty, which warns and returns focus to the path
  // box.
  const QString path = Edit1->text().trimmed();
  if (path.isEmpty()) {
    d.message(this, QStringLiteral("请正确选择相关EXCEL文件的路径！"), QStringLiteral("警告"), Icon::Warning);
    Edit1->setFocus();
    return;
  }
  // The default is written back into the box, so the sheet actually read is the one shown. The
  // text is not trimmed, so a name of spaces is passed on as it stands.
  if (Edit2->text().isEmpty()) Edit2->setText(QStringLiteral("sheet1"));
  ImportOutcome outcome;
  try {
    const XlsTable sheet = readXlsSheet(path, Edit2->text());
    outcome = runExcelImport(app_.db(), sheet, spec_);
  } catch (const XlsError& e) {
    showError(d, this, e.text());
    return;
  } catch (const DbError& e) {
    showError(d, this, e.text());
    return;
  } catch (const std::bad_alloc&) {
    showError(d, this, QStringLiteral("内存不足，无法完成导入！请关闭其他程序后重新导入。"));
    return;
  } catch (const std::exception&) {
    showError(d, this, QStringLiteral("读取EXCEL文件时出错，无法完成导入！请检查表格后重新导入。"));
    return;
  }
  if (!outcome.imported) {
    // The window stays with its entries so the workbook can be corrected and run again.
    d.message(this, outcome.refusal, QStringLiteral("提示"), Icon::Warning);
    return;
  }
  // Imported is set before accept(), so code that checks it after the dialog closes already sees
  // true.
  Imported = true;
  app_.dialogs().messageAutoClose(this, spec_.success);
  accept();
}

}  // namespace yl
