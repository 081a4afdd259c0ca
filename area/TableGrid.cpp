#include "area/TableGrid.h"

namespace orvik {

namespace {

double Top(const TableGrid& grid, std::size_t row) { return -static_cast<double>(row) * grid.rowHeight; }

double Middle(const TableGrid& grid, std::size_t row) { return Top(grid, row) - grid.rowHeight / 2; }

}  // namespace

TableGrid MakeTableGrid(const std::vector<double>& widths, std::size_t columns, double rowHeight) {
    TableGrid grid;
    grid.rowHeight = rowHeight;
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
    for (std::size_t r = 0; r <= rowCount; ++r) {
        table.lines.push_back({{0, Top(grid, r), 0}, {width, Top(grid, r), 0}});
    }
    for (std::size_t k = 0; k <= m; ++k) {
        const bool full = k == 0 || k == m || k == m - 1;
        const double length = static_cast<double>(full ? rowCount : bodyRows + 1) * grid.rowHeight;
        table.lines.push_back({{grid.left[k], 0, 0}, {grid.left[k], -length, 0}});
    }
}

void PutHeader(GridTable& table, const TableGrid& grid, const std::vector<std::string>& headers) {
    table.rows.push_back(headers);
    for (std::size_t k = 0; k < headers.size(); ++k) {
        table.texts.push_back({headers[k], {grid.left[k] + grid.widths[k] / 2, Middle(grid, 0), 0},
                               host::kAlignMiddleCenter});
    }
}

void PutCell(GridTable& table, const TableGrid& grid, std::size_t row, std::size_t column, const std::string& text) {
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
    if (table.lines.empty()) return;
    const TableLine& top = table.lines.front();
    table.texts.push_back({title, {(top.start.x + top.end.x) / 2, top.start.y + rowHeight / 2, 0}, host::kAlignMiddleCenter});
}

}  // namespace orvik
