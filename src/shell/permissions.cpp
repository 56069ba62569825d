#include "shell/permissions.h"

#include <QGridLayout>
#include <QWidget>

namespace yl {

namespace {

struct Permission {
  const char* caption;
  const char* targets;  // space-separated names
};

const Permission kPermissions[kPermissionCount] = {
    {"操作人员及权限设置", "N2"},
    {"小票打印及店铺名称设置", "N7"},
    {"服务项目-价格设置", "N13"},
    {"技师、助理档案管理", "N87"},
    {"业务员档案管理", "N34"},
    {"数据备份", "N3"},
    {"会员类型设置", "N36"},
    {"新增会员", "N30"},
    {"会员档案管理", "N14 RzToolButton6"},
    {"单个会员发送特殊短信", ""},
    {"会员充值", "N15"},
    {"会员卡挂失/换卡", "N10"},
    {"会员密码修改", "N32"},
    {"会员积分兑换", "N81"},
    {"前台营业", "N17 RzToolButton4"},
    {"欠款统一结账", "N37"},
    {"日常收入/支出管理", "N45"},
    {"商品库存管理", "N51"},
    {"商品销售", "N50 RzToolButton10"},
    {"商品入库记录查询", "N21"},
    {"商品销售记录查询", "N52"},
    {"用料库存管理", "N89"},
    {"用料支出", "N90"},
    {"用料入库记录查询", "N91"},
    {"用料支出记录查询", "N92"},
    {"操作人员收款报表/结账单", "N20 RzToolButton8"},
    {"会员充值历史记录", "N22"},
    {"会员卡刷卡记录", "N29"},
    {"营业记录查询", "N23"},
    {"会员卡挂失/换卡历史记录", "N27"},
    {"业务一览", "N28"},
    {"技师、助理提成统计", "N93"},
    {"业务员业绩汇总", "N35"},
    {"日常收入/支出报表", "N53"},
    {"会员积分增减历史记录", "N83"},
};

}  // namespace

QString permissionCaption(int column, PermissionBoxes where) {
  if (column < 1 || column > kPermissionCount) return {};
  if (column == 25 && where == PermissionBoxes::List) return QStringLiteral("用料支出记查询录");
  return QString::fromUtf8(kPermissions[column - 1].caption);
}

QStringList permissionTargets(int column) {
  if (column < 1 || column > kPermissionCount) return {};
  return QString::fromLatin1(kPermissions[column - 1].targets).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList allPermissionTargets() {
  QStringList all;
  for (int c = 1; c <= kPermissionCount; ++c) all << permissionTargets(c);
  return all;
}

bool permissionFlagSet(const QVariant& v) {
  const QString t = v.toString().trimmed();
  return !t.isEmpty() && t != QLatin1String("0") &&
         t.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

QList<QCheckBox*> makePermissionBoxes(QWidget* group, PermissionBoxes where) {
  const bool readOnly = where == PermissionBoxes::List;
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(4);
  QList<QCheckBox*> boxes;
  constexpr int kColumns = 3;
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
