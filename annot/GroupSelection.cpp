/*
 * Finds the triangles formed by picked segments and annotates each one once. AnnotateSegmentGroup
 * expands polylines into line records and recovers triangles along the segments. It skips any
 * triangle SameTriangle matches against one already done, and writes each remaining triangle with
 * the origin OriginAlongCuts finds among the picked cut lines. One WrittenSegments object is
 * shared across the loop, so the writer can see which sides earlier triangles already wrote.
 */
#include "annot/GroupSelection.h"

#include <algorithm>
#include <array>

#include "geom/PlaneGeometry.h"
#include "geom/TriangleRecovery.h"
#include "geom/TrianglesAlongLines.h"
#include "host/Messages.h"
#include "kit/AnnotationWriter.h"
#include "kit/HostRoutines.h"
#include "records/HostPoints.h"
#include "settings/ToolSettings.h"

namespace orvik {

// Sorting the pointers puts the array at its first permutation, so next_permutation walks all six
// vertex orders of b against a's fixed order.
bool SameTriangle(const TAcadTriangle& a, const TAcadTriangle& b) {
    std::array<const TAcadPoint*, 3> q{&b.p1, &b.p2, &b.p3};
    std::sort(q.begin(), q.end());
    do {
        if (SamePoint(a.p1, *q[0], kSameVertex) && SamePoint(a.p2, *q[1], kSameVertex) &&
            SamePoint(a.p3, *q[2], kSameVertex)) {
            return true;
        }
    } while (std::next_permutation(q.begin(), q.end()));
    return false;
}

// A cut matches a side in either direction within kSameVertex. The first matching cut in the list
// wins, and the arcs kept are those of its record that lie on t's sides.
TriangleOrigin OriginAlongCuts(const TAcadTriangle& t, const std::vector<PickedCut>& cuts) {
    const TAcadPoint* corners[] = {&t.p1, &t.p2, &t.p3};
    const auto isSide = [&](const TAcadLine& line) {
        for (int side = 0; side < 3; ++side) {
            const TAcadPoint& a = *corners[side];
            const TAcadPoint& b = *corners[(side + 1) % 3];
            if ((SamePoint(a, line.st, kSameVertex) && SamePoint(b, line.ed, kSameVertex)) ||
                (SamePoint(a, line.ed, kSameVertex) && SamePoint(b, line.st, kSameVertex)))
                return true;
        }
        return false;
    };
    for (const PickedCut& cut : cuts) {
        if (isSide(cut.line)) return {cut.record.outline, ArcsOnSides(t, cut.record.arcs)};
    }
    return {};
}

void AnnotateSegmentGroup(host::CommandRun& run, SegmentGroup& group,
                          const std::function<void(host::CommandRun&, const std::vector<TAcadTriangle>&)>& onAnnotated) {
    const ListAnnotation values = PrepareListAnnotation(run);

    // Polyline segments are appended to group.lines, so everything after this point sees only
    // lines.
    if (!group.polylines.empty()) PolylinesToSegments(group.lines, group.polylines, group.vertices);
    // This catches polylines that produced no segments.
    if (group.lines.empty()) {
        run.ShowMessage("線分またはポリラインではありません．.", host::kIjCaption);
        return;
    }
    std::vector<TAcadLine> segments;
    segments.reserve(group.lines.size());
    for (const TAcadLineBlk& l : group.lines) segments.push_back({l.st, l.ed});
    const std::vector<TAcadTriangle> found =
        segments.size() < 3 ? std::vector<TAcadTriangle>{} : CollectTrianglesAlongLines(segments);
    if (found.empty()) {
        run.ShowMessage(kNoTriangleMessage, host::kIjCaption);
        return;
    }

    const WriterTarget target = TargetOf(run);
    WrittenSegments written;
    std::vector<TAcadTriangle> annotated;
    for (const TAcadTriangle& t : found) {
        // A side drawn twice makes the same triangle appear twice; it is numbered once.
        if (std::any_of(annotated.begin(), annotated.end(),
                        [&](const TAcadTriangle& done) { return SameTriangle(t, done); })) {
            continue;
        }
        annotated.push_back(t);
        // Every kept triangle is written with the shared `written` state, in the order the
        // collection returned it.
        AnnotateListedTriangle(target, t, values, written, NumberSizeRead::AtNumber, OriginAlongCuts(t, group.cuts));
    }
    run.BringHostToFront();
    // The observer receives only the triangles kept after duplicates were dropped.
    if (onAnnotated) onAnnotated(run, annotated);
}

}  // namespace orvik
