/*
 * Matches text against a comma-separated list of case-insensitive wildcard patterns. WildcardMatch
 * splits the list with SplitPatterns and tries each pattern with Match. Match hands each "[...]"
 * class to ClassMatch. Only '*' makes Match backtrack.
 */
#include "cad/Wildcard.h"

#include <cctype>
#include <vector>

namespace orvik::cad {

namespace {

char Up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// One character class "[...]" starting at p[i] == '['; sets `end` past the ']'.
bool ClassMatch(const std::string& p, std::size_t i, char c, std::size_t& end) {
    std::size_t j = i + 1;
    bool negate = false;
    if (j < p.size() && p[j] == '~') {
        negate = true;
        ++j;
    }
    bool hit = false;
    bool first = true;
    // A ']' right after '[' or "[~" is a member, not the end: "[]x]" matches ']' or 'x'. A class
    // left unclosed runs to the end of the pattern.
    for (; j < p.size() && (p[j] != ']' || first); ++j) {
        first = false;
        char lo = p[j];
        if (lo == '`' && j + 1 < p.size()) lo = p[++j];
        char hi = lo;
        // A '-' just before ']' is a member. Bounds compare upper-cased, so "[a-c]" takes 'B',
        // since 66 lies in 65..67.
        if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
            hi = p[j + 2];
            j += 2;
        }
        if (Up(c) >= Up(lo) && Up(c) <= Up(hi)) hit = true;
    }
    end = j < p.size() ? j + 1 : j;
    return hit != negate;
}

bool Match(const std::string& p, std::size_t pi, const std::string& t, std::size_t ti) {
    while (pi < p.size()) {
        const char pc = p[pi];
        if (pc == '*') {
            while (pi < p.size() && p[pi] == '*') ++pi;
            if (pi == p.size()) return true;
            // Tries every start in the text for the rest of the pattern: "a*c" against "abc" fails
            // at k=1 and matches at k=2.
            for (std::size_t k = ti; k <= t.size(); ++k)
                if (Match(p, pi, t, k)) return true;
            return false;
        }
        if (ti >= t.size()) return false;
        const char c = t[ti];
        const auto uc = static_cast<unsigned char>(c);
        bool ok = false;
        std::size_t next = pi + 1;
        switch (pc) {
            case '?': ok = true; break;
            case '#': ok = std::isdigit(uc) != 0; break;
            case '@': ok = std::isalpha(uc) != 0; break;
            case '.': ok = !std::isalnum(uc); break;
            case '[': ok = ClassMatch(p, pi, c, next); break;
            case '`':
                if (pi + 1 < p.size()) {
                    ok = Up(p[pi + 1]) == Up(c);
                    next = pi + 2;
                } else {
                    ok = c == '`';
                }
                break;
            default: ok = Up(pc) == Up(c);
        }
        if (!ok) return false;
        pi = next;
        ++ti;
    }
    return ti == t.size();
}

// An empty list yields one empty pattern, which matches only empty text, and "a," yields "a" and
// "". A quoted pair keeps its '`', so Match still reads the character as a literal.
std::vector<std::string> SplitPatterns(const std::string& patterns) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        if (patterns[i] == '`' && i + 1 < patterns.size()) {
            out.back() += patterns[i];
            out.back() += patterns[++i];
        } else if (patterns[i] == ',') {
            out.emplace_back();
        } else {
            out.back() += patterns[i];
        }
    }
    return out;
}

}  // namespace

bool WildcardMatch(const std::string& text, const std::string& patterns) {
    for (const std::string& pattern : SplitPatterns(patterns)) {
        // "~x" holds for any text that "x" does not match; "~" alone holds for any non-empty text.
        if (!pattern.empty() && pattern[0] == '~') {
            if (!Match(pattern, 1, text, 0)) return true;
        } else if (Match(pattern, 0, text, 0)) {
            return true;
        }
    }
    return false;
}

}  // namespace orvik::cad
