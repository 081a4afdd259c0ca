// The tables of a run as an .xlsx workbook (--table-xlsx), one sheet per table.
#pragma once

#include <string>
#include <vector>

#include "app/cli/TableCsv.h"

namespace orvik::app::cli {

// Numbers as numbers with as many decimals shown as the drawing's text has, the first total
// row (合計 or 倍面積) as a SUM formula over the rows above it whose cached value is the
// drawing's text, other texts as strings, columns as wide as their longest text. Sheets are
// named 求積表N or 座標求積表N. Raises std::runtime_error when the file cannot be written.
void SaveTablesXlsx(const std::vector<TableRows>& tables, const std::string& path);

}  // namespace orvik::app::cli
