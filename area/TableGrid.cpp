/*
 * Lays out a table in its block coordinates, where y goes down from 0 at the top. MakeTableGrid
 * fixes the column edges. DrawGridLines adds horizontal lines top to bottom, then vertical edges.
 * The Put functions append each row's strings to rows and place its texts. PutTitle and PutNote
 * read the lines already drawn, so they only place text after DrawGridLines. TypedTable turns the
 * stored rows into a typed record.
 */
#include "area/TableGrid.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/NumberText.h"

namespace orvik {

namespace {

// Row r's top line is at -r × rowHeight, e.g. row 2 with a height of 4 has its top at -8.
double Top(const TableGrid& grid, std::size_t row) { return -static_cast<double>(row) * grid.rowHeight; }

double Middle(const TableGrid& grid, std::size_t row) { return Top(grid, row) - grid.rowHeight / 2; }

// A cell text that is a plain decimal number (the blanks that line it up aside) as that number;
// any other text as it is.
TableCell TypedCell(const std::string& text) {
    // Only spaces are trimmed. A cell that is all blanks stays text.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return text;
    const std::string_view trimmed = std::string_view(text).substr(first, text.find_last_not_of(' ') - first + 1);
    const std::optional<double> value = base::ParseReal(trimmed);
    // A text counts as a number only when ParseReal reads it and it holds nothing but signs,
    // digits and points.
    if (!value || trimmed.find_first_not_of("+-.0123456789") != std::string_view::npos) return text;
    const std::size_t point = trimmed.find('.');
    // The decimals are counted after the point, so "1234.50" gives 1234.5 with 2 decimals and "12"
    // gives 0 decimals.
    return TableNumber{*value, point == std::string_view::npos ? 0 : static_cast<int>(trimmed.size() - point - 1)};
}

}  // namespace

TableGrid MakeTableGrid(const std::vector<double>& widths, std::size_t columns, double rowHeight) {
    TableGrid grid;
    grid.rowHeight = rowHeight;
    // left has one more entry than there are columns; widths 10 and 20 give 0, 10 and 30, where
    // the last is the table's width.
    grid.left.assign(columns + 1, 0.0);
    for (std::size_t k = 0; k < columns; ++k) {
        grid.widths.push_back(widths.at(k));
        grid.left[k + 1] = grid.left[k] + grid.widths[k];
    }
    return grid;
}

void DrawGridLines(GridTable& table, const TableGrid& grid, std::size_t rowCount, std::size_t bodyRows) {
    const std::size_t m = grid.widths.size();
    const double width = grid.left[m];
    table.bodyRows = bodyRows;
    // rowCount rows need rowCount + 1 horizontal lines, from y 0 down to -rowCount × rowHeight.
    for (std::size_t r = 0; r <= rowCount; ++r) {
        table.lines.push_back({{0, Top(grid, r), 0}, {width, Top(grid, r), 0}});
    }
    for (std::size_t k = 0; k <= m; ++k) {
        // With 5 columns, 3 body rows and 6 rows in all, edges 0, 4 and 5 run 6 rows deep, while
        // edges 1 to 3 stop after 4 rows (the header plus the body).
        const bool full = k == 0 || k == m || k == m - 1;
        const double length = static_cast<double>(full ? rowCount : bodyRows + 1) * grid.rowHeight;
        table.lines.push_back({{grid.left[k], 0, 0}, {grid.left[k], -length, 0}});
    }
}

TableRecord TypedTable(const GridTable& table) {
    TableRecord record{table.kind, {}, table.bodyRows, table.note};
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        TableRow row;
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            const std::string& text = table.rows[r][c];
            // The header row and the first column are always kept as text, even when they look
            // like numbers.
            row.push_back(r == 0 || c == 0 ? TableCell{text} : TypedCell(text));
        }
        record.rows.push_back(std::move(row));
    }
    return record;
}

void PutHeader(GridTable& table, const TableGrid& grid, const std::vector<std::string>& headers) {
    table.rows.push_back(headers);
    for (std::size_t k = 0; k < headers.size(); ++k) {
        table.texts.push_back({headers[k], {grid.left[k] + grid.widths[k] / 2, Middle(grid, 0), 0},
                               host::kAlignMiddleCenter});
    }
}

void PutCell(GridTable& table, const TableGrid& grid, std::size_t row, std::size_t column, const std::string& text) {
    // The text's right end sits half a row height in from the cell's right edge; a right edge at
    // 30 with a row height of 4 puts it at x 28.
    table.texts.push_back(
        {text, {grid.left[column + 1] - grid.rowHeight / 2, Middle(grid, row), 0}, host::kAlignMiddleRight});
}

void PutRow(GridTable& table, const TableGrid& grid, std::size_t row, const std::vector<std::string>& cells) {
    table.rows.push_back(cells);
    for (std::size_t k = 0; k < cells.size(); ++k) PutCell(table, grid, row, k, cells[k]);
}

void PutTotalRow(GridTable& table, const TableGrid& grid, std::size_t row, const std::string& label,
                 const std::string& value) {
    const std::size_t m = grid.widths.size();
    std::vector<std::string> cells(m);
    cells[m - 2] = label;
    cells[m - 1] = value;
    table.rows.push_back(cells);
    PutCell(table, grid, row, m - 2, label);
    PutCell(table, grid, row, m - 1, value);
}

void PutTitle(GridTable& table, double rowHeight, const std::string& title) {
    // The first line is the top horizontal line, because DrawGridLines draws the horizontal lines
    // first, from the top down.
    if (table.lines.empty()) return;
    const TableLine& top = table.lines.front();
    table.texts.push_back({title, {(top.start.x + top.end.x) / 2, top.start.y + rowHeight / 2, 0}, host::kAlignMiddleCenter});
}

void PutNote(GridTable& table, double rowHeight, const std::string& note) {
    if (table.lines.empty()) return;
    double bottom = 0;
    // The lowest y of any line end is the table's bottom, and the note sits three quarters of a
    // row below it. The note is stored only when the table has lines.
    for (const TableLine& line : table.lines) bottom = std::min({bottom, line.start.y, line.end.y});
    table.note = note;
    table.texts.push_back({note, {0, bottom - rowHeight * 0.75, 0}, host::kAlignLeft});
}

}  // namespace orvik
