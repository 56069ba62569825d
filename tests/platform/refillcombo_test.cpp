// The refilling combo box: the list read afresh on each drop-down, the typed text kept, and
// what counts as chosen afterwards as the window asked.
#include "platform/refillcombo.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/drivers.h"

using namespace yl;
using namespace yl::test;

namespace {

QStringList entries(const QComboBox& c) {
  QStringList out;
  for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
  return out;
}

}  // namespace

TEST(RefillCombo, EachDropDownReadsTheListAgainAndKeepsWhatWasTyped) {
  struct Case {
    const char* what;
    RefillChoice choice;
    QStringList list;
    int chosen;
  };
  const Case cases[] = {
      {"nothing chosen", RefillChoice::None, {"北街1号", "南街2号"}, -1},
      {"first chosen", RefillChoice::First, {"北街1号", "南街2号"}, 0},
      {"first of an empty list", RefillChoice::First, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RefillCombo combo;
    int reads = 0;
    QStringList source = {QStringLiteral("旧地址")};
    combo.setSource(
        [&] {
          ++reads;
          return source;
        },
        c.choice);
    EXPECT_TRUE(combo.isEditable());
    combo.show();
    combo.showPopup();
    combo.hidePopup();
    source = c.list;
    setText(&combo, QStringLiteral("正在输入"));
    QSignalSpy changed(&combo, &QComboBox::currentTextChanged);
    combo.showPopup();
    combo.hidePopup();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(entries(combo), c.list);
    EXPECT_EQ(combo.currentText(), QStringLiteral("正在输入"));
    EXPECT_EQ(combo.currentIndex(), c.chosen);
    EXPECT_EQ(changed.count(), 0);  // a refill is no change of the operator's
  }
}
