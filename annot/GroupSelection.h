// Group selection: annotate every triangle among picked lines and polylines of a split region.
#pragma once

#include <functional>
#include <vector>

#include "geom/DrawingRecords.h"
#include "geom/Records.h"
#include "kit/AnnotationWriter.h"
#include "kit/CommandFrame.h"
#include "records/LotRecord.h"

namespace orvik {

// A picked line that a split drew, with the outline it keeps.
struct PickedCut {
    TAcadLine line;
    CutRecord record;
};

// The picked entities as drawing records: lines, polylines and their vertices; and the lines
// among them that carry a split's record.
struct SegmentGroup {
    std::vector<TAcadLineBlk> lines;
    std::vector<TLwpBlk> polylines;
    std::vector<TLwpEle> vertices;
    std::vector<PickedCut> cuts;
};

// Where a triangle of the group came from: the outline of the first cut that is one of its
// sides; nothing (a triangle of picked lines) when none is.
TriangleOrigin OriginAlongCuts(const TAcadTriangle& t, const std::vector<PickedCut>& cuts);

// What 群選択 says when the picked entities hold no triangle.
inline constexpr char kNoTriangleMessage[] = "選択した図形に三角形がありません．三角形の辺をすべて選択してください．";

// Same three vertices within 0.001 on x and y, in any order.
bool SameTriangle(const TAcadTriangle& a, const TAcadTriangle& b);

// Recovers the triangles of the group and writes their lengths (each side once) and numbers,
// each number with its origin (OriginAlongCuts). A group with no triangle says so. A triangle
// found twice (a side drawn twice) is annotated once. onAnnotated hears of the
// triangles annotated, in numbering order.
void AnnotateSegmentGroup(host::CommandRun& run, SegmentGroup& group,
                          const std::function<void(host::CommandRun&, const std::vector<TAcadTriangle>&)>& onAnnotated = {});

}  // namespace orvik
