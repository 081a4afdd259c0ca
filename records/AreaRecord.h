// The area record a number text carries: the plan lengths of its triangle's sides as extended
// data of the application "LT_ORVIK" (1001 name, 1010 point a, b, c). The annotation writer
// attaches it; the area table and 最大 read it.
#pragma once

#include <optional>
#include <string>

#include "host/Host.h"

namespace orvik {

inline constexpr const char* kAreaRecordApp = "LT_ORVIK";

// One number text's record: its text and the sides P1–P2, P2–P3, P3–P1 in drawing units.
struct AreaRecord {
    std::string numberText;
    double a = 0;
    double b = 0;
    double c = 0;
};

// A number text whose record a table cannot take as it is, and why (in Japanese). A record that
// cannot make a row is left out; one whose number repeats or is missing keeps its row.
struct RecordFault {
    std::string numberText;
    std::string reason;
    bool listed = false;  // the record still has its row in the table
};

// Writes the record, replacing any earlier one.
void AttachAreaRecord(host::IAcadObject& text, double a, double b, double c);

// The record of a number text, or nothing when it has none or data of another shape.
std::optional<AreaRecord> ReadAreaRecord(host::IText& text);
// The same from the text's content and its extended data of the application.
std::optional<AreaRecord> AreaRecordOf(std::string numberText, const host::XData& data);

// Why a record (the extended data of the application) cannot make a row of a table, in
// Japanese for the message naming the text; empty when it can or when there is no record. A
// record of another shape, with more than one point, or sides that are not finite, not above 0
// or beyond 1e12 drawing units, cannot.
std::string AreaRecordFault(const host::XData& data);

}  // namespace orvik
