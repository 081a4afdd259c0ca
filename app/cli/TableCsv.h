// The cell texts of area tables as CSV.
#pragma once

#include <string>
#include <vector>

#include "app/TableRows.h"

namespace orvik::app::cli {

// One CSV line per row, "\n" line ends, UTF-8. A number is written plain, without the blanks
// that line it up in the drawing, so that a spreadsheet reads it as a number; any other field
// is quoted as RFC 4180 asks, and also when it has a blank at either end.
// Tables follow one another, separated by an empty line.
std::string TablesToCsv(const std::vector<TableRows>& tables);

}  // namespace orvik::app::cli
