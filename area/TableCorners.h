// Who a coordinate table's corners are: the SIMA points they stand on, the 画地 whose name
// stands inside the outline, and the record of typed rows the table carries.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "area/CoordinateTable.h"
#include "area/SimaTables.h"

namespace orvik {

// Gives each point the corner of the SIMA point record (SurveyKind::Point) it stands on, within
// kSamePointDistance; when every point then has a SIMA 点名, the points take those names.
void TakeSimaIdentity(std::vector<SurveyPoint>& points, std::span<const PlacedSurveyRecord> records);

// Whether the points are named by their SIMA points (TakeSimaIdentity renamed them).
bool HasSimaNames(std::span<const SurveyPoint> points);

// The 画地 (SurveyKind::ClosedParcel) whose 画地名 stands inside the outline (drawing units);
// nothing when none does or several do.
std::optional<SurveyRecord> ParcelInside(std::span<const TAcadPoint> outline, std::span<const PlacedSurveyRecord> records);

// The table's typed rows: each corner with its SIMA number, name and height where it has them,
// else no number, the table's name and its coordinates at the shown millimetres (rounded by
// mode as the table rounds them); with the 画地's number and name when it has one.
SurveyRecord CoordinateTableRecord(std::span<const SurveyPoint> points, const std::optional<SurveyRecord>& parcel,
                                   int roundingMode);

}  // namespace orvik
