-- The shop database: every table, the indexes its lookups and date filters need, and the
-- rows a new shop starts with. Dates are stored "yyyy-MM-dd", times of day "HH:mm:ss",
-- yes/no as 0/1, money in yuan. Tables without a key of their own carry a hidden "rid".
-- Text compares and sorts without ASCII letter case, as the shop's data always have: operator
-- "ab" is "AB", card "vip01" is "VIP01". Every text column is declared COLLATE NOCASE, so every
-- "=", DISTINCT, GROUP BY, ORDER BY and index follows without each statement saying so. The
-- passwords (会员信息.密码, 操作员.密码) stay exact: a password must match as typed, case
-- included, and is compared in code.

-- Orders and their items --------------------------------------------------------------
CREATE TABLE "收衣单" (
  "rid" INTEGER PRIMARY KEY,
  "收衣单号" INTEGER,
  "收衣经手人" TEXT COLLATE NOCASE
);
CREATE INDEX "ix_收衣单_收衣单号" ON "收衣单"("收衣单号");

CREATE TABLE "收衣明细" (
  "rid" INTEGER PRIMARY KEY,
  "技师" TEXT COLLATE NOCASE,
  "技师提成" REAL DEFAULT 0,
  "助理" TEXT COLLATE NOCASE,
  "助理提成" REAL DEFAULT 0,
  "次数" REAL DEFAULT 0,
  "总次数" REAL DEFAULT 0,
  "会员类型" TEXT COLLATE NOCASE,
  "优惠" REAL DEFAULT 0,
  "备注2" TEXT COLLATE NOCASE,
  "付款卡号" TEXT COLLATE NOCASE,
  "付款姓名" TEXT COLLATE NOCASE,
  "备注4" TEXT COLLATE NOCASE,
  "备注5" TEXT COLLATE NOCASE,
  "备注1" TEXT COLLATE NOCASE,
  "照片" TEXT COLLATE NOCASE,
  "撤单标志" TEXT COLLATE NOCASE,
  "打印序号" INTEGER,
  "打印" TEXT COLLATE NOCASE,
  "流水号" TEXT COLLATE NOCASE,
  "总折前价格" REAL DEFAULT 0,
  "顾客类型" TEXT COLLATE NOCASE,
  "折前价格" REAL DEFAULT 0,
  "折扣" REAL DEFAULT 10,
  "数量" REAL DEFAULT 0,
  "总价格" REAL DEFAULT 0,
  "附件" TEXT COLLATE NOCASE,
  "id" INTEGER,
  "业务员" TEXT COLLATE NOCASE,
  "取走" INTEGER DEFAULT 0,
  "预计取衣时间" TEXT COLLATE NOCASE,
  "衣架" TEXT COLLATE NOCASE,
  "收衣单号" INTEGER,
  "会员卡号" TEXT COLLATE NOCASE,
  "顾客姓名" TEXT COLLATE NOCASE,
  "联系电话" TEXT COLLATE NOCASE,
  "服装类型" TEXT COLLATE NOCASE,
  "品牌" TEXT COLLATE NOCASE,
  "服装颜色" TEXT COLLATE NOCASE,
  "服务项目" TEXT COLLATE NOCASE,
  "价格" REAL DEFAULT 0,
  "备注" TEXT COLLATE NOCASE,
  "收衣日期" TEXT COLLATE NOCASE,
  "收衣时间" TEXT COLLATE NOCASE,
  "收衣经手人" TEXT COLLATE NOCASE,
  "付款情况" TEXT COLLATE NOCASE,
  "取衣日期" TEXT COLLATE NOCASE,
  "取衣时间" TEXT COLLATE NOCASE,
  "取衣经手人" TEXT COLLATE NOCASE,
  "存放位置" TEXT COLLATE NOCASE,
  "备注3" TEXT COLLATE NOCASE,
  "转出打印" TEXT COLLATE NOCASE,
  "转出打印序号" INTEGER,
  "撤单说明" TEXT COLLATE NOCASE
);
CREATE INDEX "ix_收衣明细_id" ON "收衣明细"("id");
CREATE INDEX "ix_收衣明细_收衣单号" ON "收衣明细"("收衣单号");
-- Also serves the day's largest serial, found with "like 'yymmdd%'": the column is case-blind.
CREATE INDEX "ix_收衣明细_流水号" ON "收衣明细"("流水号");
CREATE INDEX "ix_收衣明细_会员卡号" ON "收衣明细"("会员卡号");
CREATE INDEX "ix_收衣明细_付款卡号" ON "收衣明细"("付款卡号");
CREATE INDEX "ix_收衣明细_收衣日期" ON "收衣明细"("收衣日期");
CREATE INDEX "ix_收衣明细_取衣日期" ON "收衣明细"("取衣日期");
CREATE INDEX "ix_收衣明细_衣架" ON "收衣明细"("衣架");
CREATE INDEX "ix_收衣明细_联系电话" ON "收衣明细"("联系电话");
CREATE INDEX "ix_收衣明细_顾客姓名" ON "收衣明细"("顾客姓名");
CREATE INDEX "ix_收衣明细_备注3" ON "收衣明细"("备注3");
-- Few lines stay unpaid: the unpaid lists and arrears find them without reading the rest.
CREATE INDEX "ix_收衣明细_付款情况" ON "收衣明细"("付款情况");
-- The pick lists of the history windows read these instead of every line.
CREATE INDEX "ix_收衣明细_服装类型" ON "收衣明细"("服装类型");
CREATE INDEX "ix_收衣明细_会员类型" ON "收衣明细"("会员类型");
-- The few cancelled lines in intake-date order, for the cancellation history (its statements
-- say 撤单标志 = '是' in their text, which is what lets SQLite use this index).
CREATE INDEX "ix_收衣明细_撤单" ON "收衣明细"("收衣日期") WHERE "撤单标志" = '是';
-- The few uncancelled unpaid lines in intake-date order, for the settlement window, which
-- opens on all of them: its statement says 撤单标志 = '否' and 付款情况 = '未付款' in its text,
-- so SQLite may read only these, already in its order. Where the file holds statistics of its
-- indexes (ANALYZE), which tell that 付款情况 has two values, it otherwise walks every line ever
-- taken in by date. Only statements that say both terms can use it.
CREATE INDEX "ix_收衣明细_欠款" ON "收衣明细"("收衣日期") WHERE "撤单标志" = '否' AND "付款情况" = '未付款';
-- The few lines not yet handed out, in order-number order, for the hand-out window's lists and
-- its quick find (their statements say 取走 = 0 in their text, so SQLite reads only these); it
-- carries what the quick find compares, so only the matching lines are read from the table.
CREATE INDEX "ix_收衣明细_未取" ON "收衣明细"("收衣单号", "会员卡号", "顾客姓名", "联系电话", "衣架", "撤单标志", "备注2") WHERE "取走" = 0;

