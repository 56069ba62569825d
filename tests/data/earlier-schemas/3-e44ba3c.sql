-- The shop database: every table, the indexes its lookups and date filters need, and the
-- rows a new shop starts with. Dates are stored "yyyy-MM-dd", times of day "HH:mm:ss",
-- yes/no as 0/1, money in yuan. Tables without a key of their own carry a hidden "rid".

-- Orders and their items --------------------------------------------------------------
CREATE TABLE "收衣单" (
  "rid" INTEGER PRIMARY KEY,
  "收衣单号" INTEGER,
  "收衣经手人" TEXT
);
CREATE INDEX "ix_收衣单_收衣单号" ON "收衣单"("收衣单号");

CREATE TABLE "收衣明细" (
  "rid" INTEGER PRIMARY KEY,
  "技师" TEXT,
  "技师提成" REAL DEFAULT 0,
  "助理" TEXT,
  "助理提成" REAL DEFAULT 0,
  "次数" REAL DEFAULT 0,
  "总次数" REAL DEFAULT 0,
  "会员类型" TEXT,
  "优惠" REAL DEFAULT 0,
  "备注2" TEXT,
  "付款卡号" TEXT,
  "付款姓名" TEXT,
  "备注4" TEXT,
  "备注5" TEXT,
  "备注1" TEXT,
  "照片" TEXT,
  "撤单标志" TEXT,
  "打印序号" INTEGER,
  "打印" TEXT,
  "流水号" TEXT,
  "总折前价格" REAL DEFAULT 0,
  "顾客类型" TEXT,
  "折前价格" REAL DEFAULT 0,
  "折扣" REAL DEFAULT 10,
  "数量" REAL DEFAULT 0,
  "总价格" REAL DEFAULT 0,
  "附件" TEXT,
  "id" INTEGER,
  "业务员" TEXT,
  "取走" INTEGER DEFAULT 0,
  "预计取衣时间" TEXT,
  "衣架" TEXT,
  "收衣单号" INTEGER,
  "会员卡号" TEXT,
  "顾客姓名" TEXT,
  "联系电话" TEXT,
  "服装类型" TEXT,
  "品牌" TEXT,
  "服装颜色" TEXT,
  "服务项目" TEXT,
  "价格" REAL DEFAULT 0,
  "备注" TEXT,
  "收衣日期" TEXT,
  "收衣时间" TEXT,
  "收衣经手人" TEXT,
  "付款情况" TEXT,
  "取衣日期" TEXT,
  "取衣时间" TEXT,
  "取衣经手人" TEXT,
  "存放位置" TEXT,
  "备注3" TEXT,
  "转出打印" TEXT,
  "转出打印序号" INTEGER,
  "撤单说明" TEXT
);
CREATE INDEX "ix_收衣明细_id" ON "收衣明细"("id");
CREATE INDEX "ix_收衣明细_收衣单号" ON "收衣明细"("收衣单号");
CREATE INDEX "ix_收衣明细_流水号" ON "收衣明细"("流水号");
-- The day's largest serial is found with "like 'yymmdd%'", which only a case-blind index serves.
CREATE INDEX "ix_收衣明细_流水号_日" ON "收衣明细"("流水号" COLLATE NOCASE);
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

-- Members -------------------------------------------------------------------------------
CREATE TABLE "会员信息" (
  "rid" INTEGER PRIMARY KEY,
  "地址" TEXT,
  "会员类型" TEXT,
  "折扣" REAL DEFAULT 10,
  "商品折扣" REAL DEFAULT 10,
  "会员卡号" TEXT,
  "密码" TEXT,
  "会员姓名" TEXT,
  "身份证号" TEXT,
  "联系电话" TEXT,
  "卡内金额" REAL DEFAULT 0,
  "起用日期" TEXT,
  "介绍人" TEXT,
  "积分" REAL NOT NULL DEFAULT 0
);
CREATE INDEX "ix_会员信息_会员卡号" ON "会员信息"("会员卡号");
CREATE INDEX "ix_会员信息_联系电话" ON "会员信息"("联系电话");
CREATE INDEX "ix_会员信息_会员姓名" ON "会员信息"("会员姓名");
CREATE INDEX "ix_会员信息_起用日期" ON "会员信息"("起用日期");

