/*
 * Settings behind the intake window. There are four small dialogs: price mode, whether arrears are
 * allowed, the pick-up interval, and which pickers pop up. There are also readers and writers for
 * the pick-up days and the grid's column widths, and gate functions that open the dialogs. Each
 * dialog loads its state in showEvent only when the program showed it, and writes on BitBtn1.
 * BitBtn2 rejects through saveExitRow. Settings failures show 保存失败 through saveFailed. The arrears
 * choice goes to the database, and it is pushed into an open Tshouyi only after it is stored.
 */
#include "counter/intakesettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>
#include <vector>

#include "core/settingkeys.h"
#include "core/sql.h"
#include "counter/intakequeries.h"
#include "counter/shouyifrm.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/radiogroup.h"
#include "platform/showing.h"
#include "shell/procedures.h"

namespace yl {

namespace {

const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

// The width keys of the grid's columns: read at show (with their default) or not (width 0).
struct WidthKey {
  int col;
  const char* def;  // nullptr: not read, the column stays 0 wide
};
// Column 14 has no key. The nullptr entries are still written by saveIntakeColumnWidths but read
// back as 0.
const WidthKey kWidthKeys[] = {{1, nullptr},  {2, "200"},    {3, nullptr}, {4, nullptr}, {5, "110"},
                               {6, "50"},     {7, "110"},    {8, "50"},    {9, "110"},   {10, "185"},
                               {11, nullptr}, {12, nullptr}, {13, "60"},   {15, "55"},   {16, "60"},
                               {17, "75"},    {18, "60"},    {19, "75"}};

void saveExitRow(QDialog* d, QVBoxLayout* layout, QPushButton*& save, QPushButton*& exit) {
  addButtonRow(layout, d,
               {{save, "BitBtn1", QStringLiteral("保存")}, {exit, "BitBtn2", QStringLiteral("退出")}});
  // Only the exit button is wired here; each dialog connects its own save slot.
  QObject::connect(exit, &QPushButton::clicked, d, &QDialog::reject);
}

void saveFailed(App& app, QWidget* owner) {
  app.dialogs().message(owner, QStringLiteral("保存失败！"), QStringLiteral("提示"), Icon::Error);
}

const QString kPriceModeQuestion = QStringLiteral(
    "价格计算方式可以设置为：1、正常计算；2、削去小数，保留整数；3、四舍五入，保留整数。请根据自己的实际情况"
    "选择。");

}  // namespace

int pickUpDays(const Settings& s) {
  bool ok = false;
  const int days = s.read(keys::PickUpDays).trimmed().toInt(&ok);
  // Missing or non-numeric text gives 3 days. Any stored integer, 0 included, is returned as it
  // is.
  return ok ? days : 3;
}

std::vector<std::pair<int, int>> intakeColumnWidths(const Settings& s) {
  std::vector<std::pair<int, int>> widths;
  for (const WidthKey& k : kWidthKeys) {
    int w = 0;
    if (k.def) {
      bool ok = false;
      // The default is used twice: as the read fallback, and at the next line when the stored text
      // is no integer. Example: column 10 holding "wide" gives 185.
      w = s.read(keys::IntakeColumnWidth.at(k.col), QString::fromLatin1(k.def)).trimmed().toInt(&ok);
      if (!ok) w = QString::fromLatin1(k.def).toInt();
    }
    widths.emplace_back(k.col, w);
  }
  return widths;
}

void saveIntakeColumnWidths(const Settings& s, const std::function<int(int col)>& widthOf) {
  // Every entry is saved, including the ones intakeColumnWidths never reads.
  for (const WidthKey& k : kWidthKeys)
    s.write(keys::IntakeColumnWidth.at(k.col), QString::number(widthOf(k.col)));
}

// ---- 价格方式 ------------------------------------------------------------------------------

Tjiagefangshi::Tjiagefangshi(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setWindowTitle(QStringLiteral("收件价格计算方式"));
  auto* layout = new QVBoxLayout(this);
  RadioGroup1 = new RadioGroup(this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->setColumns(3);
  RadioGroup1->setItems(
      {QStringLiteral("正常计算"), QStringLiteral("直接削去小数"), QStringLiteral("四舍五入，去掉小数")});
  layout->addWidget(RadioGroup1);
  saveExitRow(this, layout, BitBtn1, BitBtn2);
  connect(BitBtn1, &QPushButton::clicked, this, &Tjiagefangshi::BitBtn1Click);
}

void Tjiagefangshi::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  const QString mode = app_.settings().read(keys::PriceMode);
  const QStringList values{QStringLiteral("正常"), QStringLiteral("削去"), QStringLiteral("四舍五入")};
  // The stored values must follow the order of the items set in the constructor. A mode that is
  // not in the list gives -1.
  RadioGroup1->setItemIndex(static_cast<int>(values.indexOf(mode)));
  RadioGroup1->setFocus();
}

void Tjiagefangshi::BitBtn1Click() {
  const QStringList values{QStringLiteral("正常"), QStringLiteral("削去"), QStringLiteral("四舍五入")};
  try {
    const int i = RadioGroup1->itemIndex();
    // When no item is chosen, nothing is written, yet the success message still shows.
    if (i >= 0) app_.settings().write(keys::PriceMode, values[i]);
    ShowInfoAutoClose(app_, this, QStringLiteral("保存成功！"));
  } catch (const SettingsError&) {
    saveFailed(app_, this);
  }
  // The dialog closes whether the write succeeded or not.
  accept();
}

// ---- 允许欠款 ------------------------------------------------------------------------------

Tshezhiqiankuan::Tshezhiqiankuan(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setWindowTitle(QStringLiteral("设置是否允许欠款"));
  auto* layout = new QVBoxLayout(this);
  RadioGroup1 = new RadioGroup(this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->setColumns(2);
  RadioGroup1->setItems({QStringLiteral("允许欠款"), QStringLiteral("不允许欠款")});
  layout->addWidget(RadioGroup1);
  saveExitRow(this, layout, BitBtn1, BitBtn2);
  connect(BitBtn1, &QPushButton::clicked, this, &Tshezhiqiankuan::BitBtn1Click);
}

void Tshezhiqiankuan::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  RadioGroup1->setItemIndex(arrearsAllowed(app_.db()) ? 0 : 1);
}

void Tshezhiqiankuan::BitBtn1Click() {
  // Any index other than 1, including none chosen, counts as allowed.
  const bool allowed = RadioGroup1->itemIndex() != 1;
  // The table is written first: the intake window changes only once the setting is stored. A
  // failed write shows in the error box and the window stays open with the choice.
  if (!runShowingDbErrors(app_.dialogs(), this, [&] { saveArrearsAllowed(app_.db(), allowed); })) return;
  // An intake window that is not open picks the setting up from the table on its own terms.
  if (app_.hasForm<Tshouyi>()) app_.form<Tshouyi>().setArrearsAllowed(allowed);
  app_.dialogs().message(this, QStringLiteral("设置成功！"), QStringLiteral("提示"), Icon::Information);
  accept();
}

// ---- 间隔 --------------------------------------------------------------------------------

Tjiange::Tjiange(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setWindowTitle(QStringLiteral("取件间隔时间设置"));
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(QStringLiteral("设置预计收件后几天取件"), this);
  auto* row = new QHBoxLayout(box);
  row->addWidget(new QLabel(QStringLiteral("收件后预计"), box));
  RzSpinner1 = new QSpinBox(box);
  RzSpinner1->setObjectName(QStringLiteral("RzSpinner1"));
  // No upper bound: a shop may promise a pick-up more than a year away.
  RzSpinner1->setRange(0, std::numeric_limits<int>::max());
  QFont f = RzSpinner1->font();
  f.setPointSize(20);
  f.setBold(true);
  RzSpinner1->setFont(f);
  QPalette pal = RzSpinner1->palette();
  pal.setColor(QPalette::Text, Qt::red);
  RzSpinner1->setPalette(pal);
  row->addWidget(RzSpinner1);
  row->addWidget(new QLabel(QStringLiteral("天后取件"), box));
  layout->addWidget(box);
  layout->addWidget(new QLabel(
      QStringLiteral("请根据自己的正常处理速度，设置预计\n取件时间间隔，方便顾客及时来取走。"), this));
  saveExitRow(this, layout, BitBtn1, BitBtn2);
  connect(BitBtn1, &QPushButton::clicked, this, &Tjiange::BitBtn1Click);
}

void Tjiange::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // A stored value that cannot be read shows as 3, pickUpDays's fallback.
  RzSpinner1->setValue(pickUpDays(app_.settings()));
}

