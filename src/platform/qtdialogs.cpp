/*
 * Implements the dialogs facade with modal Qt boxes, file, colour and input dialogs, the desktop's
 * file opener and a queued quit. A null owner falls back to the active window. File dialogs all
 * pass through prepareFileDialog, which forces Qt's own dialog with a Chinese locale and listing
 * and picks the starting folder; pipe-style filters are converted by qtFilterList.
 */
#include "platform/qtdialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

namespace yl {

// Turns "Text|*.txt;*.csv|All|*.*" into "Text (*.txt *.csv)" and "All (*.*)": entries are read in
// pairs, and a trailing description without patterns is dropped.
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

// Error shows as Qt's Critical icon; None and any unlisted value give no icon.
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
  // The active window may itself be null, leaving the box without a parent.
  return owner ? owner : QApplication::activeWindow();
}

// The file listing follows the system locale (QFileSystemModel formats sizes and dates
// with QLocale::system(), which LANG=C makes English): this layer writes the headers, the
// type, the size and the date in Chinese whatever the environment says.
class ChineseListing : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  // Only the horizontal display headers of the four file-system columns are replaced; other
  // sections and roles pass through.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
      switch (section) {
        case 0:
          return QStringLiteral("名称");
        case 1:
          return QStringLiteral("大小");
        case 2:
          return QStringLiteral("类型");
        case 3:
          return QStringLiteral("修改日期");
        default:
          break;
      }
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // The name column, every role but display, and any source that is not a QFileSystemModel pass
    // through untouched.
    if (!files || role != Qt::DisplayRole || index.column() == 0)
      return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    switch (index.column()) {
      case 1:
        if (info.isDir()) return QString();
        // As the desktop's own listing: bytes below one kilobyte, whole kilobytes above.
        if (info.size() < 1024) return chinese.toString(info.size()) + QStringLiteral(" 字节");
        // Sizes round up to whole kilobytes: 1024 bytes show as 1 KB, 1025 as 2 KB.
        return chinese.toString((info.size() + 1023) / 1024) + QStringLiteral(" KB");
      case 2: {
        if (info.isDir()) return QStringLiteral("文件夹");
        const QString type = QIdentityProxyModel::data(index, role).toString();
        // A type the system already names in Chinese is kept; otherwise the upper-cased suffix is
        // shown with the Chinese word for file, and a file without a suffix gets that word alone.
        if (hasChinese(type)) return type;
        const QString suffix = info.suffix().toUpper();
        return suffix.isEmpty() ? QStringLiteral("文件") : suffix + QStringLiteral(" 文件");
      }
      case 3:
        return chinese.toString(info.lastModified(), QStringLiteral("yyyy/M/d HH:mm"));
      default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  // Looks for any character in the CJK Unified Ideographs block, U+4E00 to U+9FFF.
  static bool hasChinese(const QString& s) {
    for (const QChar c : s)
      if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
    return false;
  }
};

// Qt's own dialog (the same on every desktop), Chinese, starting where `initial` points:
// an existing folder opens there; a file name with a folder opens in that folder with the
// name filled in; a bare name (or nothing) opens in the program's folder.
void prepareFileDialog(QFileDialog& dlg, const QString& initial) {
  // The locale, the proxy model and the tree view looked up below all belong to Qt's own dialog,
  // so the native one is turned off first.
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setLocale(QLocale(QLocale::Chinese, QLocale::China));
  dlg.setProxyModel(new ChineseListing(&dlg));
  // Room for the whole date ("2026/12/13 03:42").
  if (auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("treeView")))
    tree->header()->resizeSection(
        3, tree->fontMetrics().horizontalAdvance(QStringLiteral("2026/12/13 00:00")) + 16);
  const QFileInfo info(initial);
  if (!initial.isEmpty() && info.isDir()) {
    dlg.setDirectory(info.absoluteFilePath());
    return;
  }
  // A name has a folder when it is absolute or holds either slash: "out/report.pdf" does,
  // "report.pdf" does not.
  const bool hasFolder =
      !initial.isEmpty() && (QDir::isAbsolutePath(initial) || initial.contains(QLatin1Char('/')) ||
                             initial.contains(QLatin1Char('\\')));
  QString folder = hasFolder ? info.absolutePath() : QCoreApplication::applicationDirPath();
  // A folder that does not exist falls back to the program's folder; the file name is still filled
  // in.
  if (!QFileInfo(folder).isDir()) folder = QCoreApplication::applicationDirPath();
  dlg.setDirectory(folder);
  // Only the name part is filled in: for "out/report.pdf" the box shows "report.pdf" inside out.
  if (!initial.isEmpty()) dlg.selectFile(info.fileName());
}

