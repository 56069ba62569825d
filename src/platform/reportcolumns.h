#pragma once
// The ruled table of a printed list: one heading cell and one field cell a column, side by side.
#include <vector>

namespace yl {

class Band;

struct ReportColumn {
  const char* head;   // the heading printed
  const char* field;  // the field shown, "[field]" ("#row" numbers the rows)
  double width;       // mm
  bool right;         // amounts stand at the right
};

// Each heading framed, centred and bold in `heads` (7 mm high); each field framed on one line
// in `line` (6 mm high), from the left edge on.
void layColumns(Band& heads, Band& line, const std::vector<ReportColumn>& cols);

}  // namespace yl
