#pragma once
// The writes of the goods and material stock, each statement once: the program's rules
// (goods.cpp, materials.cpp) and the test shop's seed (core only, hence inline) bind their
// values in the order of the columns named here.
#include <QString>

namespace yl {

// ---- goods --------------------------------------------------------------------------------

// A stock-in journal row: 商品编号, 总进价, 总售价, 商品名称, 单位, 进价, 售价, 数量, 日期, 经手人, 备注.
inline QString goodsStockInRowSql() {
  return QStringLiteral(
      "insert into 商品入库记录 (商品编号, 总进价, 总售价, 商品名称, 单位, 进价, 售价, 数量, 日期, "
      "经手人, 备注) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}
// New goods: 商品编号, 商品名称, 单位, 进价, 售价, 数量, 备注1.
inline QString newGoodsSql() {
  return QStringLiteral(
      "insert into 商品管理 (商品编号, 商品名称, 单位, 进价, 售价, 数量, 备注1) values (?, ?, ?, ?, ?, ?, "
      "?)");
}
// A stock-in of goods on hand: 进价, 售价, the quantity added, 商品名称, 单位, 备注1, 商品编号.
inline QString goodsStockInSql() {
  return QStringLiteral(
      "update 商品管理 set 进价 = ?, 售价 = ?, 数量 = 数量 + ?, 商品名称 = ?, 单位 = ?, 备注1 = ? "
      "where 商品编号 = ?");
}
// Goods leaving the stock: the quantity, 商品编号.
inline QString goodsOutSql() {
  return QStringLiteral("update 商品管理 set 数量 = 数量 - ? where 商品编号 = ?");
}
// A sale line, its 21 values in the order of the columns.
inline QString goodsSaleRowSql() {
  return QStringLiteral(
      "insert into 商品销售记录 (备注3, 备注2, 备注1, 商品编号, 时间, 付款方式, 折扣, 折后金额, "
      "业务员, 编号, 会员卡号, 会员姓名, 总进价, 总售价, 商品名称, 单位, 进价, 售价, 数量, 日期, "
      "经手人) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

// ---- materials ----------------------------------------------------------------------------

// A stock-in journal row: 总进价, 用料名称, 单位, 进价, 数量, 日期, 经手人, 备注.
inline QString materialStockInRowSql() {
  return QStringLiteral(
      "insert into 用料入库记录 (总进价, 用料名称, 单位, 进价, 数量, 日期, 经手人, 备注) "
      "values (?, ?, ?, ?, ?, ?, ?, ?)");
}
// A new material: 用料名称, 单位, 进价, 数量, 备注1.
inline QString newMaterialSql() {
  return QStringLiteral("insert into 用料管理 (用料名称, 单位, 进价, 数量, 备注1) values (?, ?, ?, ?, ?)");
}
// The cost an issue books for a material: the first row of that name and unit.
inline QString materialIssueCostSql() {
  return QStringLiteral("select 进价 from 用料管理 where 用料名称 = ? and 单位 = ? order by 编号");
}
// An issue journal row: 备注3, 时间, 编号, 总进价, 用料名称, 单位, 进价, 数量, 日期, 经手人, 备注.
inline QString materialIssueRowSql() {
  return QStringLiteral(
      "insert into 用料支出记录 (备注3, 时间, 编号, 总进价, 用料名称, 单位, 进价, 数量, 日期, "
      "经手人, 备注) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

}  // namespace yl
