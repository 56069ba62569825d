/*
 * Fills the shop appearance fields from the settings each time the program shows the window, and
 * lets the operator pick a picture file and two colours, which are kept as colour numbers in text
 * fields. On save, the shop name goes to the database and every field goes to the settings file
 * inside one transaction. Only after the commit are the name, marquee, background, colours and
 * factory entry pushed to the main window, and only if it is a TMAIN. A refused setting or any
 * other error keeps the window open with what was typed.
 */
#include "shell/beijingfrm.h"

#include "core/settingkeys.h"
#include "core/sql.h"
#include "platform/app.h"
#include "platform/colorvalue.h"
#include "platform/errors.h"
#include "platform/showing.h"
#include "shell/mainfrm.h"
#include "shell/shellqueries.h"
#include "ui_beijingfrm.h"

namespace yl {

Tbeijing::Tbeijing(App& app, QWidget* parent)
    : QDialog(parent), app_(app), ui(std::make_unique<Ui::Tbeijing>()) {
  ui->setupUi(this);
  QPalette pal = palette();
  // The window background is a palette colour built from a colour number; without autofill the
  // palette's Window colour would not be painted.
  pal.setColor(QPalette::Window, *colorFromNumber(QStringLiteral("10930928")));
  setPalette(pal);
  setAutoFillBackground(true);
  connect(ui->SpeedButton1, &QToolButton::clicked, this, &Tbeijing::SpeedButton1Click);
  connect(ui->SpeedButton2, &QToolButton::clicked, this, &Tbeijing::SpeedButton2Click);
  connect(ui->SpeedButton3, &QToolButton::clicked, this, &Tbeijing::SpeedButton3Click);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tbeijing::BitBtn1Click);
  // Cancel rejects without writing anything.
  connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

Tbeijing::~Tbeijing() = default;

void Tbeijing::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  const Settings s = app_.settings();
  ui->Edit4->setText(s.read(keys::Advert));
  ui->Edit5->setText(s.read(keys::ShopName));
  ui->Edit1->setText(s.read(keys::Background));
  ui->Edit2->setText(s.read(keys::ToolTextColour));
  ui->Edit3->setText(s.read(keys::CentreTextColour));
  // Only a stored "是" selects the first item; any other value, empty included, selects the second.
  ui->RadioGroup1->setItemIndex(s.read(keys::ShowCentreText) == QStringLiteral("是") ? 0 : 1);
  ui->RadioGroup2->setItemIndex(s.read(keys::FactoryEnabled) == QStringLiteral("是") ? 0 : 1);
}

void Tbeijing::SpeedButton1Click() {
  // The current text is the dialog's starting file; a cancelled dialog returns no value and the
  // field keeps its text.
  if (const auto file = app_.dialogs().openFile(
          this, QStringLiteral("背景图片"), QStringLiteral("图片文件|*.jpg;*.jpeg;*.bmp;*.png|所有文件|*.*"),
          ui->Edit1->text()))
    ui->Edit1->setText(*file);
}

void Tbeijing::SpeedButton2Click() {
  chooseColor(ui->Edit2);
}
void Tbeijing::SpeedButton3Click() {
  chooseColor(ui->Edit3);
}

void Tbeijing::chooseColor(QLineEdit* edit) {
  // A field whose text is no colour number opens the colour dialog at black; a cancelled dialog
  // leaves the field unchanged.
  const QColor current = colorFromNumber(edit->text()).value_or(QColor(Qt::black));
  if (const auto c = app_.dialogs().chooseColor(this, current)) edit->setText(colorNumber(*c));
}

void Tbeijing::BitBtn1Click() {
  // The check is on trimmed text only, so a filled field that is no colour number passes here and
  // is skipped later when the colours are applied.
  if (ui->Edit2->text().trimmed().isEmpty() || ui->Edit3->text().trimmed().isEmpty()) {
    app_.dialogs().message(this, QStringLiteral("请您选择颜色!"), QStringLiteral("提示"), Icon::Error);
    ui->Edit2->setFocus();
    return;
  }
  // main is null when the main window is not a TMAIN; the save then still happens, but nothing
  // changes on screen until the next load.
  auto* main = qobject_cast<TMAIN*>(app_.mainWindow());
  try {
    // The receipt header's shop name and the settings file are saved together or not at all:
    // the header is changed first inside the transaction, so a settings file that refuses a
    // value or cannot be written rolls it back, and a database held by another program stops
    // the save before the file is touched. The window keeps what was typed for the next try.
    const QString shop = ui->Edit5->text().trimmed();
    const bool factory = ui->RadioGroup2->itemIndex() == 0;
    Transaction tx(app_.db());
    saveShopName(app_.db(), shop);
    app_.settings().write({
        {keys::Advert, ui->Edit4->text()},
        {keys::ShopName, ui->Edit5->text()},
        {keys::Background, ui->Edit1->text()},
        {keys::ToolTextColour, ui->Edit2->text()},
        {keys::CentreTextColour, ui->Edit3->text()},
        {keys::ShowCentreText,
         ui->RadioGroup1->itemIndex() == 0 ? QStringLiteral("是") : QStringLiteral("否")},
        {keys::FactoryEnabled, factory ? QStringLiteral("是") : QStringLiteral("否")},
    });
    tx.commit();

    if (main) {
      main->setFactoryVisible(factory);
      const QString picture = ui->Edit1->text().trimmed();
      main->applyShopName(shop);
      main->setMarquee(ui->Edit4->text().trimmed());
      // An empty picture field falls back to image/001.jpg under the application's path.
      main->loadBackground(picture.isEmpty() ? app_.path(QStringLiteral("image/001.jpg")) : picture);
      if (const auto c = colorFromNumber(ui->Edit2->text())) main->setToolTextColor(*c);
      // A centre colour that is no colour leaves the caption as it is, shown or not.
      if (const auto c = colorFromNumber(ui->Edit3->text())) {
        main->setCentreLabelColor(*c);
        main->setCentreLabelVisible(ui->RadioGroup1->itemIndex() == 0);
      }
    }
  } catch (const SettingsRefused& refused) {
    // Each refused key maps to its field so the message can point at that edit; the two radio
    // groups have no entry in the map.
    refuseSetting(app_.dialogs(), this, refused,
                  {{keys::Advert, ui->Edit4},
                   {keys::ShopName, ui->Edit5},
                   {keys::Background, ui->Edit1},
                   {keys::ToolTextColour, ui->Edit2},
                   {keys::CentreTextColour, ui->Edit3}});
    return;
  } catch (const std::exception& err) {
    // Any other failure, from the database or the settings file, shows its text and leaves the
    // window open.
    showError(app_.dialogs(), this, errorText(err));
    return;
  }
  // Accepted only once the commit and the live update have both gone through.
  accept();
}

// The window lives on the stack, so its state ends when exec returns.
void openShopAppearance(App& app) {
  Tbeijing dlg(app);
  app.dialogs().exec(dlg);
}

}  // namespace yl
