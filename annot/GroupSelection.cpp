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

void AnnotateSegmentGroup(host::CommandRun& run, SegmentGroup& group,
                          const std::function<void(host::CommandRun&, const std::vector<TAcadTriangle>&)>& onAnnotated) {
    const ListAnnotation values = PrepareListAnnotation(run);

    if (!group.polylines.empty()) PolylinesToSegments(group.lines, group.polylines, group.vertices);
    if (group.lines.empty()) {
        run.ShowMessage("線分またはポリラインではありません．.", host::kIjCaption);
        return;
    }
    std::vector<TAcadLine> segments;
    segments.reserve(group.lines.size());
    for (const TAcadLineBlk& l : group.lines) segments.push_back({l.st, l.ed});
    if (segments.size() < 3) return;
    const std::vector<TAcadTriangle> found = CollectTrianglesAlongLines(segments);
    if (found.empty()) return;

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
        AnnotateListedTriangle(target, t, values, written, NumberSizeRead::AtNumber);
    }
    run.BringHostToFront();
    if (onAnnotated) onAnnotated(run, annotated);
}

}  // namespace orvik