-- Members -------------------------------------------------------------------------------
CREATE TABLE "会员信息" (
  "rid" INTEGER PRIMARY KEY,
  "地址" TEXT COLLATE NOCASE,
  "会员类型" TEXT COLLATE NOCASE,
  "折扣" REAL DEFAULT 10,
  "商品折扣" REAL DEFAULT 10,
  "会员卡号" TEXT COLLATE NOCASE,
  "密码" TEXT,  -- exact, case included: compared in code
  "会员姓名" TEXT COLLATE NOCASE,
  "身份证号" TEXT COLLATE NOCASE,
  "联系电话" TEXT COLLATE NOCASE,
  "卡内金额" REAL DEFAULT 0,
  "起用日期" TEXT COLLATE NOCASE,
  "介绍人" TEXT COLLATE NOCASE,
  "积分" REAL NOT NULL DEFAULT 0
);
CREATE INDEX "ix_会员信息_会员卡号" ON "会员信息"("会员卡号");
CREATE INDEX "ix_会员信息_联系电话" ON "会员信息"("联系电话");
CREATE INDEX "ix_会员信息_会员姓名" ON "会员信息"("会员姓名");
CREATE INDEX "ix_会员信息_起用日期" ON "会员信息"("起用日期");

CREATE TABLE "会员类型" (
  "rid" INTEGER PRIMARY KEY,
  "会员类型" TEXT COLLATE NOCASE,
  "折扣" REAL DEFAULT 10,
  "商品折扣" REAL DEFAULT 10
);
CREATE INDEX "ix_会员类型_会员类型" ON "会员类型"("会员类型");

