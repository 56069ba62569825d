#include "shell/dayinshezhifrm.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <algorithm>

#include "core/characters.h"
#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/sql.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "platform/report.h"
#include "platform/showing.h"
#include "shell/mainfrm.h"
#include "shell/printslip.h"
#include "shell/shellqueries.h"
#include "ui_dayinshezhifrm.h"

namespace yl {

namespace {

// The paper widths in the order of RadioGroup1's items.
const QStringList& widths() {
  static const QStringList w = {QStringLiteral("58"), QStringLiteral("76"), QStringLiteral("80"),
                                QStringLiteral("120")};
  return w;
}

constexpr int kMarqueeLength = 250;

QString yesNo(bool yes) {
  return yes ? QStringLiteral("是") : QStringLiteral("否");
}

// One line of test text per paper width.
Report testSlip(const SlipTemplate& t) {
  const QString text = t.paperMm == 58
                           ? QStringLiteral(" 恭喜！58MM宽度打印机可以正常打印！")
                           : QStringLiteral("   恭喜！%1MM宽度打印机可以正常打印！").arg(t.paperMm);
  Report r = slipReport(t, QStringLiteral("小票打印测试"));
  r.band(BandKind::Title, 10).line(0, 10, text).size(7.5).growing().asWritten();
  return r;
}

}  // namespace

Tdayinshezhi::Tdayinshezhi(App& app, QWidget* parent)
    : QDialog(parent), app_(app), ui(std::make_unique<Ui::Tdayinshezhi>()) {
  ui->setupUi(this);
  enterChain({ui->Edit1, ui->Memo1, ui->Edit4, ui->RadioGroup1});
  enterMovesTo(ui->Memo2, ui->RzSpinner1);
  connect(ui->Memo1, &QPlainTextEdit::textChanged, this, &Tdayinshezhi::limitMarquee);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tdayinshezhi::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->Button1, &QPushButton::clicked, this, &Tdayinshezhi::Button1Click);
  connect(ui->BitBtn5, &QPushButton::clicked, this, &Tdayinshezhi::BitBtn5Click);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &Tdayinshezhi::BitBtn3Click);
}

Tdayinshezhi::~Tdayinshezhi() = default;

// Typing stops at 250 characters (a character beyond U+FFFF counts once and is never
// halved). A stored marquee that is longer already (written by the shop appearance window)
// opens whole and is saved whole; typing never makes it longer.
void Tdayinshezhi::limitMarquee() {
  const QString t = ui->Memo1->toPlainText();
  if (!loadingMarquee_ && t.size() > marquee_.size() && characterCount(t) > kMarqueeLength) {
    const QSignalBlocker block(ui->Memo1);
    if (characterCount(marquee_) >= kMarqueeLength) {
      // Already at or past the limit: the keystroke is refused and the caret stays put.
      const int caret = ui->Memo1->textCursor().position() - int(t.size() - marquee_.size());
      ui->Memo1->setPlainText(marquee_);
      QTextCursor c = ui->Memo1->textCursor();
      c.setPosition(std::clamp(caret, 0, int(marquee_.size())));
      ui->Memo1->setTextCursor(c);
      return;
    }
    ui->Memo1->setPlainText(leftCharacters(t, kMarqueeLength));
    ui->Memo1->moveCursor(QTextCursor::End);
  }
  marquee_ = ui->Memo1->toPlainText();
}

void Tdayinshezhi::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  const Settings s = app_.settings();
  ui->Edit1->setText(s.read(keys::ShopName));
  loadingMarquee_ = true;
  ui->Memo1->setPlainText(s.read(keys::Advert));
  loadingMarquee_ = false;
  marquee_ = ui->Memo1->toPlainText();
  ui->Edit4->setText(s.read(keys::Background));
  // A copies value that is not a whole number still opens the window: the spinner shows
  // the nearest count it can, and saving puts a whole number back.
  const auto copies = parseNumber(s.read(keys::Copies));
  ui->RzSpinner1->setValue(copies ? int(std::clamp(roundHalfUp(*copies), double(ui->RzSpinner1->minimum()),
                                                   double(ui->RzSpinner1->maximum())))
                                  : 1);
  const int width = int(widths().indexOf(s.read(keys::Width)));
  ui->RadioGroup1->setItemIndex(width >= 0 ? width : 1);
  ui->RadioGroup2->setItemIndex(s.read(keys::Preview) == QStringLiteral("否") ? 1 : 0);
  // Only "4" prints with the wide margin; every other value shows the narrow one it prints.
  ui->RadioGroup3->setItemIndex(s.read(keys::LeftMargin) == QLatin1String("4") ? 1 : 0);
  ui->RadioGroup5->setItemIndex(s.read(keys::AskCopies) == QStringLiteral("否") ? 1 : 0);
  ui->CheckBox1->setChecked(s.read(keys::LoginHint) == QStringLiteral("是"));
  ui->CheckBox2->setChecked(s.read(keys::BackupPrompt) == QStringLiteral("是"));
  try {
    const auto header = rows(app_.db(), receiptHeader());
    ui->Memo2->setPlainText(
        header.empty() ? QString() : header.front().value(QStringLiteral("票尾")).toString().trimmed());
  } catch (const DbError& err) {
    // An empty footer in the box would be saved over the shop's own: the window closes.
    showError(app_.dialogs(), this, err.text());
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    return;
  }
  ui->Edit1->setFocus();
}

