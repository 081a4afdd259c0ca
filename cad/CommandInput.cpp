/*
 * Turns raw typed text into entered inputs and parses the pieces that commands read from them.
 * ReadInputs splits the keystroke stream into words, cancels and parenthesised expressions, and
 * LispAtoms breaks one such expression into flat atoms. ParsePoint and ParseNumber read
 * coordinates and numbers from a word, with points in absolute, @relative and distance<angle
 * forms. Word gives the upper-cased form that option keywords are compared in.
 */
#include "cad/CommandInput.h"

#include <cctype>
#include <cmath>
#include <numbers>

#include "base/NumberText.h"
#include "base/Text.h"

namespace orvik::cad {

namespace {

// Relative entries start from last and absolute ones from the origin; "@" alone repeats last. The
// polar form is distance<angle in degrees and keeps the origin's z: "@5<90" from (1,1,0) gives
// (1,6,0) up to rounding.
std::optional<Point3> ParsePointRaw(const std::string& s, const Point3& last) {
    if (s.empty()) return std::nullopt;
    const bool relative = s[0] == '@';
    const std::string body = relative ? s.substr(1) : s;
    const Point3 origin = relative ? last : Point3{};
    if (relative && body.empty()) return last;
    if (const auto lt = body.find('<'); lt != std::string::npos) {
        double dist = 0, angle = 0;
        if (!ParseNumber(body.substr(0, lt), dist) || !ParseNumber(body.substr(lt + 1), angle)) return std::nullopt;
        const double a = angle * std::numbers::pi / 180;
        return Point3{origin.x + dist * std::cos(a), origin.y + dist * std::sin(a), origin.z};
    }
    // Comma-separated values: two give x and y with z taken from the origin, three set z as well.
    // Any field that fails to parse rejects the whole entry.
    std::vector<double> v;
    std::size_t start = 0;
    while (true) {
        const auto comma = body.find(',', start);
        double x = 0;
        if (!ParseNumber(body.substr(start, comma == std::string::npos ? std::string::npos : comma - start), x))
            return std::nullopt;
        v.push_back(x);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (v.size() < 2 || v.size() > 3) return std::nullopt;
    return Point3{origin.x + v[0], origin.y + v[1], origin.z + (v.size() == 3 ? v[2] : 0)};
}

}  // namespace

// ESC (27) and Ctrl-C (3) cancel and drop the half-typed word. Space, CR and LF each enter the
// current word, even an empty one, so a lone Enter gives an empty word.
std::vector<Input> ReadInputs(const std::string& text) {
    std::vector<Input> out;
    std::string word;
    bool afterLisp = false;  // a space or return right after an expression only ends its line
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 27 || c == 3) {
            word.clear();
            out.push_back({Input::kCancel, ""});
            afterLisp = false;
        } else if (c == '\r' || c == '\n' || c == ' ') {
            // A terminator right after an expression is swallowed, so "(x) " yields one expression
            // and not also an empty word.
            if (!(afterLisp && word.empty())) out.push_back({Input::kWord, word});
            word.clear();
            afterLisp = false;
        } else if (c == '(' && word.empty()) {
            // An expression: up to the parenthesis that balances it, strings respected.
            int depth = 0;
            bool inString = false;
            std::size_t j = i;
            for (; j < text.size(); ++j) {
                const char d = text[j];
                if (inString) {
                    // A backslash inside a string skips the next character, so an escaped quote
                    // does not end the string.
                    if (d == '\\') ++j;
                    else if (d == '"') inString = false;
                } else if (d == '"') {
                    inString = true;
                } else if (d == '(') {
                    ++depth;
                } else if (d == ')' && --depth == 0) {
                    break;
                }
            }
            if (j >= text.size()) return out;  // unbalanced: never entered, as at the host
            out.push_back({Input::kLisp, text.substr(i, j - i + 1)});
            i = j;
            afterLisp = true;
        } else {
            word += c;
            afterLisp = false;
        }
    }
    return out;  // a word without its terminator was typed but never entered
}

// Expects expr as ReadInputs produces it, opening with "(" and ending with its balancing ")". Only
// a flat list is accepted: a nested parenthesis or a quote gives nullopt. For example, (command
// "LINE" 0,0) gives (false, command), (true, LINE) and (false, 0,0).
std::optional<std::vector<std::pair<bool, std::string>>> LispAtoms(const std::string& expr) {
    std::vector<std::pair<bool, std::string>> atoms;  // (is string, text)
    std::size_t i = 1;
    const std::size_t end = expr.size() - 1;  // the closing parenthesis
    while (i < end) {
        const char c = expr[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '"') {
            std::string s;
            for (++i; i < end && expr[i] != '"'; ++i) {
                if (expr[i] == '\\' && i + 1 < end) {
                    const char e = expr[++i];
                    // The escapes \n, \r, \t and \e map to control characters; any other escaped
                    // character stands for itself, so \" gives a quote.
                    s += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e == 'e' ? '\x1b' : e;
                } else {
                    s += expr[i];
                }
            }
            // A string still open at the closing parenthesis rejects the whole expression.
            if (i >= end) return std::nullopt;
            ++i;
            atoms.emplace_back(true, s);
        } else if (c == '(' || c == ')' || c == '\'') {
            return std::nullopt;
        } else {
            std::string a;
            while (i < end && !std::isspace(static_cast<unsigned char>(expr[i])) && expr[i] != '(' && expr[i] != ')' &&
                   expr[i] != '"')
                a += expr[i++];
            atoms.emplace_back(false, a);
        }
    }
    return atoms;
}

// v is written only on success, so a failed parse leaves the caller's previous value in place.
bool ParseNumber(const std::string& s, double& v) {
    const std::optional<double> parsed = base::ParseReal(s);
    if (parsed) v = *parsed;
    return parsed.has_value();
}

std::optional<Point3> ParsePoint(const std::string& s, const Point3& last) {
    const auto p = ParsePointRaw(s, last);
    // Rejects any non-finite coordinate, whichever entry form produced it.
    if (p && std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z)) return p;
    return std::nullopt;
}

// Upper-cases the whole entry, not just its first word.
std::string Word(const std::string& s) { return base::ToUpper(s); }

}  // namespace orvik::cad