CREATE TABLE "会员类型" (
  "rid" INTEGER PRIMARY KEY,
  "会员类型" TEXT,
  "折扣" REAL DEFAULT 10,
  "商品折扣" REAL DEFAULT 10
);
CREATE INDEX "ix_会员类型_会员类型" ON "会员类型"("会员类型");

-- Money and points journals ---------------------------------------------------------------
CREATE TABLE "收款记录" (
  "rid" INTEGER PRIMARY KEY,
  "优惠" REAL,
  "卡号" TEXT,
  "姓名" TEXT,
  "金额" REAL DEFAULT 0,
  "日期" TEXT,
  "时间" TEXT,
  "类别" TEXT,
  "经手人" TEXT
);
CREATE INDEX "ix_收款记录_日期" ON "收款记录"("日期");
CREATE INDEX "ix_收款记录_经手人" ON "收款记录"("经手人");

CREATE TABLE "充值记录" (
  "rid" INTEGER PRIMARY KEY,
  "新卡" INTEGER DEFAULT 0,
  "会员卡号" TEXT,
  "姓名" TEXT,
  "日期" TEXT,
  "充值金额" REAL DEFAULT 0,
  "经手人" TEXT,
  "业务员" TEXT,
  "实收金额" REAL DEFAULT 0,
  "时间" TEXT,
  "备注" TEXT
);
CREATE INDEX "ix_充值记录_日期" ON "充值记录"("日期");
CREATE INDEX "ix_充值记录_会员卡号" ON "充值记录"("会员卡号");
CREATE INDEX "ix_充值记录_业务员" ON "充值记录"("业务员");

CREATE TABLE "流水记录" (
  "rid" INTEGER PRIMARY KEY,
  "会员卡号" TEXT,
  "会员姓名" TEXT,
  "增减积分" REAL DEFAULT 0,
  "增减原因" TEXT,
  "备注" TEXT,
  "日期" TEXT,
  "时间" TEXT,
  "经手人" TEXT
);
CREATE INDEX "ix_流水记录_日期" ON "流水记录"("日期");
CREATE INDEX "ix_流水记录_会员卡号" ON "流水记录"("会员卡号");

CREATE TABLE "会员刷卡记录" (
  "rid" INTEGER PRIMARY KEY,
  "说明" TEXT,
  "收衣单号" TEXT,
  "会员卡号" TEXT,
  "会员姓名" TEXT,
  "总金额" REAL DEFAULT 0,
  "收衣日期" TEXT,
  "收衣时间" TEXT,
  "收衣经手人" TEXT
);
CREATE INDEX "ix_会员刷卡记录_收衣日期" ON "会员刷卡记录"("收衣日期");
CREATE INDEX "ix_会员刷卡记录_会员卡号" ON "会员刷卡记录"("会员卡号");

CREATE TABLE "挂失记录" (
  "rid" INTEGER PRIMARY KEY,
  "旧卡号" TEXT,
  "新卡号" TEXT,
  "会员姓名" TEXT,
  "原有金额" REAL DEFAULT 0,
  "日期" TEXT,
  "时间" TEXT,
  "经手人" TEXT
);
CREATE INDEX "ix_挂失记录_旧卡号" ON "挂失记录"("旧卡号");
CREATE INDEX "ix_挂失记录_新卡号" ON "挂失记录"("新卡号");
CREATE INDEX "ix_挂失记录_日期" ON "挂失记录"("日期");

-- Operators: permission flags are the columns "1" to "40" ----------------------------------
CREATE TABLE "操作员" (
  "rid" INTEGER PRIMARY KEY,
  "操作员" TEXT,
  "姓名" TEXT,
  "密码" TEXT,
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
CREATE INDEX "ix_操作员_操作员" ON "操作员"("操作员");

-- Price list and pick lists ----------------------------------------------------------------
CREATE TABLE "服装类型" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "储值消费技师提成" REAL DEFAULT 0,
  "储值消费助理提成" REAL DEFAULT 0,
  "计次消费技师提成" REAL DEFAULT 0,
  "计次消费助理提成" REAL DEFAULT 0,
  "支持计次" TEXT,
  "折算次数" REAL DEFAULT 1,
  "类型拼音" TEXT,
  "项目拼音" TEXT,
  "编号" TEXT,
  "服务项目" TEXT,
  "服装类型" TEXT,
  "价格" REAL DEFAULT 0,
  "享受折扣" INTEGER DEFAULT 0
);
CREATE INDEX "ix_服装类型_编号" ON "服装类型"("编号");
CREATE INDEX "ix_服装类型_服装类型" ON "服装类型"("服装类型");
CREATE INDEX "ix_服装类型_类型拼音" ON "服装类型"("类型拼音");
CREATE INDEX "ix_服装类型_服务项目" ON "服装类型"("服务项目");

