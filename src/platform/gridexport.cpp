#include "platform/gridexport.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/filewrite.h"
#include "core/longwork.h"
#include "core/numbers.h"
#include "core/values.h"
#include "platform/dialogs.h"
#include "platform/xlswriter.h"

namespace yl {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QString kLineEnd = QStringLiteral("\r\n");

QString cellText(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return QString();
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return numText(v.toDouble());
  return v.toString();
}

// Cell texts for a whole file: a column of prices repeats a few hundred amounts over
// thousands of rows, so each amount is written out once.
class CellTexts {
 public:
  QString operator()(const QVariant& v) {
    switch (v.typeId()) {
      case QMetaType::QString:
        return *static_cast<const QString*>(v.constData());
      case QMetaType::Double: {
        const double d = *static_cast<const double*>(v.constData());
        auto it = numbers_.constFind(d);
        if (it != numbers_.cend()) return *it;
        // A column of amounts that hardly repeat (running balances) would grow the table
        // without end, and each time it doubles it is laid out again at once, with no paint
        // in between: past a bound, amounts are written out each time.
        if (numbers_.size() >= kMostNumbers) return numText(d);
        return *numbers_.insert(d, numText(d));
      }
      default:
        return cellText(v);
    }
  }

 private:
  static constexpr qsizetype kMostNumbers = 1 << 16;
  QHash<double, QString> numbers_;
};

// A file's bytes gathered in pieces of a megabyte and joined once at the end into one array
// of the whole size: a single growing array copies everything gathered so far each time it
// doubles (a tenth of a second past a hundred megabytes, with no tick in between), where
// the join copies a piece at a time and ticks long work between the pieces.
class FileBytes {
 public:
  FileBytes() { piece_.reserve(kPiece); }
  FileBytes& operator+=(const QByteArray& b) {
    if (piece_.size() + b.size() > kPiece && !piece_.isEmpty()) {
      size_ += piece_.size();
      pieces_.push_back(std::move(piece_));
      piece_ = QByteArray();
      piece_.reserve(kPiece);
    }
    piece_ += b;
    return *this;
  }
  QByteArray take() {
    if (pieces_.empty()) return std::exchange(piece_, QByteArray());
    QByteArray out;
    out.reserve(size_ + piece_.size());
    for (QByteArray& p : pieces_) {
      out += p;
      p = QByteArray();
      LongWork::tick();
    }
    out += piece_;
    pieces_.clear();
    piece_ = QByteArray();
    size_ = 0;
    return out;
  }

 private:
  static constexpr qsizetype kPiece = 1 << 20;
  std::vector<QByteArray> pieces_;
  QByteArray piece_;
  qsizetype size_ = 0;  // the bytes in pieces_
};

QByteArray textFile(const GridContent& c) {
  // Tabs separate the columns, so tabs and line breaks inside a value become spaces.
  auto append = [](QString& line, const QString& s) {
    const qsizetype from = line.size();
    line += s;
    for (qsizetype i = from; i < line.size(); ++i) {
      const QChar ch = line.at(i);
      if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
        line[i] = QLatin1Char(' ');
    }
  };
  CellTexts text;
  FileBytes out;
  out += kUtf8Bom;
  QString line;
  for (qsizetype i = 0; i < c.titles.size(); ++i) {
    if (i > 0) line += QLatin1Char('\t');
    append(line, c.titles[i]);
  }
  line += kLineEnd;
  out += line.toUtf8();
  c.forEachRow([&](const std::vector<QVariant>& row) {
    line.clear();
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) line += QLatin1Char('\t');
      append(line, text(row[i]));
    }
    line += kLineEnd;
    out += line.toUtf8();
  });
  return out.take();
}

