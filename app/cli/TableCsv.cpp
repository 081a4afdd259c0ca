/*
 * Writes table records as CSV text. Each cell becomes one field: numbers go through NumberText and
 * texts through TextField. TextField quotes a text only when it has a comma, a quote, a line break
 * or a blank at either end.
 */
#include "app/cli/TableCsv.h"

namespace orvik::app::cli {

namespace {

std::string TextField(const std::string& text) {
    const bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return text;
    std::string out = "\"";
    for (char c : text) {
        // Each quote inside a quoted field is doubled, so a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string Field(const TableCell& cell) {
    if (const auto* number = std::get_if<TableNumber>(&cell)) return NumberText(*number);
    return TextField(std::get<std::string>(cell));
}

}  // namespace

std::string TablesToCsv(const std::vector<TableRecord>& tables) {
    std::string csv;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        // The last line of the previous table already ends with "\n", so this one "\n" leaves
        // exactly one empty line between tables.
        if (t > 0) csv += "\n";
        for (const TableRow& row : tables[t].rows) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (i > 0) csv += ',';
                csv += Field(row[i]);
            }
            csv += "\n";
        }
        if (!tables[t].note.empty()) csv += TextField(tables[t].note) + "\n";
    }
    return csv;
}

}  // namespace orvik::app::cli