-- Money and points journals ---------------------------------------------------------------
CREATE TABLE "收款记录" (
  "rid" INTEGER PRIMARY KEY,
  "优惠" REAL,
  "卡号" TEXT COLLATE NOCASE,
  "姓名" TEXT COLLATE NOCASE,
  "金额" REAL DEFAULT 0,
  "日期" TEXT COLLATE NOCASE,
  "时间" TEXT COLLATE NOCASE,
  "类别" TEXT COLLATE NOCASE,
  "经手人" TEXT COLLATE NOCASE
);
CREATE INDEX "ix_收款记录_日期" ON "收款记录"("日期");
CREATE INDEX "ix_收款记录_经手人" ON "收款记录"("经手人");

CREATE TABLE "充值记录" (
  "rid" INTEGER PRIMARY KEY,
  "新卡" INTEGER DEFAULT 0,
  "会员卡号" TEXT COLLATE NOCASE,
  "姓名" TEXT COLLATE NOCASE,
  "日期" TEXT COLLATE NOCASE,
  "充值金额" REAL DEFAULT 0,
  "经手人" TEXT COLLATE NOCASE,
  "业务员" TEXT COLLATE NOCASE,
  "实收金额" REAL DEFAULT 0,
  "时间" TEXT COLLATE NOCASE,
  "备注" TEXT COLLATE NOCASE
);
CREATE INDEX "ix_充值记录_日期" ON "充值记录"("日期");
CREATE INDEX "ix_充值记录_会员卡号" ON "充值记录"("会员卡号");
CREATE INDEX "ix_充值记录_业务员" ON "充值记录"("业务员");

CREATE TABLE "流水记录" (
  "rid" INTEGER PRIMARY KEY,
  "会员卡号" TEXT COLLATE NOCASE,
  "会员姓名" TEXT COLLATE NOCASE,
  "增减积分" REAL DEFAULT 0,
  "增减原因" TEXT COLLATE NOCASE,
  "备注" TEXT COLLATE NOCASE,
  "日期" TEXT COLLATE NOCASE,
  "时间" TEXT COLLATE NOCASE,
  "经手人" TEXT COLLATE NOCASE
);
CREATE INDEX "ix_流水记录_日期" ON "流水记录"("日期");
CREATE INDEX "ix_流水记录_会员卡号" ON "流水记录"("会员卡号");

CREATE TABLE "会员刷卡记录" (
  "rid" INTEGER PRIMARY KEY,
  "说明" TEXT COLLATE NOCASE,
  "收衣单号" TEXT COLLATE NOCASE,
  "会员卡号" TEXT COLLATE NOCASE,
  "会员姓名" TEXT COLLATE NOCASE,
  "总金额" REAL DEFAULT 0,
  "收衣日期" TEXT COLLATE NOCASE,
  "收衣时间" TEXT COLLATE NOCASE,
  "收衣经手人" TEXT COLLATE NOCASE
);
CREATE INDEX "ix_会员刷卡记录_收衣日期" ON "会员刷卡记录"("收衣日期");
CREATE INDEX "ix_会员刷卡记录_会员卡号" ON "会员刷卡记录"("会员卡号");

CREATE TABLE "挂失记录" (
  "rid" INTEGER PRIMARY KEY,
  "旧卡号" TEXT COLLATE NOCASE,
  "新卡号" TEXT COLLATE NOCASE,
  "会员姓名" TEXT COLLATE NOCASE,
  "原有金额" REAL DEFAULT 0,
  "日期" TEXT COLLATE NOCASE,
  "时间" TEXT COLLATE NOCASE,
  "经手人" TEXT COLLATE NOCASE
);
CREATE INDEX "ix_挂失记录_旧卡号" ON "挂失记录"("旧卡号");
CREATE INDEX "ix_挂失记录_新卡号" ON "挂失记录"("新卡号");
CREATE INDEX "ix_挂失记录_日期" ON "挂失记录"("日期");

