// The lot record a number text carries beside its area record: where its triangle lies and,
// for a triangle of a traced outline, what the whole outline was, as extended data of the
// application "LT_ORVIK_LOT". With it a table can be checked against the ground the triangles
// cover and against the outlines they were cut from. The area record ("LT_ORVIK") stays as it
// is; a text without a lot record is simply not checked this way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geom/Records.h"
#include "host/Host.h"

namespace orvik {

inline constexpr const char* kLotRecordApp = "LT_ORVIK_LOT";
inline constexpr const char* kCutRecordApp = "LT_ORVIK_CUT";

// An arc of the outline whose chord is a side of the triangle.
struct SideArc {
    int side = 0;      // 0: P1–P2, 1: P2–P3, 2: P3–P1
    double bulge = 0;  // seen along the side as named (positive: the arc lies right of it)
};

// The outline a triangle was cut from. Drawing units.
struct OutlineOrigin {
    std::string id;  // the same for every triangle of one outline
    int vertexCount = 0;
    double chordArea = 0;  // the outline with straight sides
    double arcArea = 0;    // what its arc sides add (negative where they bulge in)
};

struct LotRecord {
    TAcadTriangle corners;
    std::optional<OutlineOrigin> outline;
    std::vector<SideArc> arcs;  // only with an outline
};

// A number text as a table gathers it: its text and its lot record, when it has one.
struct NumberedLot {
    std::string numberText;
    std::optional<LotRecord> lot;
};

// Groups: 1001 name; 1010 P1, P2, P3; with an outline 1000 id, 1071 vertex count, 1040 chord
// area, 1040 arc area, then 1070 side and 1040 bulge per arc.
host::XData LotRecordData(const LotRecord& record);

// The record of the text's extended data of the application, or nothing when it has none or
// data of another shape.
std::optional<LotRecord> LotRecordOf(const host::XData& data);

// Writes the record, replacing any earlier one.
void AttachLotRecord(host::IAcadObject& text, const LotRecord& record);

// An arc side of a traced outline: its ends in the outline's order and its bulge.
struct OutlineArc {
    TAcadPoint from;
    TAcadPoint to;
    double bulge = 0;
};

// The record a split leaves on each line it draws (its cuts and the chords of arc sides): the
// outline they were cut from, so that the triangles 群選択 later finds along them know it.
struct CutRecord {
    OutlineOrigin outline;
    std::vector<OutlineArc> arcs;
};

// Groups: 1001 name; 1000 id, 1071 vertex count, 1040 chord area, 1040 arc area, then per arc
// 1010 from, 1010 to and 1040 bulge.
host::XData CutRecordData(const CutRecord& record);
std::optional<CutRecord> CutRecordOf(const host::XData& data);

// The arcs among `arcs` whose chord is a side of t, each bulge seen along t's side.
std::vector<SideArc> ArcsOnSides(const TAcadTriangle& t, const std::vector<OutlineArc>& arcs);

// An outline's id: its vertices in order, as a text of 16 hexadecimal digits. The same outline
// traced again gets the same id.
std::string OutlineId(const std::vector<TAcadPoint>& outline);

}  // namespace orvik
