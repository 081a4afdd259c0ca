// The table record a table carries on its first text: every cell of the area table (作成) or
// the coordinate table (座標求積) as a typed value, as extended data of the application
// "LT_ORVIK_TABLE". The sheet's 地積, the workbook and the CSV read the tables of the drawing
// from these records, never from the drawn cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/Host.h"

namespace orvik {

inline constexpr const char* kTableRecordApp = "LT_ORVIK_TABLE";

enum class TableKind : std::int16_t {
    Area = 0,        // 作成's table of triangles
    Coordinate = 1,  // 座標求積's table of corners
};

// A number as the table shows it: its value and how many decimals it is shown with.
struct TableNumber {
    double value = 0;
    int decimals = 0;
    friend bool operator==(const TableNumber&, const TableNumber&) = default;
};

// A cell: a text (a header, a label, a number text, a point name; empty for a blank cell) or a
// number.
using TableCell = std::variant<std::string, TableNumber>;
using TableRow = std::vector<TableCell>;

// A table: the header, then the body rows, then the total rows, whose label and value stand in
// the last two columns.
struct TableRecord {
    TableKind kind = TableKind::Area;
    std::vector<TableRow> rows;
    std::size_t bodyRows = 0;  // the rows between the header and the totals
    std::string note;          // what the table says under it; empty when nothing
    friend bool operator==(const TableRecord&, const TableRecord&) = default;
};

// The number a total row of this label holds (its last such row); nothing when none has.
std::optional<TableNumber> TotalOf(const TableRecord& table, std::string_view label);

// The text a number is shown as: its value with its decimals ("12.50", "-3").
std::string NumberText(const TableNumber& number);

// Groups: 1001 name; 1070 kind; 1070 columns; 1071 body rows; 1000 note; then every cell row by
// row, 1000 for a text, 1040 value and 1070 decimals for a number.
host::XData TableRecordData(const TableRecord& record);

// The record of the text's extended data of the application, or nothing when it has none or
// data of another shape.
std::optional<TableRecord> TableRecordOf(const host::XData& data);

}  // namespace orvik