-- Operators: permission flags are the columns "1" to "40" ----------------------------------
CREATE TABLE "操作员" (
  "rid" INTEGER PRIMARY KEY,
  "操作员" TEXT COLLATE NOCASE,
  "姓名" TEXT COLLATE NOCASE,
  "密码" TEXT,  -- exact, case included: compared in code
  "1" INTEGER DEFAULT 0, "2" INTEGER DEFAULT 0, "3" INTEGER DEFAULT 0, "4" INTEGER DEFAULT 0,
  "5" INTEGER DEFAULT 0, "6" INTEGER DEFAULT 0, "7" INTEGER DEFAULT 0, "8" INTEGER DEFAULT 0,
  "9" INTEGER DEFAULT 0, "10" INTEGER DEFAULT 0, "11" INTEGER DEFAULT 0, "12" INTEGER DEFAULT 0,
  "13" INTEGER DEFAULT 0, "14" INTEGER DEFAULT 0, "15" INTEGER DEFAULT 0, "16" INTEGER DEFAULT 0,
  "17" INTEGER DEFAULT 0, "18" INTEGER DEFAULT 0, "19" INTEGER DEFAULT 0, "20" INTEGER DEFAULT 0,
  "21" INTEGER DEFAULT 0, "22" INTEGER DEFAULT 0, "23" INTEGER DEFAULT 0, "24" INTEGER DEFAULT 0,
  "25" INTEGER DEFAULT 0, "26" INTEGER DEFAULT 0, "27" INTEGER DEFAULT 0, "28" INTEGER DEFAULT 0,
  "29" INTEGER DEFAULT 0, "30" INTEGER DEFAULT 0, "31" INTEGER DEFAULT 0, "32" INTEGER DEFAULT 0,
  "33" INTEGER DEFAULT 0, "34" INTEGER DEFAULT 0, "35" INTEGER DEFAULT 0, "36" INTEGER DEFAULT 0,
  "37" INTEGER DEFAULT 0, "38" INTEGER DEFAULT 0, "39" INTEGER DEFAULT 0, "40" INTEGER DEFAULT 0
);
-- One row per operator code: "ab" is the operator "AB".
CREATE UNIQUE INDEX "ix_操作员_操作员" ON "操作员"("操作员");

-- Price list and pick lists ----------------------------------------------------------------
CREATE TABLE "服装类型" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "储值消费技师提成" REAL DEFAULT 0,
  "储值消费助理提成" REAL DEFAULT 0,
  "计次消费技师提成" REAL DEFAULT 0,
  "计次消费助理提成" REAL DEFAULT 0,
  "支持计次" TEXT COLLATE NOCASE,
  "折算次数" REAL DEFAULT 1,
  "类型拼音" TEXT COLLATE NOCASE,
  "项目拼音" TEXT COLLATE NOCASE,
  "编号" TEXT COLLATE NOCASE,
  "服务项目" TEXT COLLATE NOCASE,
  "服装类型" TEXT COLLATE NOCASE,
  "价格" REAL DEFAULT 0,
  "享受折扣" INTEGER DEFAULT 0
);
CREATE INDEX "ix_服装类型_编号" ON "服装类型"("编号");
CREATE INDEX "ix_服装类型_服装类型" ON "服装类型"("服装类型");
CREATE INDEX "ix_服装类型_类型拼音" ON "服装类型"("类型拼音");
CREATE INDEX "ix_服装类型_服务项目" ON "服装类型"("服务项目");

CREATE TABLE "服务项目" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "服务项目" TEXT COLLATE NOCASE, "项目拼音" TEXT COLLATE NOCASE);
CREATE INDEX "ix_服务项目_服务项目" ON "服务项目"("服务项目");
CREATE TABLE "服装颜色" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "服装颜色" TEXT COLLATE NOCASE, "拼音" TEXT COLLATE NOCASE);
CREATE TABLE "品牌" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "品牌" TEXT COLLATE NOCASE, "拼音" TEXT COLLATE NOCASE);
CREATE TABLE "瑕疵" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "瑕疵" TEXT COLLATE NOCASE, "拼音" TEXT COLLATE NOCASE);
CREATE TABLE "附件" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "附件" TEXT COLLATE NOCASE, "拼音" TEXT COLLATE NOCASE);

