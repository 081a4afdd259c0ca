// The tables of a session as an .xlsx workbook, one sheet per table: the command line's
// --table-xlsx and the save button of both tool windows.
#pragma once

#include <string>
#include <vector>

#include "app/TableRows.h"

namespace orvik::app {

// Numbers as numbers with as many decimals shown as the drawing's text has, the first total
// row (合計 or 倍面積) as a SUM formula over the rows above it whose cached value is the
// drawing's text, other texts as strings, columns as wide as their longest text. Sheets are
// named 求積表N or 座標求積表N. The bytes of the file; the caller writes them where the user
// wants them (a name in any script, on any system). Raises std::runtime_error when the
// workbook cannot be made.
std::string TablesXlsxBytes(const std::vector<TableRows>& tables);

}  // namespace orvik::app
