#include "reports/itemphoto.h"

namespace yl {

// The hand-out window's picture viewer takes over here once it is part of the program.
void showLinePhoto(App&, QWidget*, const QString&) {}

}  // namespace yl
