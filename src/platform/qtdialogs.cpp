#include "platform/qtdialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

namespace yl {

QStringList qtFilterList(const QString& pipeFilter) {
  const QStringList parts = pipeFilter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return out;
}

void Dialogs::copyToClipboard(const QString& text) {
  if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text);
}

QString qtFilter(const QString& pipeFilter) {
  return qtFilterList(pipeFilter).join(QStringLiteral(";;"));
}

namespace {

QMessageBox::Icon qtIcon(Icon icon) {
  switch (icon) {
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::Warning:
      return QMessageBox::Warning;
    case Icon::Error:
      return QMessageBox::Critical;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QWidget* ownerOr(QWidget* owner) {
  return owner ? owner : QApplication::activeWindow();
}

int ask(QWidget* owner, const QString& text, const QString& title, Icon icon,
        QMessageBox::StandardButtons buttons) {
  QMessageBox box(qtIcon(icon), title, text, buttons, ownerOr(owner));
  return box.exec();
}

}  // namespace

void QtDialogs::message(QWidget* owner, const QString& text, const QString& title, Icon icon) {
  ask(owner, text, title, icon, QMessageBox::Ok);
}

void QtDialogs::messageAutoClose(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok, ownerOr(owner));
  QTimer::singleShot(1500, &box, [&box] { box.done(QMessageBox::Ok); });
  box.exec();
}

bool QtDialogs::okCancel(QWidget* owner, const QString& text, const QString& title, Icon icon) {
  return ask(owner, text, title, icon, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool QtDialogs::yesNo(QWidget* owner, const QString& text, const QString& title, Icon icon) {
  return ask(owner, text, title, icon, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::input(QWidget* owner, const QString& caption, const QString& prompt,
                                        const QString& initial) {
  bool ok = false;
  const QString v = QInputDialog::getText(ownerOr(owner), caption, prompt, QLineEdit::Normal, initial, &ok);
  if (!ok) return std::nullopt;
  return v;
}

std::optional<FileChoice> QtDialogs::saveFile(QWidget* owner, const QString& title, const QString& filter,
                                              int filterIndex, const QString& initialName) {
  QFileDialog dlg(ownerOr(owner), title, QString(), QString());
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  const QStringList filters = qtFilterList(filter);
  dlg.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size()) dlg.selectNameFilter(filters[filterIndex - 1]);
  if (!initialName.isEmpty()) dlg.selectFile(initialName);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  FileChoice c;
  c.name = dlg.selectedFiles().first();
  c.filterIndex = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
  if (c.filterIndex < 1) c.filterIndex = filterIndex;
  return c;
}

std::optional<QString> QtDialogs::openFile(QWidget* owner, const QString& title, const QString& filter,
                                           const QString& initialName) {
  const QString f = QFileDialog::getOpenFileName(ownerOr(owner), title, initialName, qtFilter(filter));
  if (f.isEmpty()) return std::nullopt;
  return f;
}

std::optional<QColor> QtDialogs::chooseColor(QWidget* owner, const QColor& initial) {
  const QColor c = QColorDialog::getColor(initial, ownerOr(owner));
  if (!c.isValid()) return std::nullopt;
  return c;
}

int QtDialogs::exec(QDialog& dialog) {
  return dialog.exec();
}

bool QtDialogs::openWithShell(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtDialogs::quit(int exitCode) {
  QTimer::singleShot(0, qApp, [exitCode] { QCoreApplication::exit(exitCode); });
}

}  // namespace yl
