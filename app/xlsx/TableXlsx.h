// The tables of a drawing as an .xlsx workbook, one sheet per table, from their table records:
// the command line's --table-xlsx and the save button of both tool windows.
#pragma once

#include <string>
#include <vector>

#include "records/TableRecord.h"

namespace orvik::app {

// Numbers as numbers with the decimals the table shows them with, the first total row (合計 or
// 倍面積) as a SUM formula over the rows above it (cached value: the table's) where it is their
// sum as shown, else as its value; texts as strings, the note in the row under the table, columns as
// wide as their longest cell. Sheets are
// named 求積表N or 座標求積表N. The bytes of the file; the caller writes them where the user
// wants them (a name in any script, on any system). Raises std::runtime_error when the
// workbook cannot be made.
std::string TablesXlsxBytes(const std::vector<TableRecord>& tables);

}  // namespace orvik::app
