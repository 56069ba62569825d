#include "shell/startup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTranslator>

#include "platform/app.h"
#include "platform/keys.h"

namespace yl {

namespace {

// Fusion, with password edits showing "*" for every character typed (Fusion shows "●").
class ShopStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

void setUpApplication(QApplication& qapp) {
  QApplication::setApplicationName(QString::fromUtf8(kAppTitle));
  QApplication::setApplicationDisplayName(QString());
  qapp.setStyle(new ShopStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
  QFont f(QStringLiteral("WenQuanYi Micro Hei"));
  f.setPixelSize(12);
  QApplication::setFont(f);
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  auto* tr = new QTranslator(&qapp);
  if (tr->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(tr);
  installEnterPressesFocusedButton(&qapp);
}

bool openDataModule(App& app) {
  try {
    app.dm().open(app.databaseFile());
    return true;
  } catch (const DbOpenError&) {
    app.dialogs().message(nullptr, QStringLiteral("无法连接到指定的数据库！请重试！"), QStringLiteral("错误"),
                          Icon::Error);
    return false;
  }
}

}  // namespace yl
