#pragma once
// Every key of the settings file myini.ini with the value a read gives when the file has
// none. A window whose own default differs passes it: settings.read(keys::Preview, "是").
// Keys kept per entry (常用服务项目1 … 10, column widths a1 …) are families: the stem here,
// the entry from the window: settings.read(keys::CommonItemName.at(3)).
// The settings file is read and written through these keys only.
#include <QString>
#include <utility>

namespace yl::keys {

struct SettingKey {
  const char* name;
  const char* def;
};

// A key as Settings takes it: one of this table, or one entry of a family.
class Key {
 public:
  Key(const SettingKey& key) : name_(QString::fromUtf8(key.name)), def_(QString::fromUtf8(key.def)) {}
  const QString& name() const { return name_; }
  const QString& def() const { return def_; }

 private:
  friend struct Family;
  explicit Key(QString name) : name_(std::move(name)) {}
  QString name_;
  QString def_;
};

// Keys kept per entry: the stem followed by the entry's number or field. Their defaults are
// the windows' own.
struct Family {
  const char* stem;
  Key at(int n) const { return Key(QString::fromUtf8(stem) + QString::number(n)); }
  Key at(const QString& entry) const { return Key(QString::fromUtf8(stem) + entry); }
};

// The shop and the main window.
inline constexpr SettingKey ShopName{"店铺名称", ""};  // the main window shows "******美容美发店"
inline constexpr SettingKey Advert{"广告语", ""};
inline constexpr SettingKey Background{"背景", ""};  // empty: image/001.jpg beside the program
inline constexpr SettingKey ToolTextColour{"工具文字颜色", "7996684"};
inline constexpr SettingKey CentreTextColour{"中部文字颜色", "32768"};
inline constexpr SettingKey ShowCentreText{"显示中部文字", "是"};
inline constexpr SettingKey FactoryEnabled{"启用送工厂", "是"};
inline constexpr SettingKey ResolutionHint{"分辨率提示", "未"};
inline constexpr SettingKey BackupPrompt{"备份提示", "是"};
inline constexpr SettingKey LoginHint{"登陆提示", "是"};
inline constexpr SettingKey ManageCompletion{"管理完成情况", ""};

// Receipts.
inline constexpr SettingKey Width{"宽度", "58"};
inline constexpr SettingKey LeftMargin{"左边距", "4"};
inline constexpr SettingKey Copies{"份数", "1"};
inline constexpr SettingKey AskCopies{"打印份数提示", "否"};
inline constexpr SettingKey Preview{"预览", "否"};  // the hand-out reprint passes "是"
inline constexpr SettingKey ReceiptFooter{"小票尾", ""};

// Card payments and the counter.
inline constexpr SettingKey NeedPassword{"需要密码", "是"};
inline constexpr SettingKey Overdraft{"透支", "否"};
inline constexpr SettingKey Photo{"拍照", "是"};
inline constexpr SettingKey SoundAlert{"声音提醒", "是"};
inline constexpr SettingKey PickUpDays{"间隔", "3"};
inline constexpr SettingKey PriceMode{"价格方式", "正常"};
inline constexpr SettingKey PopColour{"弹出颜色", "是"};
inline constexpr SettingKey PopBrand{"弹出品牌", "是"};
inline constexpr SettingKey PopNote{"弹出备注", "是"};
inline constexpr SettingKey PopAccessory{"弹出附件", "是"};
inline constexpr SettingKey PopTag{"弹出牌号", "是"};
inline constexpr SettingKey NormalInstant{"正常即时", "即时"};
// The pickers the intake opens after the item, in their order.
inline constexpr const SettingKey* PopUps[] = {&PopColour, &PopBrand, &PopNote, &PopAccessory, &PopTag};

// The ten common items of the intake's quick buttons (N = 1 … 10), with the goods names kept
// beside them.
inline constexpr Family CommonItemName{"常用服务项目"};
inline constexpr Family CommonItemPrice{"常用价格"};
inline constexpr Family CommonItemCounted{"支持计次"};
inline constexpr Family CommonItemUses{"折算次数"};
inline constexpr Family CommonGoodsName{"常用物品名称"};

// Lists that tick every row when shown, and the hand-out list's sort order.
inline constexpr SettingKey SmsSelectAll{"全选短信", "是"};
inline constexpr SettingKey HandOutSelectAll{"全选", "是"};
inline constexpr SettingKey ArrearsSelectAll{"全选1", "是"};
inline constexpr SettingKey TransferSelectAll{"转出全选", "是"};
inline constexpr SettingKey HandOutOrder{"顺序", "0"};

// Column widths of lists, by column number (or field, for the SMS member list).
inline constexpr Family IntakeColumnWidth{"a"};
inline constexpr Family HandOutColumnWidth{"L"};
inline constexpr Family ArrearsColumnWidth{"q"};
inline constexpr Family TransferColumnWidth{"Z"};
inline constexpr Family SmsMemberColumnWidth{"短信会员列宽"};

// Fields put on the factory transfer form.
inline constexpr SettingKey TransferCard{"转会员卡号", "是"};
inline constexpr SettingKey TransferName{"转顾客姓名", "是"};
inline constexpr SettingKey TransferColour{"转颜色", "是"};
inline constexpr SettingKey TransferBrand{"转品牌", "是"};
inline constexpr SettingKey TransferFlaw{"转瑕疵", "是"};
inline constexpr SettingKey TransferAccessory{"转附件", "是"};
inline constexpr SettingKey TransferListPrice{"转折前价格", "否"};
inline constexpr SettingKey TransferDiscount{"转折扣", "否"};

// The SMS gateway: its address (empty: no gateway), the namespace of its elements and the
// seconds one call may take.
inline constexpr SettingKey GatewayAddress{"短信网关地址", ""};
inline constexpr SettingKey GatewayNamespace{"短信网关命名空间", ""};
inline constexpr SettingKey GatewayTimeout{"短信网关超时", "10"};

}  // namespace yl::keys