CREATE TABLE "鞋牌" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "鞋牌" TEXT COLLATE NOCASE,
  "状态1" INTEGER DEFAULT 0,
  "状态2" INTEGER DEFAULT 0
);
CREATE INDEX "ix_鞋牌_鞋牌" ON "鞋牌"("鞋牌");

-- Goods and materials ------------------------------------------------------------------------
CREATE TABLE "商品管理" (
  "rid" INTEGER PRIMARY KEY,
  "商品编号" TEXT COLLATE NOCASE,
  "商品名称" TEXT COLLATE NOCASE,
  "单位" TEXT COLLATE NOCASE,
  "进价" REAL DEFAULT 0,
  "售价" REAL DEFAULT 0,
  "数量" REAL DEFAULT 0,
  "备注1" TEXT COLLATE NOCASE
);
CREATE INDEX "ix_商品管理_商品编号" ON "商品管理"("商品编号");

CREATE TABLE "商品入库记录" (
  "rid" INTEGER PRIMARY KEY,
  "商品编号" TEXT COLLATE NOCASE,
  "总进价" REAL DEFAULT 0,
  "总售价" REAL DEFAULT 0,
  "商品名称" TEXT COLLATE NOCASE,
  "单位" TEXT COLLATE NOCASE,
  "进价" REAL DEFAULT 0,
  "售价" REAL DEFAULT 0,
  "数量" REAL DEFAULT 0,
  "日期" TEXT COLLATE NOCASE,
  "经手人" TEXT COLLATE NOCASE,
  "备注" TEXT COLLATE NOCASE
);
CREATE INDEX "ix_商品入库记录_日期" ON "商品入库记录"("日期");
CREATE INDEX "ix_商品入库记录_商品编号" ON "商品入库记录"("商品编号");
CREATE INDEX "ix_商品入库记录_商品名称" ON "商品入库记录"("商品名称");

CREATE TABLE "商品销售记录" (
  "rid" INTEGER PRIMARY KEY,
  "备注3" TEXT COLLATE NOCASE,
  "备注2" TEXT COLLATE NOCASE,
  "备注1" REAL DEFAULT 0,
  "商品编号" TEXT COLLATE NOCASE,
  "时间" TEXT COLLATE NOCASE,
  "付款方式" TEXT COLLATE NOCASE,
  "折扣" REAL DEFAULT 10,
  "折后金额" REAL DEFAULT 0,
  "业务员" TEXT COLLATE NOCASE,
  "编号" TEXT COLLATE NOCASE,
  "会员卡号" TEXT COLLATE NOCASE,
  "会员姓名" TEXT COLLATE NOCASE,
  "总进价" REAL DEFAULT 0,
  "总售价" REAL DEFAULT 0,
  "商品名称" TEXT COLLATE NOCASE,
  "单位" TEXT COLLATE NOCASE,
  "进价" REAL DEFAULT 0,
  "售价" REAL DEFAULT 0,
  "数量" REAL DEFAULT 0,
  "日期" TEXT COLLATE NOCASE,
  "经手人" TEXT COLLATE NOCASE
);
CREATE INDEX "ix_商品销售记录_日期" ON "商品销售记录"("日期");
CREATE INDEX "ix_商品销售记录_编号" ON "商品销售记录"("编号");
CREATE INDEX "ix_商品销售记录_会员卡号" ON "商品销售记录"("会员卡号");
CREATE INDEX "ix_商品销售记录_商品编号" ON "商品销售记录"("商品编号");
CREATE INDEX "ix_商品销售记录_商品名称" ON "商品销售记录"("商品名称");

CREATE TABLE "用料管理" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "用料名称" TEXT COLLATE NOCASE,
  "单位" TEXT COLLATE NOCASE,
  "进价" REAL DEFAULT 0,
  "数量" REAL DEFAULT 0,
  "备注1" TEXT COLLATE NOCASE
);
CREATE INDEX "ix_用料管理_名称" ON "用料管理"("用料名称", "单位");

CREATE TABLE "用料入库记录" (
  "rid" INTEGER PRIMARY KEY,
  "总进价" REAL DEFAULT 0,
  "用料名称" TEXT COLLATE NOCASE,
  "单位" TEXT COLLATE NOCASE,
  "进价" REAL DEFAULT 0,
  "数量" REAL DEFAULT 0,
  "日期" TEXT COLLATE NOCASE,
  "经手人" TEXT COLLATE NOCASE,
  "备注" TEXT COLLATE NOCASE
);
CREATE INDEX "ix_用料入库记录_日期" ON "用料入库记录"("日期");
CREATE INDEX "ix_用料入库记录_用料名称" ON "用料入库记录"("用料名称");

