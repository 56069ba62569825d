/*
 * Looks up an item's photo as the first .jpg, by name order, in photo/<key> under the program's
 * path, opens it with the desktop shell, and gives the SQL filter for items still in the shop.
 */
#include "counter/itemphoto.h"

#include <QDir>

#include "platform/app.h"

namespace yl {

QString ItemPhotoPath(App& app, const QString& key) {
  const QString k = key.trimmed();
  // A key holding "/", "\" or ".." yields "" at once, so the key cannot reach a folder outside
  // photo/.
  if (k.isEmpty() || k.contains(QLatin1Char('/')) || k.contains(QLatin1Char('\\')) ||
      k.contains(QStringLiteral("..")))
    return QString();
  const QDir folder(app.path(QStringLiteral("photo/") + k));
  const QStringList files = folder.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.JPG")},
                                             QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  return files.isEmpty() ? QString() : folder.filePath(files.first());
}

void ShowItemPhoto(App& app, const QString& key) {
  const QString path = ItemPhotoPath(app, key);
  if (!path.isEmpty()) app.dialogs().openWithShell(path);
}

QString OpenItemFilter() {
  return QStringLiteral("(取走 = 0) and (撤单标志 = '否') and ((备注2 = '未转出') or (备注2 = '已经转回'))");
}

}  // namespace yl