void Tjiange::BitBtn1Click() {
  // No pick-up on the day of intake: 0 days is stored as 1.
  const int days = RzSpinner1->value() == 0 ? 1 : RzSpinner1->value();
  try {
    app_.settings().write(keys::PickUpDays, QString::number(days));
  } catch (const SettingsError&) {
    saveFailed(app_, this);
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("保存成功！"));
  accept();
}

// ---- 自动弹出 ------------------------------------------------------------------------------

Ttanchushezhi::Ttanchushezhi(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setWindowTitle(QStringLiteral("收件时自动弹出界面设置"));
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(QStringLiteral("请选择收件时要自动弹出哪个界面以便选择"), this);
  auto* row = new QHBoxLayout(box);
  auto* checks = new QVBoxLayout;
  auto make = [&](QCheckBox*& c, const char* name, const char* caption) {
    c = new QCheckBox(QString::fromUtf8(caption), box);
    c->setObjectName(QString::fromLatin1(name));
    checks->addWidget(c);
  };
  make(CheckBox1, "CheckBox1", "服务项目-物品名称");
  make(CheckBox3, "CheckBox3", "颜色");
  make(CheckBox4, "CheckBox4", "品牌");
  make(CheckBox5, "CheckBox5", "备注(瑕疵)");
  make(CheckBox6, "CheckBox6", "附件");
  make(CheckBox7, "CheckBox7", "牌号");
  row->addLayout(checks);
  auto* note = new QLabel(QStringLiteral("  服务项目-\n物品名称是必\n须自动弹出的！\n\n  "
                                         "其他界面可\n以根据自己的\n实际情况选择\n是否自动弹出！"),
                          box);
  QPalette pal = note->palette();
  pal.setColor(QPalette::WindowText, Qt::red);
  note->setPalette(pal);
  row->addWidget(note);
  layout->addWidget(box);
  saveExitRow(this, layout, BitBtn1, BitBtn2);
  // The item picker always opens: its box cannot be unticked.
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1->setChecked(true); });
  connect(BitBtn1, &QPushButton::clicked, this, &Ttanchushezhi::BitBtn1Click);
}

