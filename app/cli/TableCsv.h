// The cell texts of area tables as CSV.
#pragma once

#include <string>
#include <vector>

namespace orvik::app::cli {

using TableRows = std::vector<std::vector<std::string>>;

// One CSV line per row (RFC 4180 quoting; a field with a blank at either end is quoted too, so
// that the padding of the final area survives a reader that trims), "\n" line ends, UTF-8.
// Tables follow one another, separated by an empty line.
std::string TablesToCsv(const std::vector<TableRows>& tables);

}  // namespace orvik::app::cli
