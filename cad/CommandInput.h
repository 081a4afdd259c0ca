// What is typed at the engine's command line: words, cancels and AutoLISP expressions, and the
// numbers and points a word may hold.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/Host.h"

namespace orvik::cad {

using host::Point3;

// One input of the command line: a typed word ended by a space or carriage return ("" is a
// bare Enter), a cancel (Escape, Ctrl+C) or an AutoLISP expression.
struct Input {
    enum Kind { kWord, kCancel, kLisp } kind = kWord;
    std::string text;
};

// The inputs of a SendCommand text in order. An unbalanced expression and a last word without
// its terminator were never entered and are not among them.
std::vector<Input> ReadInputs(const std::string& text);

// Atoms of a flat AutoLISP call: strings unquoted, other atoms as written; nullopt when the
// expression is not a flat call.
std::optional<std::vector<std::pair<bool, std::string>>> LispAtoms(const std::string& expr);

// The whole text as a finite number, '.' as separator whatever the process locale.
bool ParseNumber(const std::string& s, double& v);

// "x,y", "x,y,z", "@dx,dy[,dz]", "@dist<angle" (degrees); relative to `last` (LASTPOINT). A
// point that does not come out finite is no point.
std::optional<Point3> ParsePoint(const std::string& s, const Point3& last);

// A typed word as commands compare it: in capitals.
std::string Word(const std::string& s);

}  // namespace orvik::cad