CREATE TABLE "服务项目" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "服务项目" TEXT, "项目拼音" TEXT);
CREATE INDEX "ix_服务项目_服务项目" ON "服务项目"("服务项目");
CREATE TABLE "服装颜色" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "服装颜色" TEXT, "拼音" TEXT);
CREATE TABLE "品牌" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "品牌" TEXT, "拼音" TEXT);
CREATE TABLE "瑕疵" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "瑕疵" TEXT, "拼音" TEXT);
CREATE TABLE "附件" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "附件" TEXT, "拼音" TEXT);

CREATE TABLE "鞋牌" (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "鞋牌" TEXT,
  "状态1" INTEGER DEFAULT 0,
  "状态2" INTEGER DEFAULT 0
);
CREATE INDEX "ix_鞋牌_鞋牌" ON "鞋牌"("鞋牌");

-- Goods and materials ------------------------------------------------------------------------
CREATE TABLE "商品管理" (
  "rid" INTEGER PRIMARY KEY,
  "商品编号" TEXT,
  "商品名称" TEXT,
  "单位" TEXT,
  "进价" REAL DEFAULT 0,
  "售价" REAL DEFAULT 0,
  "数量" REAL DEFAULT 0,
  "备注1" TEXT
);
CREATE INDEX "ix_商品管理_商品编号" ON "商品管理"("商品编号");

CREATE TABLE "商品入库记录" (
  "rid" INTEGER PRIMARY KEY,
  "商品编号" TEXT,
  "总进价" REAL DEFAULT 0,
  "总售价" REAL DEFAULT 0,
  "商品名称" TEXT,
  "单位" TEXT,
  "进价" REAL DEFAULT 0,
  "售价" REAL DEFAULT 0,
  "数量" REAL DEFAULT 0,
  "日期" TEXT,
  "经手人" TEXT,
  "备注" TEXT
);
CREATE INDEX "ix_商品入库记录_日期" ON "商品入库记录"("日期");
CREATE INDEX "ix_商品入库记录_商品编号" ON "商品入库记录"("商品编号");
CREATE INDEX "ix_商品入库记录_商品名称" ON "商品入库记录"("商品名称");

CREATE TABLE "商品销售记录" (
  "rid" INTEGER PRIMARY KEY,
  "备注3" TEXT,
  "备注2" TEXT,
  "备注1" REAL DEFAULT 0,
  "商品编号" TEXT,
  "时间" TEXT,
  "付款方式" TEXT,
  "折扣" REAL DEFAULT 10,
  "折后金额" REAL DEFAULT 0,
  "业务员" TEXT,
  "编号" TEXT,
  "会员卡号" TEXT,
  "会员姓名" TEXT,
  "总进价" REAL DEFAULT 0,
  "总售价" REAL DEFAULT 0,
  "商品名称" TEXT,
  "单位" TEXT,
  "进价" REAL DEFAULT 0,
  "售价" REAL DEFAULT 0,
  "数量" REAL DEFAULT 0,
  "日期" TEXT,
  "经手人" TEXT
);
CREATE INDEX "ix_商品销售记录_日期" ON "商品销售记录"("日期");
CREATE INDEX "ix_商品销售记录_编号" ON "商品销售记录"("编号");
CREATE INDEX "ix_商品销售记录_会员卡号" ON "商品销售记录"("会员卡号");
CREATE INDEX "ix_商品销售记录_商品编号" ON "商品销售记录"("商品编号");
CREATE INDEX "ix_商品销售记录_商品名称" ON "商品销售记录"("商品名称");

CREATE TABLE "用料管理" (
  "编号" INTEGER PRIMARY KEY AUTOINCREMENT,
  "用料名称" TEXT,
  "单位" TEXT,
  "进价" REAL DEFAULT 0,
  "数量" REAL DEFAULT 0,
  "备注1" TEXT
);
CREATE INDEX "ix_用料管理_名称" ON "用料管理"("用料名称", "单位");

