/*
 * ScriptedOperator keeps a queue of pick answers, filled either by builder calls that each append
 * one answer and return the operator for chaining, or by Push, which parses one text line into the
 * same calls. Answer hands answers out front first and records every prompt it receives. When the
 * queue is empty it answers cancel and notes the first request that found it so.
 */
#include "cad/Operator.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

#include "base/NumberText.h"
#include "base/Text.h"

namespace orvik::cad {

namespace {

// Both corners get Z 0; the kind alone tells window from crossing.
OperatorAnswer Rectangle(OperatorAnswer::Kind kind, double x1, double y1, double x2, double y2) {
    OperatorAnswer a;
    a.kind = kind;
    a.a = {x1, y1, 0};
    a.b = {x2, y2, 0};
    return a;
}

// "1.5,2" → {1.5, 2}; every field must be a whole number text (blanks around allowed), '.' as
// separator whatever the process locale.
std::vector<double> Numbers(const std::string& text) {
    std::vector<double> out;
    std::stringstream in(text);
    std::string field;
    while (std::getline(in, field, ',')) {
        // Each comma-separated field is trimmed before parsing; any field ParseReal rejects
        // throws, naming the untrimmed field.
        const std::optional<double> v = base::ParseReal(base::TrimSpaceAndControls(field));
        if (!v) throw std::invalid_argument("not a number: " + field);
        out.push_back(*v);
    }
    return out;
}

}  // namespace

ScriptedOperator& ScriptedOperator::Point(double x, double y, double z) {
    OperatorAnswer a;
    a.kind = OperatorAnswer::kPoint;
    a.a = {x, y, z};
    answers_.push_back(a);
    return *this;
}

ScriptedOperator& ScriptedOperator::Window(double x1, double y1, double x2, double y2) {
    answers_.push_back(Rectangle(OperatorAnswer::kWindow, x1, y1, x2, y2));
    return *this;
}

ScriptedOperator& ScriptedOperator::Crossing(double x1, double y1, double x2, double y2) {
    answers_.push_back(Rectangle(OperatorAnswer::kCrossing, x1, y1, x2, y2));
    return *this;
}

ScriptedOperator& ScriptedOperator::All() {
    OperatorAnswer a;
    a.kind = OperatorAnswer::kAll;
    answers_.push_back(a);
    return *this;
}

// A default OperatorAnswer has kind kCancel, so this appends a cancel.
ScriptedOperator& ScriptedOperator::Cancel() {
    answers_.push_back(OperatorAnswer{});
    return *this;
}

// Only the first word is lowercased and matched; the rest must be blank for all and cancel. "point
// 1,2" appends (1,2,0), while "all 3" reads one number, matches no form and throws.
ScriptedOperator& ScriptedOperator::Push(const std::string& line) {
    std::stringstream in(line);
    std::string word, rest;
    in >> word;
    std::getline(in, rest);
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool noArgs = rest.find_first_not_of(" \t\r") == std::string::npos;
    if (word == "all" && noArgs) return All();
    if (word == "cancel" && noArgs) return Cancel();
    const std::vector<double> v = noArgs ? std::vector<double>{} : Numbers(rest);
    if (word == "point" && (v.size() == 2 || v.size() == 3))
        return Point(v[0], v[1], v.size() == 3 ? v[2] : 0.0);
    if (word == "window" && v.size() == 4) return Window(v[0], v[1], v[2], v[3]);
    if (word == "crossing" && v.size() == 4) return Crossing(v[0], v[1], v[2], v[3]);
    throw std::invalid_argument("not an operator answer: " + line);
}

OperatorAnswer ScriptedOperator::Answer(PickRequest request, const std::string& prompt) {
    prompts_.push_back(prompt);
    if (answers_.empty()) {
        // Only the first unanswered request is kept; later empty-queue requests only add their
        // prompts.
        if (!unanswered_) unanswered_.emplace(request, prompt);
        return OperatorAnswer{};
    }
    OperatorAnswer a = answers_.front();
    answers_.pop_front();
    return a;
}

}  // namespace orvik::cad
