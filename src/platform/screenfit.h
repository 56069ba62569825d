#pragma once
// Every window within reach on the shop's screen. A window opens where it belongs; when that
// place would put part of it past the screen's free area (the screen less its taskbar) or past
// the main window's child area, it is made smaller, as far as its controls allow, so that it
// stays where it belongs; then moved left and up, never past the area's left and top; and a
// window whose controls need more room than the screen has opens as large as the area and
// scrolls. A window that fits is left exactly as it is.
#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>

class QMdiSubWindow;
class QObject;
class QWidget;

namespace yl {

// Where windows may stand: the free area of the screen, and the frame the desktop draws around
// a window (title bar and borders), which counts inside that area too.
struct Desk {
  QRect area;
  QMargins frame;
};

// The desk of the screen `w` stands on: the screen's available area, and the frame of `w`, or,
// for a window the desktop has not framed yet, the main window's title bar and a border.
Desk deskOf(const QWidget* w);

// Tests stand the program on a screen of their own (a size and a taskbar the test platform
// cannot give); nullopt goes back to the real screen.
void setDeskForTesting(std::optional<Desk> desk);

// Fits a window about to be shown, already at its place, onto its desk.
void fitOnDesk(QWidget* window);

// Fits a child window, already at its place, into a child area of `area` size: made smaller
// down to what its controls need; what still reaches past the area, the area's scroll bars
// bring in.
void fitInChildArea(QMdiSubWindow* sub, QSize area);

// Puts a window's content into a scroll area, so a window smaller than its controls need still
// reaches every one of them. Done once; true when the content scrolls.
bool makeScrollable(QWidget* window);

// Fits every window onto its desk as the program shows it (installed on the application).
void installDeskFitting(QObject* application);

}  // namespace yl
