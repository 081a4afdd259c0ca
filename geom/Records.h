// Point, segment and triangle records: plain values, copied on assignment.
#pragma once

namespace orvik {

// Coordinates are long double, the widest real here (80-bit x87 extended on x86-64 GCC and
// Clang). MSVC makes long double the same 64-bit type as double, so a Windows build computes
// in double; the tolerances are chosen far above either precision.
using Real = long double;

struct TAcadPoint {
    Real x = 0;
    Real y = 0;
    Real z = 0;
};

struct TAcadLine {
    TAcadPoint st;
    TAcadPoint ed;
};

struct TAcadTriangle {
    TAcadPoint p1;
    TAcadPoint p2;
    TAcadPoint p3;
};

}  // namespace orvik
