// The run's coordinate tables as a SIMA file (SIMA保存, --sima-out).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "area/SimaFile.h"

namespace orvik {

// The cells of a table as drawn, row by row, header first (AreaTable::rows).
using TableCells = std::vector<std::vector<std::string>>;

// Whether the table is a coordinate table (its header starts with 点名).
bool IsCoordinateTable(const TableCells& table);

// The coordinate tables among tables, in order: their points numbered 1, 2, …
// across the file with the tables' names (K1, …) and coordinates as shown, one parcel per table
// named 座標求積表N (the workbook's sheet name) with its points in the table's order. Other
// tables and the rows 弓形 are passed over.
SimaFile SimaOfCoordinateTables(std::span<const TableCells> tables, const std::string& title);

}  // namespace orvik