void Tdayinshezhi::BitBtn1Click() {
  ui->Edit1->setText(ui->Edit1->text().trimmed());
  ui->Memo1->setPlainText(ui->Memo1->toPlainText().trimmed());
  ui->Memo2->setPlainText(ui->Memo2->toPlainText().trimmed());
  if (ui->Edit1->text().isEmpty()) {
    app_.dialogs().message(this, QStringLiteral("店铺名称不能为空！"), QStringLiteral("提示"), Icon::Error);
    ui->Edit1->setFocus();
    return;
  }
  try {
    // The receipt header and the settings file are saved together or not at all: a database
    // held by another program, or a settings file that cannot be written, leaves both as they
    // were (the header's update is rolled back when the file write fails or refuses a value).
    Transaction tx(app_.db());
    saveReceiptHeader(app_.db(), ui->Edit1->text(), ui->Memo2->toPlainText());
    app_.settings().write({
        {keys::ShopName, ui->Edit1->text()},
        {keys::Advert, ui->Memo1->toPlainText()},
        {keys::Background, ui->Edit4->text()},
        {keys::Copies, QString::number(ui->RzSpinner1->value())},
        {keys::Width, widths().value(ui->RadioGroup1->itemIndex(), QStringLiteral("76"))},
        {keys::Preview, yesNo(ui->RadioGroup2->itemIndex() == 0)},
        {keys::LeftMargin, ui->RadioGroup3->itemIndex() == 0 ? QStringLiteral("2") : QStringLiteral("4")},
        {keys::AskCopies, yesNo(ui->RadioGroup5->itemIndex() == 0)},
        {keys::LoginHint, yesNo(ui->CheckBox1->isChecked())},
        {keys::BackupPrompt, yesNo(ui->CheckBox2->isChecked())},
    });
    tx.commit();
    if (auto* main = qobject_cast<TMAIN*>(app_.mainWindow())) {
      main->applyShopName(ui->Edit1->text());
      main->setMarquee(ui->Memo1->toPlainText());
    }
  } catch (const SettingsRefused& refused) {
    // Refused as typed: nothing is saved and the window stays for the text to be put right.
    refuseSetting(app_.dialogs(), this, refused,
                  {{keys::ShopName, ui->Edit1}, {keys::Advert, ui->Memo1}, {keys::Background, ui->Edit4}});
    return;
  } catch (const std::exception&) {
    app_.dialogs().message(this, QStringLiteral("保存失败！"), QStringLiteral("提示"), Icon::Error);
    reject();
    return;
  }
  app_.dialogs().message(this, QStringLiteral("保存成功！"), QStringLiteral("提示"), Icon::Information);
}

void Tdayinshezhi::Button1Click() {
  if (const auto file = app_.dialogs().openFile(
          this, QStringLiteral("背景图片"), QStringLiteral("图片文件|*.jpg;*.jpeg;*.bmp;*.png|所有文件|*.*"),
          ui->Edit4->text()))
    ui->Edit4->setText(*file);
  ApplyBackground();
}

void Tdayinshezhi::ApplyBackground() {
  try {
    app_.settings().write(keys::Background, ui->Edit4->text());
  } catch (const SettingsRefused& refused) {
    refuseSetting(app_.dialogs(), this, refused, {{keys::Background, ui->Edit4}});
    return;
  } catch (const SettingsError& err) {
    showError(app_.dialogs(), this, errorText(err));
    return;
  }
  if (auto* main = qobject_cast<TMAIN*>(app_.mainWindow())) main->loadBackground(ui->Edit4->text());
}

void Tdayinshezhi::BitBtn5Click() {
  app_.dialogs().openWithShell(app_.path(QStringLiteral("设置开钱箱-打印后自动走纸设置方法.html")));
}

void Tdayinshezhi::BitBtn3Click() {
  // The choices on screen, not the saved ones: the operator tries before saving.
  const int width = widths().value(ui->RadioGroup1->itemIndex(), QStringLiteral("76")).toInt();
  const SlipTemplate t{width, ui->RadioGroup3->itemIndex() == 1};
  Printer* printer = app_.printer();
  if (!printer) return;
  try {
    const Report r = testSlip(t);
    if (ui->RadioGroup2->itemIndex() == 0)
      printer->preview(r);
    else
      printer->print(r, 1);
  } catch (...) {
    // A test print that fails shows nothing, like every other print.
  }
}

void openReceiptSettings(App& app) {
  Tdayinshezhi dlg(app);
  app.dialogs().exec(dlg);
}

}  // namespace yl