// Text a spreadsheet would take for a formula when it opens the file: it begins with =, +, -
// or @, or with tabs or carriage returns and then one of them, and is not a number ("-3.5"
// stays a number).
bool readsAsFormula(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() && (s[i] == QLatin1Char('\t') || s[i] == QLatin1Char('\r'))) ++i;
  if (i == s.size()) return false;
  const QChar first = s[i];
  if (first != QLatin1Char('=') && first != QLatin1Char('+') && first != QLatin1Char('-') &&
      first != QLatin1Char('@'))
    return false;
  return !parseNumber(s).has_value();
}

// Text a spreadsheet would turn into a number and lose something of: it reads as a number
// whose shortest form is not the text (a leading "+", leading zeros as in "013800000000",
// more than 15 digits, trailing zeros of decimals, an exponent, blanks around it).
// Read by hand rather than by a pattern: an export of every order line asks this of millions
// of cells, and most texts are no number from their first character on.
bool losesAsNumber(const QString& s) {
  const qsizetype n = s.size();
  // The commonest of them, a whole number of up to 15 digits (a phone, an order or tag
  // number), is judged by its digits alone: its value is exact and reads back as the same
  // digits unless it begins with a zero.
  if (n >= 1 && n <= 15 && std::all_of(s.cbegin(), s.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
      }))
    return n > 1 && s[0] == QLatin1Char('0');
  qsizetype i = 0;
  const auto digitsFrom = [&] {
    qsizetype d = 0;
    for (; i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); ++i) ++d;
    return d;
  };
  while (i < n && s[i].isSpace()) ++i;
  if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
  qsizetype digits = digitsFrom();
  if (i < n && s[i] == QLatin1Char('.')) {
    ++i;
    digits += digitsFrom();
  }
  if (digits == 0) return false;
  if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
    ++i;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
    if (digitsFrom() == 0) return false;
  }
  while (i < n && s[i].isSpace()) ++i;
  if (i != n) return false;
  const double v = s.trimmed().toDouble();
  return !std::isfinite(v) || numText(v) != s;
}

// A field with a comma, quote or line break goes in quotes, its quotes doubled. Text that a
// spreadsheet would run as a formula goes in quotes behind a ' so it opens as the text it is;
// text it would turn into a number is written as the formula ="text", which opens as that text.
void appendCsvField(QString& line, const QString& s) {
  if (losesAsNumber(s)) {
    line += QStringLiteral("\"=\"\"") + s + QStringLiteral("\"\"\"");
    return;
  }
  if (readsAsFormula(s)) {
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    line += QStringLiteral("\"'") + q + QLatin1Char('"');
    return;
  }
  bool quote = false;
  for (const QChar ch : s)
    if (ch == QLatin1Char(',') || ch == QLatin1Char('"') || ch == QLatin1Char('\r') ||
        ch == QLatin1Char('\n')) {
      quote = true;
      break;
    }
  if (!quote) {
    line += s;
    return;
  }
  QString q = s;
  q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  line += QLatin1Char('"') + q + QLatin1Char('"');
}

QByteArray csvFile(const GridContent& c) {
  CellTexts text;
  FileBytes out;
  out += kUtf8Bom;
  QString line;
  for (qsizetype i = 0; i < c.titles.size(); ++i) {
    if (i > 0) line += QLatin1Char(',');
    appendCsvField(line, c.titles[i]);
  }
  line += kLineEnd;
  out += line.toUtf8();
  c.forEachRow([&](const std::vector<QVariant>& row) {
    line.clear();
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) line += QLatin1Char(',');
      // A number is written as its shortest form and opens as that number.
      if (isNumericValue(row[i]))
        line += text(row[i]);
      else
        appendCsvField(line, text(row[i]));
    }
    line += kLineEnd;
    out += line.toUtf8();
  });
  return out.take();
}

QString htmlText(const QString& s) {
  QString e = s.toHtmlEscaped();
  e.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  e.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return e;
}

QString htmlAlign(Qt::Alignment a) {
  if (a & Qt::AlignHCenter) return QStringLiteral(" align=\"center\"");
  if (a & Qt::AlignRight) return QStringLiteral(" align=\"right\"");
  return QString();
}