CREATE TABLE "用料支出记录" (
  "rid" INTEGER PRIMARY KEY,
  "备注3" TEXT COLLATE NOCASE,
  "备注2" TEXT COLLATE NOCASE,
  "备注1" TEXT COLLATE NOCASE,
  "时间" TEXT COLLATE NOCASE,
  "编号" TEXT COLLATE NOCASE,
  "总进价" REAL DEFAULT 0,
  "用料名称" TEXT COLLATE NOCASE,
  "单位" TEXT COLLATE NOCASE,
  "进价" REAL DEFAULT 0,
  "数量" REAL DEFAULT 0,
  "日期" TEXT COLLATE NOCASE,
  "经手人" TEXT COLLATE NOCASE,
  "备注" TEXT COLLATE NOCASE
);
CREATE INDEX "ix_用料支出记录_日期" ON "用料支出记录"("日期");
CREATE INDEX "ix_用料支出记录_编号" ON "用料支出记录"("编号");
CREATE INDEX "ix_用料支出记录_用料名称" ON "用料支出记录"("用料名称");

-- Daily income and expense, staff ---------------------------------------------------------
CREATE TABLE "日常支出记录" (
  "rid" INTEGER PRIMARY KEY,
  "支出金额" REAL DEFAULT 0,
  "提款人" TEXT COLLATE NOCASE,
  "经手人" TEXT COLLATE NOCASE,
  "支出说明" TEXT COLLATE NOCASE,
  "日期" TEXT COLLATE NOCASE,
  "时间" TEXT COLLATE NOCASE
);
CREATE INDEX "ix_日常支出记录_日期" ON "日常支出记录"("日期");

CREATE TABLE "业务员" ("rid" INTEGER PRIMARY KEY, "业务员" TEXT COLLATE NOCASE);
CREATE INDEX "ix_业务员_业务员" ON "业务员"("业务员");

CREATE TABLE "技师助理" (
  "rid" INTEGER PRIMARY KEY,
  "姓名" TEXT COLLATE NOCASE,
  "储值消费提成百分比" REAL DEFAULT 0,
  "计次消费提成百分比" REAL DEFAULT 0,
  "类别" TEXT COLLATE NOCASE
);
CREATE INDEX "ix_技师助理_类别" ON "技师助理"("类别", "姓名");

-- One-row settings tables: the row always exists and is updated in place ------------------
CREATE TABLE "小票" ("rid" INTEGER PRIMARY KEY, "店铺" TEXT COLLATE NOCASE, "票尾" TEXT COLLATE NOCASE);
CREATE TABLE "允许欠款" ("rid" INTEGER PRIMARY KEY, "允许欠款" TEXT COLLATE NOCASE);
CREATE TABLE "短信设置" (
  "rid" INTEGER PRIMARY KEY,
  "用户帐户" TEXT COLLATE NOCASE,
  "用户密码" TEXT COLLATE NOCASE,
  "签名" TEXT COLLATE NOCASE,
  "服务电话" TEXT COLLATE NOCASE,
  "服务微信" TEXT COLLATE NOCASE,
  "消费发" INTEGER DEFAULT 0,
  "散客消费发" INTEGER DEFAULT 0,
  "充值发" INTEGER DEFAULT 0,
  "充值短信" TEXT COLLATE NOCASE,
  "消费短信" TEXT COLLATE NOCASE,
  "生日发" INTEGER DEFAULT 0,
  "生日短信" TEXT COLLATE NOCASE,
  "欠费发" INTEGER DEFAULT 0,
  "欠费短信" TEXT COLLATE NOCASE,
  "备发1" INTEGER DEFAULT 0, "备发2" INTEGER DEFAULT 0, "备发3" INTEGER DEFAULT 0,
  "备发4" INTEGER DEFAULT 0, "备发5" INTEGER DEFAULT 0,
  "短信1" TEXT COLLATE NOCASE, "短信2" TEXT COLLATE NOCASE, "短信3" TEXT COLLATE NOCASE, "短信4" TEXT COLLATE NOCASE, "短信5" TEXT COLLATE NOCASE
);
CREATE TABLE "会员参数" (
  "rid" INTEGER PRIMARY KEY,
  "积分比例" REAL,
  "计次积分比例" REAL,
  "贡献积分" REAL,
  "方式" REAL
);

