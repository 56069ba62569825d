#pragma once
// Show handlers reset a window (a fresh entry, cleared fields) when the program shows it:
// opened, executed, or shown again after the program hid or closed it. A window brought back
// from minimised — by the window manager, or by the frame restoring a minimised child — shows
// again too; a handler that ran then would wipe what the operator was typing, or take the
// password field off a locked screen. Every showEvent starts with
//
//   QDialog::showEvent(e);
//   if (!shownByProgram(this, e)) return;
#include <QShowEvent>
#include <QWidget>

namespace yl {

// True for the first showing of `window` and for each showing after the program hid it;
// false for a show that brings a minimised window (or minimised child window) back.
bool shownByProgram(QWidget* window, const QShowEvent* e);

}  // namespace yl