QByteArray htmlFile(const GridContent& c) {
  QString head = QStringLiteral(
      "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta "
      "charset=\"utf-8\">\r\n<title>导出数据</title>\r\n</head>\r\n"
      "<body>\r\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\r\n<tr>");
  for (size_t i = 0; i < static_cast<size_t>(c.titles.size()); ++i) {
    const int w = i < c.widths.size() ? c.widths[i] : 0;
    head += QStringLiteral("<th") + (w > 0 ? QStringLiteral(" width=\"%1\"").arg(w) : QString()) +
            QLatin1Char('>') + htmlText(c.titles[static_cast<qsizetype>(i)]) + QStringLiteral("</th>");
  }
  head += QStringLiteral("</tr>\r\n");
  FileBytes out;
  out += head.toUtf8();
  QString line;
  c.forEachRow([&](const std::vector<QVariant>& row) {
    line = QStringLiteral("<tr>");
    for (size_t i = 0; i < row.size(); ++i) {
      const Qt::Alignment a = i < c.alignments.size() ? c.alignments[i] : Qt::AlignLeft;
      line += QStringLiteral("<td") + htmlAlign(a) + QLatin1Char('>') + htmlText(cellText(row[i])) +
              QStringLiteral("</td>");
    }
    line += QStringLiteral("</tr>\r\n");
    out += line.toUtf8();
  });
  out += QStringLiteral("</table>\r\n</body>\r\n</html>\r\n").toUtf8();
  return out.take();
}

// RTF is 7-bit: every character beyond ASCII is written as \uN? (N the signed UTF-16 unit).
QByteArray rtfText(const QString& s) {
  QByteArray out;
  for (const QChar ch : s) {
    const ushort u = ch.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == '\n') {
      out += "\\line ";
    } else if (u == '\r') {
      continue;
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u >= 0x20 && u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x20) {
      continue;
    } else {
      out += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
    }
  }
  return out;
}

QByteArray rtfAlign(Qt::Alignment a) {
  if (a & Qt::AlignHCenter) return "\\qc";
  if (a & Qt::AlignRight) return "\\qr";
  return "\\ql";
}

QByteArray rtfFile(const GridContent& c) {
  const auto columns = static_cast<size_t>(c.titles.size());
  // Row definition: cell right edges in twips (15 twips to a pixel on a 96 dpi screen).
  QByteArray rowDef = "\\trowd\\trgaph60\\trleft0";
  int right = 0;
  for (size_t i = 0; i < columns; ++i) {
    const int w = i < c.widths.size() && c.widths[i] > 0 ? c.widths[i] : 64;
    right += w * 15;
    rowDef +=
        "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
        "\\cellx" +
        QByteArray::number(right);
  }
  rowDef += "\r\n";

  FileBytes out;
  out += QByteArrayLiteral(
      "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\r\n\\f0\\fs20\r\n");
  out += rowDef;
  for (size_t i = 0; i < columns; ++i)
    out += "\\pard\\intbl\\qc{\\b " + rtfText(c.titles[static_cast<qsizetype>(i)]) + "}\\cell\r\n";
  out += "\\row\r\n";
  c.forEachRow([&](const std::vector<QVariant>& row) {
    out += rowDef;
    for (size_t i = 0; i < columns; ++i) {
      const Qt::Alignment a = i < c.alignments.size() ? c.alignments[i] : Qt::AlignLeft;
      const QString t = i < row.size() ? cellText(row[i]) : QString();
      out += "\\pard\\intbl" + rtfAlign(a) + "{" + rtfText(t) + "}\\cell\r\n";
    }
    out += "\\row\r\n";
  });
  out += QByteArrayLiteral("\\pard\r\n}\r\n");
  return out.take();
}

// What the progress window says while an export gathers and writes its rows.
const QString kExportingText = QStringLiteral("正在导出数据，请稍候……");

