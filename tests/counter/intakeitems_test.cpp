// What the intake reads from a price-list row, as plain tables: the count-card rule, the
// figures the boxes show and what stays on the card.
#include "counter/intakeitems.h"

#include <gtest/gtest.h>

#include <QSqlField>
#include <QSqlRecord>

using namespace yl;

namespace {

// A price-list row with 支持计次 and 折算次数 as given (nullptr: NULL).
QSqlRecord item(const char* countable, const QVariant& uses) {
  QSqlRecord r;
  QSqlField c(QStringLiteral("支持计次"), QMetaType(QMetaType::QString));
  if (countable) c.setValue(QString::fromUtf8(countable));
  r.append(c);
  QSqlField u(QStringLiteral("折算次数"), uses.metaType());
  u.setValue(uses);
  r.append(u);
  return r;
}

}  // namespace

TEST(IntakeItems, CountCardUsesOfAnItem) {
  struct Case {
    const char* countable;
    QVariant uses;
    std::optional<QString> expected;
  };
  const Case cases[] = {
      {"是", QVariant(2.0), QStringLiteral("2")},
      {" 是 ", QVariant(1.5), QStringLiteral("1.5")},                       // the switch is read trimmed
      {"是", QVariant(QMetaType(QMetaType::Double)), QStringLiteral("1")},  // no uses set: one use
      {"是", QVariant(QStringLiteral("  ")), QStringLiteral("1")},
      {"否", QVariant(2.0), std::nullopt},
      {nullptr, QVariant(2.0), std::nullopt},
  };
  for (const Case& c : cases) {
    const QSqlRecord r = item(c.countable, c.uses);
    EXPECT_EQ(countCardUses(&r), c.expected) << (c.countable ? c.countable : "NULL");
  }
  EXPECT_EQ(countCardUses(nullptr), std::nullopt);  // not in the price list
}

TEST(IntakeItems, FiguresAndTheBalanceLeft) {
  EXPECT_EQ(figureOrEmpty(QVariant(12.50)), QStringLiteral("12.5"));
  EXPECT_EQ(figureOrEmpty(QVariant(QMetaType(QMetaType::Double))), QString());
  EXPECT_EQ(balanceAfter(QStringLiteral("500"), QStringLiteral("124.5")), QStringLiteral("375.5"));
  EXPECT_EQ(balanceAfter(QStringLiteral("500"), QStringLiteral("abc")), QStringLiteral("500"));
  EXPECT_EQ(balanceAfter(QString(), QStringLiteral("20")), QStringLiteral("-20"));
}