CREATE TABLE "用料入库记录" (
  "rid" INTEGER PRIMARY KEY,
  "总进价" REAL DEFAULT 0,
  "用料名称" TEXT,
  "单位" TEXT,
  "进价" REAL DEFAULT 0,
  "数量" REAL DEFAULT 0,
  "日期" TEXT,
  "经手人" TEXT,
  "备注" TEXT
);
CREATE INDEX "ix_用料入库记录_日期" ON "用料入库记录"("日期");
CREATE INDEX "ix_用料入库记录_用料名称" ON "用料入库记录"("用料名称");

CREATE TABLE "用料支出记录" (
  "rid" INTEGER PRIMARY KEY,
  "备注3" TEXT,
  "备注2" TEXT,
  "备注1" TEXT,
  "时间" TEXT,
  "编号" TEXT,
  "总进价" REAL DEFAULT 0,
  "用料名称" TEXT,
  "单位" TEXT,
  "进价" REAL DEFAULT 0,
  "数量" REAL DEFAULT 0,
  "日期" TEXT,
  "经手人" TEXT,
  "备注" TEXT
);
CREATE INDEX "ix_用料支出记录_日期" ON "用料支出记录"("日期");
CREATE INDEX "ix_用料支出记录_编号" ON "用料支出记录"("编号");
CREATE INDEX "ix_用料支出记录_用料名称" ON "用料支出记录"("用料名称");

-- Daily income and expense, staff ---------------------------------------------------------
CREATE TABLE "日常支出记录" (
  "rid" INTEGER PRIMARY KEY,
  "支出金额" REAL DEFAULT 0,
  "提款人" TEXT,
  "经手人" TEXT,
  "支出说明" TEXT,
  "日期" TEXT,
  "时间" TEXT
);
CREATE INDEX "ix_日常支出记录_日期" ON "日常支出记录"("日期");

CREATE TABLE "业务员" ("rid" INTEGER PRIMARY KEY, "业务员" TEXT);
CREATE INDEX "ix_业务员_业务员" ON "业务员"("业务员");

CREATE TABLE "技师助理" (
  "rid" INTEGER PRIMARY KEY,
  "姓名" TEXT,
  "储值消费提成百分比" REAL DEFAULT 0,
  "计次消费提成百分比" REAL DEFAULT 0,
  "类别" TEXT
);
CREATE INDEX "ix_技师助理_类别" ON "技师助理"("类别", "姓名");

-- One-row settings tables: the row always exists and is updated in place ------------------
CREATE TABLE "小票" ("rid" INTEGER PRIMARY KEY, "店铺" TEXT, "票尾" TEXT);
CREATE TABLE "允许欠款" ("rid" INTEGER PRIMARY KEY, "允许欠款" TEXT);
CREATE TABLE "短信设置" (
  "rid" INTEGER PRIMARY KEY,
  "用户帐户" TEXT,
  "用户密码" TEXT,
  "签名" TEXT,
  "服务电话" TEXT,
  "服务微信" TEXT,
  "消费发" INTEGER DEFAULT 0,
  "散客消费发" INTEGER DEFAULT 0,
  "充值发" INTEGER DEFAULT 0,
  "充值短信" TEXT,
  "消费短信" TEXT,
  "生日发" INTEGER DEFAULT 0,
  "生日短信" TEXT,
  "欠费发" INTEGER DEFAULT 0,
  "欠费短信" TEXT,
  "备发1" INTEGER DEFAULT 0, "备发2" INTEGER DEFAULT 0, "备发3" INTEGER DEFAULT 0,
  "备发4" INTEGER DEFAULT 0, "备发5" INTEGER DEFAULT 0,
  "短信1" TEXT, "短信2" TEXT, "短信3" TEXT, "短信4" TEXT, "短信5" TEXT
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
  ('本店自用', 'BDZY'), ('施华蔻', 'SHK'), ('欧莱雅', 'OLY'), ('威娜', 'WN'), ('资生堂', 'ZST');
INSERT INTO "瑕疵" ("瑕疵", "拼音") VALUES
  ('发质干枯', 'FZGK'), ('发质受损', 'FZSS'), ('头皮敏感', 'TPMG'), ('头屑较多', 'TXJD'),
  ('皮肤敏感', 'PFMG'), ('油性皮肤', 'YXPF'), ('干性皮肤', 'GXPF');
INSERT INTO "附件" ("附件", "拼音") VALUES
  ('毛巾', 'MJ'), ('发夹', 'FJ'), ('发带', 'FD'), ('披肩', 'PJ'), ('眼镜', 'YJ'), ('首饰', 'SS');
