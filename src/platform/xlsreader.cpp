#include "platform/xlsreader.h"

#include <freexl.h>

#include <QFile>
#include <QFileInfo>

#include "core/numbers.h"

namespace yl {

namespace {

// Closes the workbook however the reading ends.
class Workbook {
 public:
  explicit Workbook(const QString& file) { rc_ = freexl_open(QFile::encodeName(file).constData(), &handle_); }
  ~Workbook() {
    if (handle_) freexl_close(handle_);
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;
  int openResult() const { return handle_ ? rc_ : (rc_ == FREEXL_OK ? FREEXL_NULL_HANDLE : rc_); }
  const void* handle() const { return handle_; }

 private:
  const void* handle_ = nullptr;
  int rc_ = FREEXL_OK;
};

QString shownName(const QString& file) {
  return QFileInfo(file).fileName();
}

XlsError notExcel97(const QString& file) {
  return XlsError(QStringLiteral("“%1”不是EXCEL 97-2003格式的表格文件(.xls)，无法导入！"
                                 "请用EXCEL打开该文件，另存为“Excel 97-2003 工作簿(*.xls)”后重新导入。")
                      .arg(shownName(file)));
}

QVariant toVariant(const FreeXL_CellValue& v) {
  switch (v.type) {
    case FREEXL_CELL_INT:
      return static_cast<double>(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return v.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
    default:
      return {};
  }
}

// A cell as the import reads it; a cell that cannot be read counts as empty.
QVariant cellValue(const void* h, unsigned row, unsigned short column) {
  FreeXL_CellValue v;
  if (freexl_get_cell_value(h, row, column, &v) != FREEXL_OK) return {};
  return toVariant(v);
}

QString cellText(const QVariant& v) {
  if (!v.isValid()) return {};
  if (v.typeId() == QMetaType::Double) return numText(v.toDouble());
  return v.toString();
}

}  // namespace

int XlsTable::find(const QString& heading) const {
  const QString h = heading.trimmed();
  for (int i = 0; i < headings.size(); ++i)
    if (headings[i].compare(h, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int XlsTable::column(const QString& heading) const {
  const int i = find(heading);
  if (i < 0)
    throw XlsError(
        QStringLiteral("工作表“%1”中没有“%2”这一列！请按照表格格式文件填写第一行的列标题后重新导入。")
            .arg(name, heading.trimmed()));
  return i;
}

QString XlsTable::cell(int row, const QString& heading) const {
  return cell(row, column(heading));
}

QString XlsTable::cell(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0) return {};
  const QStringList& r = rows[static_cast<size_t>(row)];
  return column < r.size() ? r[column] : QString();
}

XlsTable readXlsSheet(const QString& file, const QString& sheet) {
  if (!QFileInfo(file).isFile())
    throw XlsError(QStringLiteral("找不到EXCEL文件“%1”！请正确选择相关EXCEL文件的路径。").arg(file));
  Workbook book(file);
  if (book.openResult() == FREEXL_INSUFFICIENT_MEMORY)
    throw XlsError(QStringLiteral("EXCEL文件“%1”太大，内存不足，无法读取！").arg(shownName(file)));
  if (book.openResult() != FREEXL_OK) throw notExcel97(file);
  const void* h = book.handle();

  unsigned password = FREEXL_BIFF_PLAIN;
  if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
    throw XlsError(
        QStringLiteral("EXCEL文件“%1”设置了密码保护，无法读取！请取消密码后重新导入。").arg(shownName(file)));

  unsigned count = 0;
  if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) throw notExcel97(file);
  const QString wanted = sheet.trimmed();
  QStringList names;
  int index = -1;
  for (unsigned s = 0; s < count; ++s) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(h, static_cast<unsigned short>(s), &name) != FREEXL_OK)
      throw notExcel97(file);
    names << QString::fromUtf8(name ? name : "");
    if (index < 0 && names.back().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
      index = static_cast<int>(s);
  }
  if (index < 0)
    throw XlsError(QStringLiteral("EXCEL文件“%1”中没有名为“%2”的工作表！表格里的工作表有：%3。")
                       .arg(shownName(file), wanted, names.join(QStringLiteral("、"))));

  XlsTable out;
  out.name = names[index];
  unsigned rows = 0;
  unsigned short columns = 0;
  if (freexl_select_active_worksheet(h, static_cast<unsigned short>(index)) != FREEXL_OK ||
      freexl_worksheet_dimensions(h, &rows, &columns) != FREEXL_OK)
    throw notExcel97(file);
  if (rows == 0) return out;
  for (unsigned short c = 0; c < columns; ++c) out.headings << cellText(cellValue(h, 0, c)).trimmed();
  out.rows.reserve(rows - 1);
  for (unsigned r = 1; r < rows; ++r) {
    QStringList row;
    row.reserve(columns);
    for (unsigned short c = 0; c < columns; ++c) row << cellText(cellValue(h, r, c));
    out.rows.push_back(std::move(row));
  }
  return out;
}

XlsBook readXlsBook(const QString& file) {
  XlsBook out;
  auto fail = [&](int rc) {
    if (out.error == FREEXL_OK) out.error = rc;
    return rc != FREEXL_OK;
  };
  Workbook book(file);
  if (fail(book.openResult())) return out;
  const void* h = book.handle();
  unsigned count = 0;
  fail(freexl_get_info(h, FREEXL_BIFF_VERSION, &out.biffVersion));
  fail(freexl_get_info(h, FREEXL_BIFF_CODEPAGE, &out.codepage));
  fail(freexl_get_info(h, FREEXL_BIFF_STRING_COUNT, &out.strings));
  fail(freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count));
  for (unsigned s = 0; s < count; ++s) {
    XlsBookSheet sheet;
    const char* name = nullptr;
    if (fail(freexl_get_worksheet_name(h, static_cast<unsigned short>(s), &name))) break;
    sheet.name = QString::fromUtf8(name ? name : "");
    if (fail(freexl_select_active_worksheet(h, static_cast<unsigned short>(s)))) break;
    unsigned short cols = 0;
    if (fail(freexl_worksheet_dimensions(h, &sheet.rows, &cols))) break;
    sheet.columns = cols;
    sheet.cells.assign(sheet.rows, std::vector<QVariant>(cols));
    for (unsigned r = 0; r < sheet.rows; ++r)
      for (unsigned short c = 0; c < cols; ++c) {
        FreeXL_CellValue v;
        if (fail(freexl_get_cell_value(h, r, c, &v))) break;
        sheet.cells[r][c] = toVariant(v);
      }
    out.sheets.push_back(std::move(sheet));
  }
  return out;
}

}  // namespace yl
