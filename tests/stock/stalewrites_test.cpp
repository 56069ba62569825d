// Stock writes while the data changed under the open window: the row the window shows was
// deleted by another copy of the program, or another program holds the shop database. Each write is
// refused in the window's own box, writes nothing, and the window keeps what was typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <functional>
#include <memory>

#include "core/sql.h"
#include "platform/datagrid.h"
#include "stock/goods.h"
#include "stock/itemfields.h"
#include "stock/materials.h"
#include "stock/meixieleixingfrm.h"
#include "stock/peijiankucunfrm.h"
#include "stock/peijianrukuchaxunfrm.h"
#include "stock/peijianxiaoshouchaxunfrm.h"
#include "stock/pricelist.h"
#include "stock/stockhelpers.h"
#include "stock/xinshangpinfrm.h"
#include "stock/xinxiangmufrm.h"
#include "stock/xinyongliaofrm.h"
#include "stock/xiugaikucunfrm.h"
#include "stock/xiugaileixingfrm.h"
#include "stock/xiugaiyongliaofrm.h"
#include "stock/yongliaochaxunfrm.h"
#include "stock/zengjiashuliangfrm.h"
#include "stock/zengjiayongliaofrm.h"
#include "support/dbstate.h"
#include "support/otherprogramlock.h"
#include "support/seed.h"
#include "support/stalewrite.h"

using namespace yl;
using namespace yl::test;

namespace {

struct Case {
  const char* what;
  Meanwhile meanwhile;
  const char* deleteSql;  // the other copy's delete (RowDeleted)
  const char* refusal;    // the text shown; empty: the database's own (DatabaseHeld)
  // Opens the window over the arranged shop, types, calls `strike` and presses the button,
  // then checks that what was typed is still there.
  std::function<void(Shop&, const std::function<void()>& strike)> operate;
};

void arrange(Shop& shop) {
  seed::Seed s(shop.db());
  s.goods({.code = "G001", .name = u8("洗发水"), .cost = 20, .price = 35, .quantity = 10});
  s.material({.name = u8("毛巾"), .unit = u8("条"), .cost = 2, .quantity = 10});
  addItem(shop, {u8("烫发"), "88", u8("美发"), 80});
}

// The material edit over 毛巾: renames it, strikes and saves; the name typed stays (and the
// window stays open when `staysOpen`).
void renameMaterial(Shop& shop, const std::function<void()>& strike, bool staysOpen) {
  Txiugaiyongliao w(shop.app());
  w.MaterialKey = value(shop.db(), QStringLiteral("select 编号 from 用料管理")).toLongLong();
  w.Edit1->setText(u8("毛巾"));
  w.ComboBox1->setEditText(u8("条"));
  w.Edit2->setText("2");
  inDialog<Txiugaiyongliao>(shop, w, [&](Txiugaiyongliao& d) {
    setText(d.Edit1, u8("大毛巾"));
    strike();
    EXPECT_NO_THROW(click(d.BitBtn1));
    if (staysOpen) {
      EXPECT_TRUE(d.isVisible());
    }
    EXPECT_EQ(d.Edit1->text(), u8("大毛巾"));
    d.reject();
  });
}

// A list window opened as the operator opens it: the row picked, the strike, the delete and the
// three questions answered.
template <class W>
void deleteListed(Shop& shop, const std::function<void()>& open, QPushButton* W::*button,
                  const std::function<void()>& strike) {
  shop.dialogs().whileShown<W>(open, [&](W& w) {
    w.DBGridEh1->setCurrentRow(0);
    strike();
    shop.dialogs().answer(true).answer(true).answer(true);
    EXPECT_NO_THROW(click(w.*button));
    w.reject();
  });
}

template <class W>
void deleteMaterialJournalRow(Shop& shop, const std::function<void()>& strike) {
  deleteListed<W>(
      shop, [&] { shop.app().dialogs().exec(shop.app().form<W>()); }, &W::BitBtn2, strike);
}

qint64 priceItemId(Shop& shop) {
  return value(shop.db(), QStringLiteral("select id from 服装类型 where 服装类型 = ?"), {u8("烫发")})
      .toLongLong();
}

}  // namespace

