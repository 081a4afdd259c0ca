/*
 * Links a coordinate table's points to the SIMA records in the drawing and builds the table's
 * record. TakeSimaIdentity gives each point the first single-corner point record lying on it. It
 * renames the points only when every point ends up with a named origin, and HasSimaNames later
 * checks whether that rename happened. ParcelInside picks the one closed parcel whose label lies
 * inside the outline. CoordinateTableRecord then writes each corner from its SIMA origin where
 * there is one, else from the table's name and its rounded, shown coordinates.
 */
#include "area/TableCorners.h"

#include <algorithm>
#include <cmath>

#include "base/NumberText.h"
#include "geom/PointInPolygon.h"
#include "geom/Rounding.h"

namespace orvik {

namespace {

constexpr int kShownDecimals = 3;
constexpr double kRayLength = 1e12;

bool IsAt(const SurveyCorner& corner, const SurveyPoint& point) {
    return std::hypot(corner.x - point.x, corner.y - point.y) < kSamePointDistance;
}

// Formats to three decimals with the table's rounding mode and reads the result back, so the
// record holds exactly what the table shows, e.g. 12.3456 becomes 12.346 where the mode rounds to
// nearest.
double Shown(double value, int roundingMode) { return base::TextToReal(FormatRounded(kShownDecimals, roundingMode, value)); }

}  // namespace

void TakeSimaIdentity(std::vector<SurveyPoint>& points, std::span<const PlacedSurveyRecord> records) {
    for (SurveyPoint& point : points) {
        for (const PlacedSurveyRecord& placed : records) {
            const SurveyRecord& r = placed.record;
            // The break makes the first matching record win when several stand on the same point.
            if (r.kind != SurveyKind::Point || r.corners.size() != 1 || !IsAt(r.corners.front(), point)) continue;
            point.origin = r.corners.front();
            break;
        }
    }
    // Names are taken for all points or for none, so a table never mixes SIMA names with its own.
    const bool named = std::all_of(points.begin(), points.end(), [](const SurveyPoint& p) { return p.origin && !p.origin->name.empty(); });
    if (!named) return;
    for (SurveyPoint& point : points) point.name = point.origin->name;
}

bool HasSimaNames(std::span<const SurveyPoint> points) {
    // Empty input counts as not renamed, even though all_of alone would return true for it.
    return !points.empty() &&
           std::all_of(points.begin(), points.end(), [](const SurveyPoint& p) { return p.origin && p.name == p.origin->name; });
}

std::optional<SurveyRecord> ParcelInside(std::span<const TAcadPoint> outline, std::span<const PlacedSurveyRecord> records) {
    std::optional<SurveyRecord> found;
    for (const PlacedSurveyRecord& placed : records) {
        if (placed.record.kind != SurveyKind::ClosedParcel) continue;
        // Only the label's x and y matter; the height is set to zero for the test.
        const TAcadPoint at{placed.at.x, placed.at.y, 0};
        if (!PointInPolygon(at, outline, static_cast<int>(outline.size()), kRayLength)) continue;
        // A second parcel label inside the outline makes the match ambiguous, so no parcel is
        // returned.
        if (found) return std::nullopt;
        found = placed.record;
    }
    return found;
}

SurveyRecord CoordinateTableRecord(std::span<const SurveyPoint> points, const std::optional<SurveyRecord>& parcel,
                                   int roundingMode) {
    // Without a parcel, the number and name stay empty; SimaOfSurveyRecords later names such a
    // table 座標求積表N.
    SurveyRecord record{SurveyKind::Table, parcel ? parcel->parcelNumber : "", parcel ? parcel->parcelName : "", {}};
    for (const SurveyPoint& p : points) {
        // A corner from SIMA keeps its number, name and height. Any other corner gets no number
        // and no height.
        record.corners.push_back(p.origin ? *p.origin
                                          : SurveyCorner{"", p.name, Shown(p.x, roundingMode), Shown(p.y, roundingMode), std::nullopt});
    }
    return record;
}

}  // namespace orvik
