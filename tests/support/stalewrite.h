#pragma once
// A write while the data changed under the open window: another copy of the program deleted
// the row the window shows, or another program holds the shop database. The write must be
// refused in the window's own box, write nothing, and leave the window with what was typed.
#include <gtest/gtest.h>

#include <functional>

#include "support/shop.h"

namespace yl::test {

// What another copy of the program or another program does just before the operator presses
// the button. RowReplaced: the other copy deleted the row and added another that took its key
// (`deleteSql` then holds both statements, separated by ";").
enum class Meanwhile { RowDeleted, RowReplaced, DatabaseHeld };

// Runs `operate`, which opens the window, types, calls the strike it is handed, presses the
// button and checks that what was typed is still there. The strike does what happens meanwhile
// (the other copy's `deleteSql`, or holding the file), notes the database and clears the
// messages. Then nothing may be written, the first message is an error (`refusal` unless it is
// empty: the database's own text) and none is information.
void expectStaleWriteRefused(Shop& shop, Meanwhile meanwhile, const char* deleteSql, const char* refusal,
                             const std::function<void(const std::function<void()>& strike)>& operate);

// Shows `w` as the operator opens it and runs `operate` on it while it is up; fails the test
// when the window never came up.
template <class W>
void inDialog(Shop& shop, W& w, std::function<void(W&)> operate) {
  shop.dialogs().whileShown<W>([&] { shop.dialogs().exec(w); }, operate);
}

}  // namespace yl::test
