#pragma once
// A titled frame around one piece of a results window (a grid), under its object name.
class QGroupBox;
class QWidget;

namespace yl {

QGroupBox* titledBox(QWidget* parent, const char* name, const char* title, QWidget* content);

}  // namespace yl