TEST(StaleStockWrites, RefusedWithNothingWrittenAndTheInputKept) {
  const std::vector<Case> cases = {
      {"new goods", Meanwhile::DatabaseHeld, "", "",
       [](Shop& shop, const std::function<void()>& strike) {
         inDialog<Txinshangpin>(shop, shop.app().form<Txinshangpin>(), [&](Txinshangpin& w) {
           setText(w.Edit1, "G009");
           setText(w.Edit2, u8("梳子"));
           setText(w.Edit3, "2");
           setText(w.Edit4, "5");
           setText(w.Edit5, "3");
           strike();
           EXPECT_NO_THROW(click(w.BitBtn1));
           EXPECT_EQ(w.Edit1->text(), "G009");
           EXPECT_EQ(w.Edit2->text(), u8("梳子"));
           EXPECT_EQ(w.Edit5->text(), "3");
         });
       }},
      {"goods edit, goods deleted", Meanwhile::RowDeleted, "delete from 商品管理",
       "该商品已经不存在，可能已被删除！",
       [](Shop& shop, const std::function<void()>& strike) {
         Txiugaikucun w(shop.app());
         w.Edit1->setText("G001");
         inDialog<Txiugaikucun>(shop, w, [&](Txiugaikucun& d) {
           setText(d.Edit2, u8("洗发水二代"));
           setText(d.Edit3, "21");
           setText(d.Edit4, "39");
           strike();
           EXPECT_NO_THROW(click(d.BitBtn1));
           EXPECT_TRUE(d.isVisible());
           EXPECT_EQ(d.Edit2->text(), u8("洗发水二代"));
           EXPECT_EQ(d.Edit4->text(), "39");
           d.reject();
         });
       }},
      // Keys without AUTOINCREMENT go to the next row added: the list still shows the old row
      // under its key, and the delete must not take the new one.
      {"goods delete, key taken by other goods", Meanwhile::RowReplaced,
       "delete from 商品管理; insert into 商品管理 (商品编号, 商品名称, 数量) values ('G002', '护发素', 5)",
       "该商品已经不存在，可能已被删除！",
       [](Shop& shop, const std::function<void()>& strike) {
         deleteListed<Tpeijiankucun>(
             shop, [&] { openGoodsStock(shop.app()); }, &Tpeijiankucun::BitBtn1, strike);
       }},
      {"goods stock-in delete, key taken by another stock-in", Meanwhile::RowReplaced,
       "delete from 商品入库记录; insert into 商品入库记录 (商品编号, 商品名称, 数量, 日期) "
       "values ('G001', '洗发水', 7, '2026-12-05')",
       "该商品入库记录已经不存在，可能已被删除！",
       [](Shop& shop, const std::function<void()>& strike) {
         deleteListed<Tpeijianrukuchaxun>(
             shop, [&] { openGoodsStockInQuery(shop.app()); }, &Tpeijianrukuchaxun::BitBtn2, strike);
       }},
      {"goods sale delete, key taken by another sale", Meanwhile::RowReplaced,
       "delete from 商品销售记录; "
       "insert into 商品销售记录 (编号, 商品编号, 数量, 付款方式, 折后金额, 日期) "
       "values ('S9', 'G001', 5, '现金', 175, '2026-12-06')",
       "该商品销售记录已经不存在，可能已被删除！",
       [](Shop& shop, const std::function<void()>& strike) {
         seed::Seed(shop.db()).goodsSale({.name = u8("李四"), .lines = {{.code = "G001"}}});
         deleteListed<Tpeijianxiaoshouchaxun>(
             shop, [&] { openGoodsSalesQuery(shop.app()); }, &Tpeijianxiaoshouchaxun::BitBtn2, strike);
       }},
      {"material stock-in delete, key taken by another stock-in", Meanwhile::RowReplaced,
       "delete from 用料入库记录; insert into 用料入库记录 (用料名称, 单位, 数量, 日期) "
       "values ('毛巾', '条', 6, '2026-12-05')",
       "这条用料入库记录已经不存在！",
       [](Shop& shop, const std::function<void()>& strike) {
         deleteMaterialJournalRow<Tyongliaorukuchaxun>(shop, strike);
       }},
      {"material issue delete, key taken by another issue", Meanwhile::RowReplaced,
       "delete from 用料支出记录; insert into 用料支出记录 (用料名称, 单位, 数量, 日期) "
       "values ('毛巾', '条', 2, '2026-12-06')",
       "这条用料支出记录已经不存在！",
       [](Shop& shop, const std::function<void()>& strike) {
         seed::Seed(shop.db()).materialIssue(
             {.lines = {{.name = u8("毛巾"), .unit = u8("条"), .quantity = 3}}});
         deleteMaterialJournalRow<Tyongliaozhichuchaxun>(shop, strike);
       }},
      {"new material", Meanwhile::DatabaseHeld, "", "",
       [](Shop& shop, const std::function<void()>& strike) {
         inDialog<Txinyongliao>(shop, shop.app().form<Txinyongliao>(), [&](Txinyongliao& w) {
           setText(w.Edit1, u8("发蜡"));
           w.ComboBox1->setEditText(u8("盒"));
           setText(w.Edit2, "8");
           setText(w.Edit3, "4");
           strike();
           EXPECT_NO_THROW(click(w.BitBtn1));
           EXPECT_EQ(w.Edit1->text(), u8("发蜡"));
           EXPECT_EQ(w.ComboBox1->currentText(), u8("盒"));
           EXPECT_EQ(w.Edit3->text(), "4");
         });
       }},
      {"material edit, material deleted", Meanwhile::RowDeleted, "delete from 用料管理", "该用料已经不存在！",
       [](Shop& shop, const std::function<void()>& strike) { renameMaterial(shop, strike, true); }},
      {"material edit", Meanwhile::DatabaseHeld, "", "",
       [](Shop& shop, const std::function<void()>& strike) { renameMaterial(shop, strike, false); }},
      {"new price item", Meanwhile::DatabaseHeld, "", "",
       [](Shop& shop, const std::function<void()>& strike) {
         inDialog<Txinxiangmu>(shop, shop.app().form<Txinxiangmu>(), [&](Txinxiangmu& w) {
           setText(w.fields.Edit1, u8("刮脸"));
           setText(w.fields.Edit3, "66");
           setText(w.fields.Edit4, "12");
           strike();
           EXPECT_NO_THROW(click(findControl(&w, "BitBtn1")));
           EXPECT_EQ(w.fields.Edit1->text(), u8("刮脸"));
           EXPECT_EQ(w.fields.Edit4->text(), "12");
         });
       }},
      {"price item edit", Meanwhile::DatabaseHeld, "", "",
       [](Shop& shop, const std::function<void()>& strike) {
         Txiugaileixing& w = shop.app().form<Txiugaileixing>();
         w.ItemId = priceItemId(shop);
         inDialog<Txiugaileixing>(shop, w, [&](Txiugaileixing& d) {
           setText(d.fields.Edit4, "99");
           strike();
           EXPECT_NO_THROW(click(findControl(&d, "BitBtn1")));
           EXPECT_TRUE(d.isVisible());
           EXPECT_EQ(d.fields.Edit4->text(), "99");
           d.reject();
         });
       }},
      {"price item delete, item deleted", Meanwhile::RowDeleted, "delete from 服装类型",
       "该服务项目已经不存在，可能已被删除！",
       [](Shop& shop, const std::function<void()>& strike) {
         exec(shop.db(), "insert into 服务项目 (服务项目) values (?)", {u8("美发")});
         shop.dialogs().answer(true);
         inDialog<Tmeixieleixing>(shop, shop.app().form<Tmeixieleixing>(), [&](Tmeixieleixing& w) {
           w.DBGridEh1->setCurrentRow(rowWith(w.DBGridEh1, u8("服装类型"), u8("烫发")));
           strike();
           EXPECT_NO_THROW(w.DeleteCurrentClick());
         });
       }},
      {"price item discount switch, item deleted", Meanwhile::RowDeleted, "delete from 服装类型",
       "该服务项目已经不存在，可能已被删除！",
       [](Shop& shop, const std::function<void()>& strike) {
         inDialog<Tmeixieleixing>(shop, shop.app().form<Tmeixieleixing>(), [&](Tmeixieleixing& w) {
           w.DBGridEh1->setCurrentRow(rowWith(w.DBGridEh1, u8("服装类型"), u8("烫发")));
           strike();
           EXPECT_NO_THROW(w.DiscountClick(false));
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    exec(shop.db(), "delete from 服装类型");
    exec(shop.db(), "delete from 服务项目");
    arrange(shop);
    expectStaleWriteRefused(shop, c.meanwhile, c.deleteSql, c.refusal,
                            [&](const std::function<void()>& strike) { c.operate(shop, strike); });
  }
}

// Another window took the goods code, the price item's name or its quick number after this one
// checked them: the write, which checks again inside its transaction, writes nothing.
TEST(StaleStockWrites, NamesTakenMeanwhileAreRefusedInsideTheTransaction) {
  Shop shop;
  exec(shop.db(), "delete from 服装类型");
  arrange(shop);
  seed::Seed(shop.db()).material({.name = u8("发蜡"), .unit = u8("盒"), .cost = 8, .quantity = 2});
  const QStringList before = databaseState(shop.db());
  StockEntry e;
  e.code = "G001";
  e.name = u8("另一种洗发水");
  e.quantity = 1;
  {
    Transaction tx(shop.db());
    EXPECT_THROW(addGoods(shop.db(), tx, e), DataChanged);
  }
  PriceItemValues v;
  v.name = u8("烫发");
  v.quickNumber = "77";
  EXPECT_THROW(insertPriceItem(shop.db(), v), DataChanged);
  v.name = u8("新项");
  v.quickNumber = "88";
  EXPECT_THROW(insertPriceItem(shop.db(), v), DataChanged);
  // A material's name and unit, taken by another material since the window checked them.
  EXPECT_THROW(addMaterial(shop.db(), {u8("毛巾"), u8("条"), 3, 1, "", QDate(2026, 12, 12), "0001"}),
               DataChanged);
  const qint64 wax =
      value(shop.db(), QStringLiteral("select 编号 from 用料管理 where 用料名称 = ?"), {u8("发蜡")})
          .toLongLong();
  EXPECT_THROW(editMaterial(shop.db(), wax, u8("毛巾"), u8("条"), 8), DataChanged);
  EXPECT_EQ(databaseState(shop.db()), before);
}

// The item edit opened while another program held the database could not read its item: the
// fields of the item edited before are never shown for it nor saved over it.
TEST(StaleStockWrites, AnItemEditThatCouldNotReadItsItemNeverSaves) {
  Shop shop;
  exec(shop.db(), "delete from 服装类型");
  arrange(shop);
  const qint64 other = addItem(shop, {u8("剪发"), "12", u8("美发"), 30});
  Txiugaileixing& w = shop.app().form<Txiugaileixing>();
  w.ItemId = other;
  inDialog<Txiugaileixing>(shop, w, [](Txiugaileixing& d) { d.reject(); });  // shows 剪发
  const QStringList before = databaseState(shop.db());
  w.ItemId = priceItemId(shop);
  auto lock = std::make_unique<OtherProgramLock>(shop);
  shop.dialogs().clear();
  inDialog<Txiugaileixing>(shop, w, [&](Txiugaileixing& d) {
    lock->release();
    EXPECT_NE(d.fields.name(), u8("剪发")) << "the last item's fields are not shown";
    shop.dialogs().clear();
    EXPECT_NO_THROW(click(findControl(&d, "BitBtn1")));
    const auto m = shop.dialogs().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, u8("该服务项目没有读出，不能保存！请关闭本窗口后重新打开。"));
    d.reject();
  });
  EXPECT_EQ(databaseState(shop.db()), before);
}

// Each stock window that loads a record, opened or looked up while another program holds the
// database: the failed read is said in the window's own box, the window never shows another
// record's fields for it, nothing escapes the window, and what it did not load is never saved
// (the save after the hold ends writes only the record the window shows, or nothing).
TEST(StaleStockWrites, AWindowThatCouldNotLoadShowsNoOtherRecordAndSavesNothingItDidNotLoad) {
  struct Case {
    const char* what;
    // Runs with the lock taken by `hold` (called inside the window at the right moment) and
    // released afterwards; checks the fields and presses 保存 once the hold has ended.
    std::function<void(Shop&, const std::function<void()>& hold, const std::function<void()>& release)>
        operate;
    const char* stored;  // what 商品管理 / 用料管理 hold afterwards
  };
  const auto goods = [](Shop& shop) {
    QStringList out;
    for (const QSqlRecord& r : rows(shop.db(), "select 商品编号, 商品名称, 数量 from 商品管理 order by rid"))
      out << r.value(0).toString() + "|" + r.value(1).toString() + "|" + r.value(2).toString();
    for (const QSqlRecord& r : rows(shop.db(), "select 用料名称, 进价, 数量 from 用料管理 order by 编号"))
      out << r.value(0).toString() + "|" + r.value(1).toString() + "|" + r.value(2).toString();
    return out.join(";");
  };
  const Case cases[] = {
      {"goods stock-in, another code looked up",
       [](Shop& shop, const std::function<void()>& hold, const std::function<void()>& release) {
         Tzengjiashuliang& w = shop.app().form<Tzengjiashuliang>();
         w.Edit6->setText("G001");
         inDialog<Tzengjiashuliang>(shop, w, [&](Tzengjiashuliang& d) {
           QApplication::setActiveWindow(&d);
           ASSERT_EQ(d.Edit2->text(), u8("洗发水"));
           hold();
           setText(d.Edit6, "G002");
           EXPECT_NO_THROW(pressEnter(d.Edit6));
           release();
           EXPECT_EQ(d.Edit1->text(), "") << "G001's fields are not shown for G002";
           EXPECT_EQ(d.Edit2->text(), "");
           EXPECT_EQ(d.Edit3->text(), "");
           setText(d.Edit5, "4");
           EXPECT_NO_THROW(click(d.SpeedButton2));  // looks G002 up now, saves nothing yet
           EXPECT_EQ(d.Edit2->text(), u8("护发素"));
           d.reject();
         });
       },
       "G001|洗发水|10;G002|护发素|5;毛巾|2|10"},
      {"goods edit opened",
       [](Shop& shop, const std::function<void()>& hold, const std::function<void()>& release) {
         Txiugaikucun w(shop.app());
         w.Edit1->setText("G001");
         w.Edit2->setText(u8("洗发水"));
         w.Edit3->setText("20");
         w.Edit4->setText("35");
         hold();
         inDialog<Txiugaikucun>(shop, w, [&](Txiugaikucun& d) {
           release();
           EXPECT_EQ(d.Edit1->text(), "G001");
           EXPECT_EQ(d.Edit2->text(), u8("洗发水"));
           d.reject();
         });
       },
       "G001|洗发水|10;G002|护发素|5;毛巾|2|10"},
      {"material stock-in opened",
       [](Shop& shop, const std::function<void()>& hold, const std::function<void()>& release) {
         Tzengjiayongliao& w = shop.app().form<Tzengjiayongliao>();
         w.MaterialKey = value(shop.db(), "select 编号 from 用料管理").toLongLong();
         w.MaterialName = u8("毛巾");
         w.MaterialUnit = u8("条");
         w.MaterialStock = "10";
         w.MaterialCost = "2";
         hold();
         inDialog<Tzengjiayongliao>(shop, w, [&](Tzengjiayongliao& d) {
           release();
           EXPECT_EQ(d.Edit1->text(), u8("毛巾"));
           d.reject();
         });
       },
       "G001|洗发水|10;G002|护发素|5;毛巾|2|10"},
      {"material edit opened",
       [](Shop& shop, const std::function<void()>& hold, const std::function<void()>& release) {
         Txiugaiyongliao w(shop.app());
         w.MaterialKey = value(shop.db(), "select 编号 from 用料管理").toLongLong();
         w.Edit1->setText(u8("毛巾"));
         w.ComboBox1->setEditText(u8("条"));
         w.Edit2->setText("2");
         hold();
         inDialog<Txiugaiyongliao>(shop, w, [&](Txiugaiyongliao& d) {
           release();
           EXPECT_EQ(d.Edit1->text(), u8("毛巾"));
           EXPECT_EQ(d.ComboBox1->currentText(), u8("条"));
           d.reject();
         });
       },
       "G001|洗发水|10;G002|护发素|5;毛巾|2|10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    arrange(shop);
    seed::Seed(shop.db()).goods(
        {.code = "G002", .name = u8("护发素"), .cost = 10, .price = 20, .quantity = 5});
    std::unique_ptr<OtherProgramLock> lock;
    EXPECT_NO_THROW(c.operate(
        shop, [&] { lock = std::make_unique<OtherProgramLock>(shop); }, [&] { lock.reset(); }));
    const auto m = shop.dialogs().messages();
    ASSERT_FALSE(m.empty()) << "the failed read is said";
    EXPECT_EQ(m[0].icon, Icon::Error);
    EXPECT_EQ(goods(shop), u8(c.stored));
  }
}