int ask(QWidget* owner, const QString& text, const QString& title, Icon icon,
        QMessageBox::StandardButtons buttons) {
  // exec returns the standard button the operator pressed.
  QMessageBox box(qtIcon(icon), title, text, buttons, ownerOr(owner));
  return box.exec();
}

}  // namespace

void QtDialogs::message(QWidget* owner, const QString& text, const QString& title, Icon icon) {
  ask(owner, text, title, icon, QMessageBox::Ok);
}

void QtDialogs::messageAutoClose(QWidget* owner, const QString& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok, ownerOr(owner));
  // The timer is the box's child, so it goes with the box if OK is pressed first; otherwise after
  // 1.5 s it closes the box as OK.
  QTimer::singleShot(1500, &box, [&box] { box.done(QMessageBox::Ok); });
  box.exec();
}

bool QtDialogs::okCancel(QWidget* owner, const QString& text, const QString& title, Icon icon) {
  // Any answer but OK, closing the box included, gives false.
  return ask(owner, text, title, icon, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool QtDialogs::yesNo(QWidget* owner, const QString& text, const QString& title, Icon icon) {
  return ask(owner, text, title, icon, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::input(QWidget* owner, const QString& caption, const QString& prompt,
                                        const QString& initial) {
  bool ok = false;
  // ok is false on cancel; an accepted empty text comes back as an empty string, not nullopt.
  const QString v = QInputDialog::getText(ownerOr(owner), caption, prompt, QLineEdit::Normal, initial, &ok);
  if (!ok) return std::nullopt;
  return v;
}

std::optional<FileChoice> QtDialogs::saveFile(QWidget* owner, const QString& title, const QString& filter,
                                              int filterIndex, const QString& initialName) {
  QFileDialog dlg(ownerOr(owner), title, QString(), QString());
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  prepareFileDialog(dlg, initialName);
  const QStringList filters = qtFilterList(filter);
  dlg.setNameFilters(filters);
  // filterIndex is 1-based; an index outside 1 to the number of filters leaves the selection as Qt
  // sets it.
  if (filterIndex >= 1 && filterIndex <= filters.size()) dlg.selectNameFilter(filters[filterIndex - 1]);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  FileChoice c;
  c.name = dlg.selectedFiles().first();
  // The chosen filter is reported 1-based; when the selected filter is not in the list, indexOf
  // gives -1 and the caller's index is returned instead.
  c.filterIndex = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
  if (c.filterIndex < 1) c.filterIndex = filterIndex;
  return c;
}

std::optional<QString> QtDialogs::openFile(QWidget* owner, const QString& title, const QString& filter,
                                           const QString& initialName) {
  QFileDialog dlg(ownerOr(owner), title, QString(), QString());
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  prepareFileDialog(dlg, initialName);
  dlg.setNameFilters(qtFilterList(filter));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().first();
}

std::optional<QColor> QtDialogs::chooseColor(QWidget* owner, const QColor& initial) {
  const QColor c = QColorDialog::getColor(initial, ownerOr(owner));
  // getColor gives an invalid colour when the operator cancels.
  if (!c.isValid()) return std::nullopt;
  return c;
}

int QtDialogs::exec(QDialog& dialog) {
  return dialog.exec();
}

bool QtDialogs::openWithShell(const QString& path) {
  // Hands the path to the desktop's handler for its type; false when it could not be opened.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtDialogs::quit(int exitCode) {
  // The exit is posted to the event loop, so the caller returns first and the loop ends on its
  // next pass.
  QTimer::singleShot(0, qApp, [exitCode] { QCoreApplication::exit(exitCode); });
}

}  // namespace yl
