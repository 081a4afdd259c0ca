// The grid the area table and the coordinate table are drawn on: columns of given widths, rows
// of one height, the header on top, then the body rows, then total rows whose label and value
// take the last two columns.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/Host.h"
#include "records/TableRecord.h"

namespace orvik {

struct TableLine {
    host::Point3 start;
    host::Point3 end;
};

struct TableText {
    std::string text;
    host::Point3 at;  // insertion and alignment point
    int alignment = host::kAlignMiddleRight;
};

// A table's cell texts and what draws them, in the coordinates of its block: (0, 0) is the
// top-left corner.
struct GridTable {
    // Cell texts row by row, header first, one entry per column; a total row holds its label
    // in the second-last column and its value in the last, the other cells empty.
    std::vector<std::vector<std::string>> rows;
    std::vector<TableLine> lines;  // horizontal top to bottom, then vertical left to right
    std::vector<TableText> texts;  // in drawing order
    host::XData record;            // extended data the first text carries (a coordinate table's corners), if any
    TableKind kind = TableKind::Area;
    std::size_t bodyRows = 0;  // the rows between the header and the totals
    std::string note;          // the text under the table (PutNote), if any
};

// The table's cells as typed values (its table record): the first column and the header are
// texts, as is any cell that is not a plain decimal number; a number keeps the decimals it is
// shown with.
TableRecord TypedTable(const GridTable& table);

struct TableGrid {
    std::vector<double> widths;
    std::vector<double> left;  // each column's left edge, then the table's width
    double rowHeight = 0;
};

// The grid of the first `columns` widths (std::out_of_range when there are fewer).
TableGrid MakeTableGrid(const std::vector<double>& widths, std::size_t columns, double rowHeight);

// The lines of rowCount rows under the header line: every row's line across the table, the
// outer and the last two column edges down to the bottom, the inner edges down to the last of
// the bodyRows (so the total rows get one label cell). The table notes its bodyRows.
void DrawGridLines(GridTable& table, const TableGrid& grid, std::size_t rowCount, std::size_t bodyRows);

// The header row, each text centred in its column.
void PutHeader(GridTable& table, const TableGrid& grid, const std::vector<std::string>& headers);

// A text right-aligned half a row height inside its cell.
void PutCell(GridTable& table, const TableGrid& grid, std::size_t row, std::size_t column, const std::string& text);

// A row and a text for each of its cells, empty ones included.
void PutRow(GridTable& table, const TableGrid& grid, std::size_t row, const std::vector<std::string>& cells);

// A total row: label and value in the last two columns.
void PutTotalRow(GridTable& table, const TableGrid& grid, std::size_t row, const std::string& label,
                 const std::string& value);

// A title centred half a row above the table's top line (the first line drawn), when it has one.
void PutTitle(GridTable& table, double rowHeight, const std::string& title);

// A note left-aligned under the table's bottom line, when it has lines.
void PutNote(GridTable& table, double rowHeight, const std::string& note);

}  // namespace orvik
