// The survey record a text carries: survey points with their 点番, 点名 and height, as extended
// data of the application "LT_ORVIK_SURVEY". SIMA読込 puts it on every point name it draws (one
// point) and on every 画地名 (the parcel's corners); 座標求積 on its table's header (the table's
// corners as its rows show them). SIMA保存 and the tables' files read these records from the
// drawing, never the drawn cells.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/Host.h"

namespace orvik {

inline constexpr const char* kSurveyRecordApp = "LT_ORVIK_SURVEY";

// A point in survey axes: X north, Y east, metres.
struct SurveyCorner {
    std::string number;  // 点番; empty when none was given
    std::string name;    // 点名
    double x = 0;
    double y = 0;
    std::optional<double> height;
};

enum class SurveyKind : std::int16_t {
    Point = 0,         // a point name of a SIMA file
    OpenLine = 1,      // a SIMA 画地 that is a line, not an area
    ClosedParcel = 2,  // a SIMA 画地 that is an area
    Table = 3,         // a coordinate table's corners
};

struct SurveyRecord {
    SurveyKind kind = SurveyKind::Point;
    std::string parcelNumber;  // 画地番号, empty for a point or a table of no 画地
    std::string parcelName;    // 画地名
    std::vector<SurveyCorner> corners;  // in order, the first not repeated
};

// Groups: 1001 name; 1070 kind; 1000 画地番号; 1000 画地名; then per corner 1002 "{", 1000 点番,
// 1000 点名, 1040 X, 1040 Y, 1070 1 and 1040 height (1070 0 without one), 1002 "}". Plain reals,
// so that no scaling of the text changes them.
host::XData SurveyRecordData(const SurveyRecord& record);

// The record of the text's extended data of the application, or nothing when it has none or
// data of another shape.
std::optional<SurveyRecord> SurveyRecordOf(const host::XData& data);

// Writes the record, replacing any earlier one.
void AttachSurveyRecord(host::IAcadObject& text, const SurveyRecord& record);

}  // namespace orvik
