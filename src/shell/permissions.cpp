/*
 * Supplies the captions of the permission check boxes, builds the 35 boxes in a grid and reads
 * stored flag values. It also derives, from the menu table, the items and tool buttons each column
 * enables. The targets come from menuItems() on every call, so the table alone decides them.
 */
#include "shell/permissions.h"

#include <QGridLayout>
#include <QWidget>

#include "shell/menutable.h"

namespace yl {

namespace {

// The boxes' captions; the items each column enables stand in the menu table.
const char* const kCaptions[kPermissionCount] = {
    "操作人员及权限设置",
    "小票打印及店铺名称设置",
    "服务项目-价格设置",
    "技师、助理档案管理",
    "业务员档案管理",
    "数据备份",
    "会员类型设置",
    "新增会员",
    "会员档案管理",
    "单个会员发送特殊短信",
    "会员充值",
    "会员卡挂失/换卡",
    "会员密码修改",
    "会员积分兑换",
    "前台营业",
    "欠款统一结账",
    "日常收入/支出管理",
    "商品库存管理",
    "商品销售",
    "商品入库记录查询",
    "商品销售记录查询",
    "用料库存管理",
    "用料支出",
    "用料入库记录查询",
    "用料支出记录查询",
    "操作人员收款报表/结账单",
    "会员充值历史记录",
    "会员卡刷卡记录",
    "营业记录查询",
    "会员卡挂失/换卡历史记录",
    "业务一览",
    "技师、助理提成统计",
    "业务员业绩汇总",
    "日常收入/支出报表",
    "会员积分增减历史记录",
};

}  // namespace

QString permissionCaption(int column, PermissionBoxes where) {
  if (column < 1 || column > kPermissionCount) return {};
  // In the list window, column 25 shows its own caption text, while the entry windows use the
  // table.
  if (column == 25 && where == PermissionBoxes::List) return QStringLiteral("用料支出记查询录");
  return QString::fromUtf8(kCaptions[column - 1]);
}

QStringList permissionTargets(int column) {
  QStringList targets;
  if (column < 1 || column > kPermissionCount) return targets;
  for (const MenuItem& item : menuItems()) {
    // An item matches when its permission equals the column, and its tool-bar button follows it
    // directly. Items with permission 0 never match, because columns start at 1.
    if (item.permission != column) continue;
    targets << QString::fromLatin1(item.name);
    if (item.button.name) targets << QString::fromLatin1(item.button.name);
  }
  return targets;
}

QStringList allPermissionTargets() {
  QStringList all;
  // Concatenates columns 1 to 35 in order. Items with permission 0 are absent, so the login never
  // disables them.
  for (int c = 1; c <= kPermissionCount; ++c) all << permissionTargets(c);
  return all;
}

bool permissionFlagSet(const QVariant& v) {
  // The value is read as text. Null, empty, "0" and "false" in any case are unset; 1, "-1", "true"
  // and any other text are set.
  const QString t = v.toString().trimmed();
  return !t.isEmpty() && t != QLatin1String("0") &&
         t.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

QList<QCheckBox*> makePermissionBoxes(QWidget* group, PermissionBoxes where) {
  const bool readOnly = where == PermissionBoxes::List;
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(2);
  QList<QCheckBox*> boxes;
  constexpr int kColumns = 3;
  // 35 boxes in 3 columns give 12 rows, filled down each column. Box 13 opens column 2 at row 0,
  // and box 35 sits at row 10 of column 3.
  constexpr int kRows = (kPermissionCount + kColumns - 1) / kColumns;
  for (int n = 1; n <= kPermissionCount; ++n) {
    auto* box = new QCheckBox(permissionCaption(n, where), group);
    box->setObjectName(QStringLiteral("RzCheckBox%1").arg(n));
    if (readOnly) {
      // Shown, never changed by a click: the list only displays the flags.
      box->setAttribute(Qt::WA_TransparentForMouseEvents);
      box->setFocusPolicy(Qt::NoFocus);
    }
    grid->addWidget(box, (n - 1) % kRows, (n - 1) / kRows);
    boxes << box;
  }
  return boxes;
}

void setAllChecked(const QList<QCheckBox*>& boxes, bool checked) {
  for (QCheckBox* b : boxes) b->setChecked(checked);
}

}  // namespace yl
