// The area record a number text carries: the plan lengths of its triangle's sides as extended
// data of the application "LT_ORVIK" (1001 name, 1010 point a, b, c). The annotation writer
// attaches it; the area table and 最大 read it.
#pragma once

#include <optional>

#include "host/Host.h"

namespace orvik {

inline constexpr const char* kAreaRecordApp = "LT_ORVIK";

// Sides P1–P2, P2–P3, P3–P1 in drawing units.
struct AreaSides {
    double a = 0;
    double b = 0;
    double c = 0;
};

// Writes the record, replacing any earlier one.
void AttachAreaRecord(host::IAcadObject& text, double a, double b, double c);

// The record on a text, or nothing when it has none or data of another shape.
std::optional<AreaSides> ReadAreaRecord(host::IAcadObject& text);

}  // namespace orvik
