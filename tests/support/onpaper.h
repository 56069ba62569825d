#pragma once
// What every print must hold on paper, checked with the report engine's own metrics: each
// placed text inside its box and the paper, no two texts side by side closer than a space,
// every text printed as filled (its lines joined give it back), every figure on one line and
// each of `figures` printed whole on some line; with `legible`, no text under 5.5 pt. The
// receipt footer is filled in as PrintSlip fills it when the report has none.
#include <QString>
#include <QStringList>

#include "platform/report.h"

namespace yl::test {

void expectOnPaper(Report report, const QStringList& figures, const QString& what, bool legible = true);

}  // namespace yl::test
