#include "app/cli/TableCsv.h"

#include <optional>
#include <string_view>

#include "base/NumberText.h"

namespace orvik::app::cli {

namespace {

// A number cell without the blanks that line its figures up in the drawing.
std::optional<std::string_view> PlainNumber(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (!base::ParseReal(trimmed)) return std::nullopt;
    return trimmed;
}

std::string Field(const std::string& text) {
    if (const auto number = PlainNumber(text)) return std::string(*number);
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
