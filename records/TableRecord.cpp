/*
 * Writes and reads a table record as extended data: a header of kind, column count, body-row count
 * and note, then every row cell by cell. A text cell is one 1000 group, and a number cell is its
 * value followed by its decimals. TotalOf looks up a labelled number among the rows after the
 * body, and NumberText formats a number cell.
 */
#include "records/TableRecord.h"

#include <utility>

#include "geom/Rounding.h"
#include "records/XDataGroups.h"

namespace orvik {

namespace {

// Decimals outside 0 to 15 make a cell, and so the whole record, unreadable.
constexpr int kMaxDecimals = 15;

bool IsKnownKind(std::int16_t kind) { return kind == 0 || kind == 1; }

std::optional<TableCell> TakeCell(XDataGroups& groups) {
    if (const auto* text = groups.Take<std::string>(1000)) return TableCell{*text};
    const auto* value = groups.Take<double>(1040);
    const auto* decimals = groups.Take<std::int16_t>(1070);
    if (!value || !decimals || *decimals < 0 || *decimals > kMaxDecimals) return std::nullopt;
    return TableCell{TableNumber{*value, *decimals}};
}

}  // namespace

std::optional<TableNumber> TotalOf(const TableRecord& table, std::string_view label) {
    // Scans from the last row down to row bodyRows + 1, so rows 0 to bodyRows are never checked
    // and the lowest matching row wins. With 6 rows and bodyRows 3, it checks rows 5 and 4.
    for (std::size_t r = table.rows.size(); r-- > table.bodyRows + 1;) {
        const TableRow& row = table.rows[r];
        if (row.size() < 2) continue;
        const auto* text = std::get_if<std::string>(&row[row.size() - 2]);
        const auto* number = std::get_if<TableNumber>(&row.back());
        if (text && number && *text == label) return *number;
    }
    return std::nullopt;
}

std::string NumberText(const TableNumber& number) { return FormatRounded(number.decimals, 1, number.value); }

host::XData TableRecordData(const TableRecord& r) {
    host::XData data;
    // The first row sets the column count: shorter rows are padded with empty text cells, and
    // longer ones are cut.
    const std::size_t columns = r.rows.empty() ? 0 : r.rows.front().size();
    AddGroup(data, 1001, std::string(kTableRecordApp));
    AddGroup(data, 1070, static_cast<std::int16_t>(r.kind));
    AddGroup(data, 1070, static_cast<std::int16_t>(columns));
    AddGroup(data, 1071, static_cast<std::int32_t>(r.bodyRows));
    AddGroup(data, 1000, r.note);
    for (const TableRow& row : r.rows) {
        for (std::size_t c = 0; c < columns; ++c) {
            const TableCell cell = c < row.size() ? row[c] : TableCell{std::string()};
            if (const auto* number = std::get_if<TableNumber>(&cell)) {
                AddGroup(data, 1040, number->value);
                AddGroup(data, 1070, static_cast<std::int16_t>(number->decimals));
            } else {
                AddGroup(data, 1000, std::get<std::string>(cell));
            }
        }
    }
    return data;
}

std::optional<TableRecord> TableRecordOf(const host::XData& data) {
    XDataGroups groups(data);
    if (!groups.Take<std::string>(1001)) return std::nullopt;
    const auto* kind = groups.Take<std::int16_t>(1070);
    const auto* columns = groups.Take<std::int16_t>(1070);
    const auto* bodyRows = groups.Take<std::int32_t>(1071);
    const auto* note = groups.Take<std::string>(1000);
    if (!kind || !IsKnownKind(*kind) || !columns || *columns < 1 || !bodyRows || *bodyRows < 0 || !note) return std::nullopt;
    TableRecord record{static_cast<TableKind>(*kind), {}, static_cast<std::size_t>(*bodyRows), *note};
    while (!groups.AtEnd()) {
        TableRow row;
        // A row cut short by the end of the groups rejects the record.
        for (int c = 0; c < *columns; ++c) {
            std::optional<TableCell> cell = TakeCell(groups);
            if (!cell) return std::nullopt;
            row.push_back(std::move(*cell));
        }
        record.rows.push_back(std::move(row));
    }
    // bodyRows may equal the row count but not exceed it: with 4 rows, 4 is kept and 5 is
    // rejected.
    if (record.rows.empty() || record.bodyRows >= record.rows.size() + 1) return std::nullopt;
    return record;
}

}  // namespace orvik