std::optional<QByteArray> excelFile(const GridContent& c, QString* error) {
  XlsSheet sheet;
  sheet.name = QStringLiteral("Sheet1");
  sheet.columnWidths = c.widths;
  sheet.rows.reserve(c.rowCount() + 1);
  std::vector<QVariant> titles;
  for (const QString& t : c.titles) titles.emplace_back(t);
  sheet.rows.push_back(std::move(titles));
  c.forEachRow([&](const std::vector<QVariant>& row) { sheet.rows.push_back(row); });
  return xlsWorkbook({sheet}, error);
}

}  // namespace

ExportFormat exportFormatOf(int filterIndex) {
  if (filterIndex >= 1 && filterIndex <= 5) return static_cast<ExportFormat>(filterIndex);
  return ExportFormat::Excel;
}

QString extensionOf(ExportFormat format) {
  switch (format) {
    case ExportFormat::Text:
      return QStringLiteral("txt");
    case ExportFormat::Csv:
      return QStringLiteral("csv");
    case ExportFormat::Html:
      return QStringLiteral("htm");
    case ExportFormat::Rtf:
      return QStringLiteral("rtf");
    case ExportFormat::Excel:
      break;
  }
  return QStringLiteral("xls");
}

QString exportFileName(const QString& chosen, ExportFormat format) {
  const QString ext = extensionOf(format);
  if (chosen.right(3).toUpper() == ext.toUpper()) return chosen;
  return chosen + QLatin1Char('.') + ext;
}

std::optional<QByteArray> exportBytes(ExportFormat format, const GridContent& content, QString* error) {
  switch (format) {
    case ExportFormat::Text:
      return textFile(content);
    case ExportFormat::Csv:
      return csvFile(content);
    case ExportFormat::Html:
      return htmlFile(content);
    case ExportFormat::Rtf:
      return rtfFile(content);
    case ExportFormat::Excel:
      break;
  }
  return excelFile(content, error);
}

bool writeExport(const QString& file, ExportFormat format, const GridContent& content, QString* error) {
  // A million order lines take seconds: the progress window says so and keeps painting while
  // the rows are gathered and while the file is written beside the window's thread.
  const LongWork work(kExportingText, LongWork::Show::WhenLong);
  std::optional<QByteArray> bytes = exportBytes(format, content, error);
  if (!bytes) return false;
  bool written = false;
  LongWork::waitFor([&] {
    written = writeFileWhole(file, *bytes, error);
    bytes.reset();
  });
  return written;
}

bool writeGridExport(const QString& file, ExportFormat format, const DataGrid& grid, QString* error) {
  const LongWork work(kExportingText, LongWork::Show::WhenLong);
  GridContent content = grid.content(true);
  const bool written = writeExport(file, format, content, error);
  // A piece at a time on this thread, between the window's paints: letting go of millions of
  // cells in one piece, even beside it, kept the window from painting for over 100 ms.
  if (content.letGoOfCells) content.letGoOfCells();
  return written;
}

bool ExportGrid(Dialogs& dialogs, QWidget* owner, const DataGrid& grid, const QString& presetName,
                AfterExport after) {
  const std::optional<FileChoice> choice =
      dialogs.saveFile(owner, QStringLiteral("导出数据"), kExportFilter, kExportFilterIndex, presetName);
  if (!choice || choice->name.isEmpty()) return false;
  const ExportFormat format = exportFormatOf(choice->filterIndex);
  const QString file = exportFileName(choice->name, format);
  QString error;
  bool written = false;
  {
    // Gathering and writing thousands of rows takes a moment: the wait cursor says so.
    struct WaitCursor {
      WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
      ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    } wait;
    written = writeGridExport(file, format, grid, &error);
  }
  if (!written) {
    dialogs.message(owner,
                    QStringLiteral("导出数据失败！\n%1\n%2").arg(QDir::toNativeSeparators(file), error),
                    QStringLiteral("提示"), Icon::Error);
    return false;
  }
  dialogs.messageAutoClose(owner, QStringLiteral("导出数据成功！"));
  if (after == AfterExport::OpenFile) dialogs.openWithShell(file);
  return true;
}

}  // namespace yl
