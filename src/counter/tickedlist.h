#pragma once
// Pieces the counter's tick lists share (arrears settlement, items sent to the workshop): a
// button that Enter does not press, headings sorted by text, and the "全选" box
// that remembers the operator's last choice under a setting.
#include "core/settingkeys.h"

class QPushButton;
class QWidget;

namespace yl {

class App;
class CheckListView;

// A button under its object name that Enter in an edit does not press of its own accord.
QPushButton* tickButton(QWidget* parent, const char* name, const char* text);

// Headings sort the list by the cell text, ignoring letter case ("10" before "9").
void sortByTextIgnoringCase(CheckListView* list);

// Remembers each click of the list's select-all box under `key` ("是"/"否").
void rememberSelectAll(App& app, CheckListView* list, const keys::SettingKey& key);

// Ticks all the lines or none, as `key` remembers (its default when it cannot be read).
void applySelectAll(App& app, CheckListView* list, const keys::SettingKey& key);

}  // namespace yl
