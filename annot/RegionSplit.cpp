/*
 * Splits a traced closed region into triangles, draws the cut lines with a record of the outline,
 * and optionally annotates every triangle. OriginOf measures the outline, and ArcsOf lists the arc
 * sides with their ends. SplitRegion traces the boundary around the pick and triangulates it with
 * the widest or the default method. It draws each cut and each arc chord on the side layer with
 * the same record attached, then annotates and tells the caller when the split succeeded.
 */
#include "annot/RegionSplit.h"

#include <cmath>
#include <string>

#include "base/NumberText.h"
#include "geom/ArcSegment.h"
#include "geom/PlaneGeometry.h"
#include "host/Messages.h"
#include "kit/AnnotationWriter.h"
#include "kit/HostRoutines.h"
#include "kit/NewEntities.h"
#include "records/HostPoints.h"
#include "settings/ToolSettings.h"

namespace orvik {

namespace {

// The outline as every triangle's lot record names it: its id, size and area, arcs apart.
OutlineOrigin OriginOf(const TracedOutline& traced) {
    const std::vector<TAcadPoint>& p = traced.points;
    long double twice = 0;
    // Fan sum from p[0], giving twice the signed area. For example, the square
    // (0,0),(1,0),(1,1),(0,1) adds 1 and 1, so twice is 2 and the area is 1.
    for (std::size_t i = 1; i + 1 < p.size(); ++i)
        twice += (p[i].x - p[0].x) * (p[i + 1].y - p[0].y) - (p[i + 1].x - p[0].x) * (p[i].y - p[0].y);
    // A clockwise outline gives a negative sum. The factor makes the area positive and applies the
    // same sign to the arc areas, so a bulge adds or removes area relative to the outline. A zero
    // sum counts as positive.
    const double orientation = twice < 0 ? -1 : 1;
    double arcs = 0;
    // The last side wraps back to p[0]; bulges beyond the point count are ignored.
    for (std::size_t i = 0; i < traced.bulges.size() && i < p.size(); ++i)
        arcs += orientation * ArcSegmentArea(p[i], p[(i + 1) % p.size()], traced.bulges[i]);
    // Size is the number of outline points; area is the positive straight-sided area; arcs are
    // kept apart.
    return {OutlineId(p), static_cast<int>(p.size()), static_cast<double>(orientation * twice / 2), arcs};
}

// The arc sides of the outline with their ends.
std::vector<OutlineArc> ArcsOf(const TracedOutline& traced) {
    const std::vector<TAcadPoint>& p = traced.points;
    std::vector<OutlineArc> arcs;
    for (std::size_t i = 0; i < traced.bulges.size() && i < p.size(); ++i) {
        // A zero bulge is a straight side and is left out.
        if (traced.bulges[i] != 0) arcs.push_back({p[i], p[(i + 1) % p.size()], traced.bulges[i]});
    }
    return arcs;
}

void AnnotateRegion(host::CommandRun& run, const CutRecord& cut, const std::vector<TAcadTriangle>& triangles,
                    const ListAnnotation& values) {
    const WriterTarget target = TargetOf(run);
    WrittenSegments written;
    for (const TAcadTriangle& t : triangles) {
        AnnotateListedTriangle(target, t, values, written, NumberSizeRead::BeforeTexts,
                               TriangleOrigin{cut.outline, ArcsOnSides(t, cut.arcs)});
    }
}

}  // namespace

void SplitRegion(host::CommandRun& run, const TAcadPoint& pick, bool annotate,
                 const RegionSplitOptions& options) {
    settings::ToolSettings& s = run.ctx.settings;
    host::IDocument& doc = *run.doc;
    const ListAnnotation values = PrepareListAnnotation(run);
    const double viewSize = host::AsReal(doc.GetVariable("VIEWSIZE"));

    const TracedOutline traced = TraceRegionOutline(run, pick);
    const std::vector<TAcadPoint>& outline = traced.points;
    // An empty outline draws nothing, but the host still comes to the front.
    if (!outline.empty()) {
        const RegionTriangulation split = s.widestSplit ? TriangulateRegionWidest(outline, viewSize)
                                                        : TriangulateRegion(outline, viewSize);
        auto modelSpace = doc.ModelSpace();
        const CutRecord cutRecord{OriginOf(traced), ArcsOf(traced)};
        // The cuts, then the chord of each arc side: the triangles run along it and its length
        // is written on it. Each keeps the outline, for 群選択 after 分割.
        std::vector<TAcadLine> lines = split.cuts;
        // The arc chords follow the cuts, so they are drawn as lines too.
        for (const OutlineArc& arc : cutRecord.arcs) lines.push_back({arc.from, arc.to});
        {
            host::NewEntities adding(doc, run.app);
            const host::XData record = CutRecordData(cutRecord);
            for (const TAcadLine& cut : lines) {
                // Every line gets the same record, which group selection later reads back to find
                // the outline.
                adding.On(s.sideLayer, [&] { return modelSpace->AddLine(ToHost(cut.st), ToHost(cut.ed)); })
                    ->SetXData(record);
            }
        }
        // The cuts are already drawn when a failure is reported; only annotation and the callback
        // are skipped.
        if (!split.ok) {
            run.ShowMessage("分割に失敗しました．", host::kIjCaption);
        } else {
            if (annotate) AnnotateRegion(run, cutRecord, split.triangles, values);
            if (options.onSplit) options.onSplit(run, {outline, traced.bulges, split.triangles});
        }
    }
    run.BringHostToFront();
}

}  // namespace orvik