void Ttanchushezhi::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  CheckBox1->setChecked(true);
  const Settings s = app_.settings();
  QCheckBox* boxes[] = {CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7};
  // The boxes follow the order of keys::PopUps. Only the text 是 ticks a box; any other stored text
  // leaves it unticked.
  for (int i = 0; i < 5; ++i) boxes[i]->setChecked(s.read(*keys::PopUps[i]) == kYes);
  CheckBox3->setFocus();
}

void Ttanchushezhi::BitBtn1Click() {
  QCheckBox* boxes[] = {CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7};
  try {
    // One write of the file: a failure leaves the previous five switches whole.
    std::vector<std::pair<keys::Key, QString>> values;
    for (int i = 0; i < 5; ++i) values.emplace_back(*keys::PopUps[i], boxes[i]->isChecked() ? kYes : kNo);
    // The five switches are stored in a single write, so the file never holds a partial set.
    app_.settings().write(values);
  } catch (const SettingsError&) {
    saveFailed(app_, this);
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("保存成功！下次收件选择服务项目时本次设置生效！"));
  accept();
}

// ---- gates -----------------------------------------------------------------------------------

void openPriceMode(App& app, QWidget* owner) {
  // Only an administrator gets past this point.
  if (!RequireAdministrator(app, owner,
                            QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！")))
    return;
  const QString ask = QStringLiteral("确实要修改价格计算方式吗？");
  // Three confirmations of increasing emphasis; the dialog opens only when ConfirmTexts returns
  // true.
  if (!ConfirmTexts(app, owner,
                    {kPriceModeQuestion + ask, kPriceModeQuestion + QStringLiteral("再次核对：") + ask,
                     kPriceModeQuestion + QStringLiteral("为了防止错误操作，第三次进行核对：") + ask},
                    QStringLiteral("询问")))
    return;
  // A fresh dialog is built on the stack each time and destroyed when exec returns.
  Tjiagefangshi dlg(app, owner);
  app.dialogs().exec(dlg);
}

void openArrearsSetting(App& app, QWidget* owner) {
  if (!RequireAdministrator(app, owner,
                            QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！")))
    return;
  // Unlike the other gates, this one runs the app's shared Tshezhiqiankuan form rather than a
  // local dialog.
  app.dialogs().exec(app.form<Tshezhiqiankuan>());
}

void openPopupSettings(App& app, QWidget* owner) {
  // The pop-up settings have no administrator check.
  Ttanchushezhi dlg(app, owner);
  app.dialogs().exec(dlg);
}

}  // namespace yl
