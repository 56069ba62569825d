#pragma once
// The program's start: single instance, data module, main window.
class QApplication;

namespace yl {

class App;

inline const char* const kAppTitle = "芸朗管理系统";
inline const char* const kMutexName = "yunlangxiyidianguanlixt";

// Look, language and keyboard every window shares: Fusion style with "*" in password edits,
// a CJK font (and one for the rarest characters), Chinese standard buttons, Enter pressing the focused
// button, the progress window of long work.
void setUpApplication(QApplication& qapp);

// Shows long work of the program (core/longwork.h) under a progress window that keeps
// painting; setUpApplication and openDataModule install it where no other watcher is.
void installProgressWindow();

// Opens the shop database beside the program. A shop file without the search tables (an
// older backup restored) builds them first under the progress window. On failure shows
// "无法连接到指定的数据库！请重试！" (with a second line when the file or its folder cannot be
// written, or when another program held the file through the usual wait, as it read the
// file or built the search tables) and returns false; the caller ends the program.
bool openDataModule(App& app);

}  // namespace yl
