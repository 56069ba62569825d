/*
 * Prints a window's receipt slip as the settings file says. PrintSlip reads the margin, width,
 * copies, ask and preview settings and gets the count from copiesToPrint, which may show the
 * copies dialog. It then picks the template with chooseSlipTemplate and lets the window's builder
 * fill a report, usually started by slipReport. It fills [店铺] and [票尾] from the receipt header
 * where the builder left them unset, and previews or prints once per copy; any failure, thrown or
 * returned, ends it without a message.
 */
#include "shell/printslip.h"

#include <QSpinBox>
#include <algorithm>
#include <climits>

#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/sql.h"
#include "platform/app.h"
#include "platform/report.h"
#include "shell/dayinfenshufrm.h"
#include "shell/shellqueries.h"

namespace yl {

QString SlipTemplate::name() const {
  // Widths map to 1 (120), 2 (76), 3 (58) and 4 (anything else, which is 80 here); the 2 mm set
  // adds 100, so 58 mm with the narrow margin is RMReport103.
  const int n = paperMm == 120 ? 1 : paperMm == 76 ? 2 : paperMm == 58 ? 3 : 4;
  return QStringLiteral("RMReport%1").arg(wideMargin ? n : 100 + n);
}

std::optional<SlipTemplate> chooseSlipTemplate(const QString& width, const QString& margin, bool has80mm) {
  int mm = 0;
  if (width == QLatin1String("120"))
    mm = 120;
  else if (width == QLatin1String("76") || (width == QLatin1String("80") && !has80mm))
    mm = 76;
  else if (width == QLatin1String("58"))
    mm = 58;
  else if (width == QLatin1String("80"))
    mm = 80;
  else
    return std::nullopt;
  return SlipTemplate{mm, margin == QLatin1String("4")};
}

Report slipReport(const SlipTemplate& t, const QString& title) {
  return Report::roll(t.paperMm).setMargins(t.leftMarginMm(), 2, 2, 4).setTitle(title);
}

namespace {

// The copies for this print, or none when nothing is to print.
std::optional<long long> copiesToPrint(App& app, const QString& copies, bool ask) {
  const auto preset = parseInteger(copies);
  if (!preset) return std::nullopt;  // not a whole number
  if (!ask) return preset;
  auto& dlg = app.form<Tdayinfenshu>();
  // The spinner holds an int, so a preset outside the int range is clamped before it is shown.
  dlg.RzSpinner1()->setValue(int(std::clamp<long long>(*preset, INT_MIN, INT_MAX)));
  app.dialogs().exec(dlg);
  const QString answer = dlg.CopiesResult.trimmed();
  // An empty answer counts as 0 copies, so the print loop runs no times; an answer that is not a
  // whole number ends the printing.
  return parseInteger(answer.isEmpty() ? QStringLiteral("0") : answer);
}

}  // namespace

void PrintSlip(App& app, const SlipBuilder& build, const SlipOptions& options) {
  const Settings s = app.settings();
  const QString margin = s.read(keys::LeftMargin);
  const QString width = s.read(keys::Width);
  const QString copies = s.read(keys::Copies);
  const bool ask = options.askCopies && s.read(keys::AskCopies) == QStringLiteral("是");
  const QString preview = s.read(keys::Preview, options.previewDefault);
  try {
    // The header is read before the copies are asked, so a failing query ends the printing before
    // any dialog opens.
    const auto header = rows(app.db(), receiptHeader());
    const auto count = copiesToPrint(app, copies, ask);
    if (!count) return;
    const auto chosen = chooseSlipTemplate(width, margin, options.has80mm);
    if (!chosen) return;
    Report report = build(*chosen);
    if (!header.empty())
      for (const char* field : {"店铺", "票尾"}) {
        const QString name = QString::fromUtf8(field);
        if (!report.hasValue(name)) report.setValue(name, header.front().value(name));
      }
    Printer* printer = app.printer();
    if (!printer) return;
    for (long long i = 0; i < *count; ++i) {
      if (preview == QStringLiteral("是")) {
        if (!printer->preview(report)) return;
      } else if (!printer->print(report, 1)) {
        return;
      }
    }
  } catch (...) {
    // Printing comes after the save: whatever fails here must not disturb the operator.
  }
}

}  // namespace yl
