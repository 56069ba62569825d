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
  // A long text wraps and its row grows; otherwise the row keeps one height (so that a long
  // list is paginated without reading its rows) and a long text steps its font down.
  bool grows = false;
};

// Each heading framed, centred and bold in `heads` (7 mm high); each field framed in `line`
// (6 mm high), on one line unless its column grows, from the left edge on.
void layColumns(Band& heads, Band& line, const std::vector<ReportColumn>& cols);

}  // namespace yl
