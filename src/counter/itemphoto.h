#pragma once
// The photos of a taken-in item and the items still in the shop.
#include <QString>

namespace yl {

class App;

// The first .jpg in the item's photo folder (photo/<key> beside the program); "" when there
// is none.
QString ItemPhotoPath(App& app, const QString& key);
// Opens the item's first photo in the desktop's picture viewer; nothing happens when the
// item has no photo.
void ShowItemPhoto(App& app, const QString& key);

// The items that can be handed out: not handed out, not cancelled, not at the factory.
QString OpenItemFilter();

}  // namespace yl
