// The cell texts of a table as drawn, row by row (header first), one entry per column.
#pragma once

#include <string>
#include <vector>

namespace orvik::app {

using TableRows = std::vector<std::vector<std::string>>;

}  // namespace orvik::app
