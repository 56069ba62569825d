#pragma once
// Printing a receipt slip, the same way in every window that prints one: the settings
// file says the paper width, the margin set, the copies, whether to ask for the copies and
// whether to preview; the window only builds its slip for the template chosen.
//
//   PrintSlip(app, [&](const SlipTemplate& t) {
//     Report r = slipReport(t, "收件单");
//     r.band(BandKind::Title, 8).line(0, 8, "欢迎光临[店铺]").center();
//     ...                       // the window's own document on t.paperMm paper
//     return r;
//   }, {.has80mm = true});
//
// [店铺] and [票尾] of the receipt header (table 小票) are filled in by PrintSlip. The
// builder runs once, after the copies are known, and may run the window's own queries (an
// error it throws ends the printing silently). A reprint that previews unless told
// otherwise and never asks for the copies:
//
//   PrintSlip(app, build, {.has80mm = true, .previewDefault = "是", .askCopies = false});
#include <QString>
#include <functional>
#include <optional>

namespace yl {

class App;
class Report;

// One of a window's slip templates: paper width and margin set. The "4" set (RMReport1 to
// RMReport4) keeps 4 mm on the left, the other set (RMReport101 to RMReport104) 2 mm.
struct SlipTemplate {
  int paperMm = 58;  // 120, 76, 58 or 80
  bool wideMargin = true;

  double leftMarginMm() const { return wideMargin ? 4 : 2; }
  QString name() const;  // "RMReport3", "RMReport103", ...
  bool operator==(const SlipTemplate&) const = default;
};

// The template for the settings 宽度 and 左边距, or none for a width that prints nothing.
// A window without 80 mm templates prints 80 mm paper with its 76 mm one.
std::optional<SlipTemplate> chooseSlipTemplate(const QString& width, const QString& margin, bool has80mm);

// A roll report on the template's paper with its margins, ready for the window's bands.
Report slipReport(const SlipTemplate& t, const QString& title);

using SlipBuilder = std::function<Report(const SlipTemplate&)>;

struct SlipOptions {
  bool has80mm = false;                           // the window has RMReport4 and RMReport104
  QString previewDefault = QStringLiteral("否");  // 预览 when the settings file has none
  bool askCopies = true;  // false: the copies are 份数, whatever 打印份数提示 says
};

// Prints the slip after the window's document was saved: asks the copies when 打印份数提示
// is "是", previews once per copy when 预览 is "是", else prints each copy on the default
// printer. Never reports an error: a missing printer, a copies value that is not a whole
// number or a failing query end it silently, and the saved document stays as it is.
void PrintSlip(App& app, const SlipBuilder& build, const SlipOptions& options = {});

}  // namespace yl
