// Permission flags: columns "1" to "35" of table 操作员, their check-box captions in the
// operator windows, and the main-window items each one enables at login.
#pragma once
#include <QCheckBox>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace yl {

inline constexpr int kPermissionCount = 35;

// Where the boxes stand: the operator list only shows the flags (and words column 25 with
// its letters out of order, as it always has); the new and edit windows change them.
enum class PermissionBoxes { List, Entry };

// Caption of check box N (1-based) in that kind of window.
QString permissionCaption(int column, PermissionBoxes where = PermissionBoxes::Entry);
// Main-menu items and tool buttons enabled by column N (the menu table says which); empty for
// column 10 (read by the member list itself).
QStringList permissionTargets(int column);
// Every item and tool button the login disables before applying the flags.
QStringList allPermissionTargets();

// A flag column's value: 1, "-1" (how older rows hold true) and true are set.
bool permissionFlagSet(const QVariant& v);

// The 35 boxes RzCheckBox1 … RzCheckBox35 laid out in `group` (which gets a grid layout).
QList<QCheckBox*> makePermissionBoxes(QWidget* group, PermissionBoxes where);
void setAllChecked(const QList<QCheckBox*>& boxes, bool checked);

}  // namespace yl
