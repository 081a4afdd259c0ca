// Wildcard patterns as the host's selection filters and name matching read them.
#pragma once

#include <string>

namespace orvik::cad {

// Case-insensitive match of `text` against a comma-separated list of patterns: '*' any run,
// '?' one character, '#' a digit, '@' a letter, '.' a character that is neither, "[...]" one
// of (with '-' ranges; "[~...]" none of), a leading '~' negates a pattern, '`' quotes the next
// character. True when any pattern of the list matches.
bool WildcardMatch(const std::string& text, const std::string& patterns);

}  // namespace orvik::cad
