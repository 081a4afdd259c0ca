#include "app/cli/TableCsv.h"

namespace orvik::app::cli {

namespace {

std::string Field(const std::string& text) {
    bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                 (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string TablesToCsv(const std::vector<TableRows>& tables) {
    std::string csv;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        if (t > 0) csv += "\n";
        for (const std::vector<std::string>& row : tables[t]) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (i > 0) csv += ',';
                csv += Field(row[i]);
            }
            csv += "\n";
        }
    }
    return csv;
}

}  // namespace orvik::app::cli
