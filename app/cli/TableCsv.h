// The tables of a drawing as CSV, from their table records.
#pragma once

#include <string>
#include <vector>

#include "records/TableRecord.h"

namespace orvik::app::cli {

// One CSV line per row, "\n" line ends, UTF-8. A number is written plain, with the decimals the
// table shows, so that a spreadsheet reads it as a number; a text is quoted as RFC 4180 asks,
// and also when it has a blank at either end. A table's note is a line of its own after its
// rows. Tables follow one another, separated by an empty line.
std::string TablesToCsv(const std::vector<TableRecord>& tables);

}  // namespace orvik::app::cli
