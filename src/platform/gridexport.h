#pragma once
// Export of a data grid to a file the operator picks: text, CSV, HTML, RTF or an Excel
// sheet. Every row goes in, in the order shown, with the shown columns and their titles.
#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/datagrid.h"

class QWidget;

namespace yl {

class Dialogs;

// In the order of the save dialog's filter entries (its 1-based index).
enum class ExportFormat { Text = 1, Csv = 2, Html = 3, Rtf = 4, Excel = 5 };

// The save dialog's filter; the Excel entry is preset.
inline const QString kExportFilter =
    QStringLiteral("文本|*.TXT|CSV|*.CSV|HTML|*.HTM|RTF|*.RTF|EXCEL表格|*.XLS");
inline constexpr int kExportFilterIndex = 5;

// The format of a filter index; anything unknown is the preset Excel sheet.
ExportFormat exportFormatOf(int filterIndex);
QString extensionOf(ExportFormat format);  // "txt", "csv", "htm", "rtf", "xls"

// The chosen name with "." + the extension appended, unless its last three characters already
// are the extension in any letter case ("月报.XLS" stays, "月报" becomes "月报.xls").
QString exportFileName(const QString& chosen, ExportFormat format);

// The file's bytes: text files are UTF-8 with a byte-order mark so spreadsheet programs and
// editors read Chinese; nullopt with `error` when the grid does not fit the format.
std::optional<QByteArray> exportBytes(ExportFormat format, const GridContent& content,
                                      QString* error = nullptr);
// Writes the file in one piece; false with `error` when it could not be written whole.
bool writeExport(const QString& file, ExportFormat format, const GridContent& content,
                 QString* error = nullptr);

// The rows of `grid` as shown, written to `file` under the progress window of long work; the
// gathered cells (a million rows hold millions) are let go a piece at a time between the
// window's paints, so the window keeps painting to the end. False with `error` as writeExport.
bool writeGridExport(const QString& file, ExportFormat format, const DataGrid& grid,
                     QString* error = nullptr);

// Whether the export opens the written file with the desktop's program afterwards.
enum class AfterExport { OpenFile, LeaveClosed };

// The export as the operator runs it: the save dialog (preset name optional), the file in the
// chosen format, the notice "导出数据成功！" that closes itself, then the file opened with
// the desktop's program unless `after` says otherwise. A file that cannot be written is
// reported as an error instead. True when a file was written.
bool ExportGrid(Dialogs& dialogs, QWidget* owner, const DataGrid& grid, const QString& presetName = QString(),
                AfterExport after = AfterExport::OpenFile);

}  // namespace yl