-- Delivered rows ------------------------------------------------------------------------------
INSERT INTO "小票" ("店铺", "票尾") VALUES ('美容美发店', '谢谢惠顾！');
INSERT INTO "允许欠款" ("允许欠款") VALUES ('是');
INSERT INTO "短信设置" ("用户帐户", "用户密码", "签名", "服务电话", "服务微信",
  "消费发", "散客消费发", "充值发", "充值短信", "消费短信", "生日发", "生日短信", "欠费发", "欠费短信",
  "备发1", "备发2", "备发3", "备发4", "备发5", "短信1", "短信2", "短信3", "短信4", "短信5")
  VALUES ('账户', '0', '您的签名', NULL, NULL, 0, 0, 0, '无', '无', 0, '无', 0, '无',
  0, 0, 0, 0, 0, '无', '无', '无', '无', '无');
INSERT INTO "会员参数" ("计次积分比例", "积分比例", "贡献积分", "方式") VALUES (1, 1, 10, 1);
INSERT INTO "会员类型" ("会员类型", "折扣", "商品折扣") VALUES ('计次会员', 10, 10);

INSERT INTO "操作员" ("操作员", "姓名", "密码",
  "1","2","3","4","5","6","7","8","9","10","11","12","13","14","15","16","17","18","19","20",
  "21","22","23","24","25","26","27","28","29","30","31","32","33","34","35","36","37","38","39","40")
  VALUES ('0001', '系统管理员', '',
  1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1);

INSERT INTO "服装类型" ("储值消费技师提成", "储值消费助理提成", "计次消费技师提成", "计次消费助理提成",
  "支持计次", "折算次数", "服装类型", "价格", "编号", "享受折扣", "类型拼音") VALUES
  (1, 0.5, 0.8, 0.4, '是', 1, '洗发', 5, '1', 1, 'XF'),
  (5, 4, 4, 3, '是', 1, '剪发', 25, '2', 1, 'JF'),
  (10, 9, 8, 7, '是', 1, '烫发', 50, '3', 1, 'TF'),
  (6, 5, 4, 3, '是', 1, '焗油', 20, '4', 1, 'JY'),
  (20, 15, 16, 12, '是', 1, '皮肤护理', 100, '5', 1, 'PFHL');

INSERT INTO "服务项目" ("服务项目", "项目拼音") VALUES
  ('美发', 'MF'), ('美容', 'MR'), ('护理', 'HL'), ('染发', 'RF'), ('烫发', 'TF'),
  ('美甲', 'MJ'), ('按摩', 'AM'), ('造型', 'ZX');
INSERT INTO "服装颜色" ("服装颜色", "拼音") VALUES
  ('黑色', 'HS'), ('棕色', 'ZS'), ('栗色', 'LS'), ('酒红色', 'JHS'), ('金色', 'JS'),
  ('亚麻色', 'YMS'), ('灰色', 'HS'), ('紫色', 'ZS');
INSERT INTO "品牌" ("品牌", "拼音") VALUES
  ('本店自用', 'BDZY'), ('顾客自带', 'GKZD'), ('进口产品', 'JKCP'), ('国产产品', 'GCCP'), ('专业线', 'ZYX');
INSERT INTO "瑕疵" ("瑕疵", "拼音") VALUES
  ('发质干枯', 'FZGK'), ('发质受损', 'FZSS'), ('头皮敏感', 'TPMG'), ('头屑较多', 'TXJD'),
  ('皮肤敏感', 'PFMG'), ('油性皮肤', 'YXPF'), ('干性皮肤', 'GXPF');
INSERT INTO "附件" ("附件", "拼音") VALUES
  ('毛巾', 'MJ'), ('发夹', 'FJ'), ('发带', 'FD'), ('披肩', 'PJ'), ('眼镜', 'YJ'), ('首饰', 'SS');
