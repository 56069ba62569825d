#pragma once
// Every item of the main window in one table: the menus and their items in menu order, each
// with what the frame needs to know of it — its caption, the menu it stands in, the
// permission column of 操作员 that enables it, the administrator test and questions it asks
// first, its button on the tool bar and its twin in the quick-access pop-up. What an item
// opens is not here: each feature folder registers that (shell/menus.h).
#include <QColor>
#include <QStringView>
#include <span>

namespace yl {

enum class MenuRow {
  Menu,             // a menu: in the menu bar when it has no parent, else a sub-menu
  Item,             // a menu item, or a tool-bar button of its own when it has no parent
  Separator,        // a line between items
  HiddenSeparator,  // a line kept hidden (it would stand next to another where a hidden item is)
  QuickAccess,      // the tool-bar button that drops the pop-up down
};

// The administrator test and the questions the frame asks before an item opens anything.
struct MenuGate {
  const char* adminText = nullptr;  // refused to every operator but the administrator
  const char* adminTitle = "提示";
  const char* question = nullptr;  // asked (OK/Cancel, "询问") once or three times
  int asks = 1;
};

// The item's button on the tool bar; it runs the item's click (and is enabled with it).
struct MenuButton {
  const char* name = nullptr;
  int place = 0;  // from the left
  const char* caption = "";
  const char* hint = "";   // its tool tip (the caption when empty)
  const char* glyph = "";  // the character on its picture
  QRgb colour = 0;         // the picture's tile
};

// The item's twin in the quick-access pop-up; it runs the item's click.
struct MenuTwin {
  const char* name = nullptr;
  int place = 0;  // from the top
  const char* caption = "";
  bool hidden = false;
  bool separatorBefore = false;  // a line above it, shown and hidden with it
};

struct MenuItem {
  MenuRow row = MenuRow::Item;
  const char* name = "";
  const char* caption = "";
  const char* parent = "";  // the menu it stands in; empty for the menu bar or the tool bar
  int permission = 0;       // column of 操作员 that enables it and its button; 0: always enabled
  MenuGate gate{};
  MenuButton button{};
  MenuTwin twin{};
  bool hidden = false;                 // hidden for the whole run, its button too
  Qt::Key shortcut = Qt::Key_unknown;  // a menu's key that drops it down
};

// The rows in menu order.
std::span<const MenuItem> menuItems();
// The row of a menu item or tool-bar button of its own by name ("N17"); null if none.
const MenuItem* findMenuItem(QStringView name);

}  // namespace yl
