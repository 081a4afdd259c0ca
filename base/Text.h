// Small text helpers for names and fields in ASCII letter case rules, as the host compares
// table names (letters beyond ASCII are kept as they are).
#pragma once

#include <string>
#include <string_view>

namespace orvik::base {

// ASCII letters upper-cased; every other byte unchanged (UTF-8 stays valid).
std::string ToUpper(std::string_view text);

// Equal when upper-cased.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Without spaces and tabs at both ends.
std::string_view TrimBlanks(std::string_view text);

// Without spaces and control characters (tab, CR, LF…) at both ends.
std::string_view TrimSpaceAndControls(std::string_view text);

}  // namespace orvik::base
