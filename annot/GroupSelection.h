// Group selection: annotate every triangle among picked lines and polylines of a split region.
#pragma once

#include <functional>
#include <vector>

#include "geom/DrawingRecords.h"
#include "geom/Records.h"
#include "kit/CommandFrame.h"

namespace orvik {

// The picked entities as drawing records: lines, polylines and their vertices.
struct SegmentGroup {
    std::vector<TAcadLineBlk> lines;
    std::vector<TLwpBlk> polylines;
    std::vector<TLwpEle> vertices;
};

// Same three vertices within 0.001 on x and y, in any order.
bool SameTriangle(const TAcadTriangle& a, const TAcadTriangle& b);

// Recovers the triangles of the group and writes their lengths (each side once) and numbers.
// A triangle found twice (a side drawn twice) is annotated once. onAnnotated hears of the
// triangles annotated, in numbering order.
void AnnotateSegmentGroup(host::CommandRun& run, SegmentGroup& group,
                          const std::function<void(host::CommandRun&, const std::vector<TAcadTriangle>&)>& onAnnotated = {});

}  // namespace orvik
