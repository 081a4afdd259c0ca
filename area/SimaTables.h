// The drawing's survey records (records/SurveyRecord.h) to and from SIMA: the corners of
// SIMA読込's points, and the coordinate tables and open lines SIMA保存 writes (--sima-out).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "area/SimaFile.h"
#include "host/Host.h"
#include "records/SurveyRecord.h"

namespace orvik {

// A SIMA point as a survey record's corner.
SurveyCorner CornerOf(const SimaPoint& point);

// A text's survey record and where the text stands (its alignment point unless left-aligned;
// not read for a point's name, whose record holds its place).
struct PlacedSurveyRecord {
    SurveyRecord record;
    host::Point3 at;
};

// The survey records of the texts of model space, in drawing order.
std::vector<PlacedSurveyRecord> DrawingSurveyRecords(host::IDocument& doc);

// Corners closer than this (m) are one point.
inline constexpr double kSamePointDistance = 0.001;

// The coordinate tables and open lines among records, in order, as one SIMA file: one point per
// physical point (corners within kSamePointDistance), numbered with its original 点番 where one
// of its corners has one and no other point took it, else after the highest number given;
// named by its original 点名, else by the table's name of it; heights kept. Each record is a
// parcel with its 画地番号 (kept where unique, as points are) and 画地名, or 座標求積表N for a
// table of no 画地; a table is closed, an open line open. Points and closed parcels of no table
// are passed over.
SimaFile SimaOfSurveyRecords(std::span<const SurveyRecord> records, const std::string& title);

// SimaOfSurveyRecords of the drawing's records.
SimaFile SimaOfDrawing(host::IDocument& doc, const std::string& title);

}  // namespace orvik
