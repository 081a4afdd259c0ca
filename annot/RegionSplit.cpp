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
    for (std::size_t i = 1; i + 1 < p.size(); ++i)
        twice += (p[i].x - p[0].x) * (p[i + 1].y - p[0].y) - (p[i + 1].x - p[0].x) * (p[i].y - p[0].y);
    const double orientation = twice < 0 ? -1 : 1;
    double arcs = 0;
    for (std::size_t i = 0; i < traced.bulges.size() && i < p.size(); ++i)
        arcs += orientation * ArcSegmentArea(p[i], p[(i + 1) % p.size()], traced.bulges[i]);
    return {OutlineId(p), static_cast<int>(p.size()), static_cast<double>(orientation * twice / 2), arcs};
}

// The arc sides of the outline that are sides of t, each bulge seen along t's side.
std::vector<SideArc> ArcsOnSides(const TAcadTriangle& t, const TracedOutline& traced) {
    const std::vector<TAcadPoint>& p = traced.points;
    const TAcadPoint* corners[] = {&t.p1, &t.p2, &t.p3};
    std::vector<SideArc> arcs;
    for (std::size_t i = 0; i < traced.bulges.size() && i < p.size(); ++i) {
        if (traced.bulges[i] == 0) continue;
        const TAcadPoint& from = p[i];
        const TAcadPoint& to = p[(i + 1) % p.size()];
        for (int side = 0; side < 3; ++side) {
            const TAcadPoint& a = *corners[side];
            const TAcadPoint& b = *corners[(side + 1) % 3];
            if (SamePoint(a, from, kSameVertex) && SamePoint(b, to, kSameVertex))
                arcs.push_back({side, traced.bulges[i]});
            else if (SamePoint(a, to, kSameVertex) && SamePoint(b, from, kSameVertex))
                arcs.push_back({side, -traced.bulges[i]});
        }
    }
    return arcs;
}

void AnnotateRegion(host::CommandRun& run, const TracedOutline& traced, const std::vector<TAcadTriangle>& triangles,
                    const ListAnnotation& values) {
    const WriterTarget target = TargetOf(run);
    const OutlineOrigin outline = OriginOf(traced);
    WrittenSegments written;
    for (const TAcadTriangle& t : triangles) {
        AnnotateListedTriangle(target, t, values, written, NumberSizeRead::BeforeTexts,
                               TriangleOrigin{outline, ArcsOnSides(t, traced)});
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
    if (!outline.empty()) {
        const RegionTriangulation split = s.widestSplit ? TriangulateRegionWidest(outline, viewSize)
                                                        : TriangulateRegion(outline, viewSize);
        auto modelSpace = doc.ModelSpace();
        // The cuts, then the chord of each arc side: the triangles run along it and its length
        // is written on it.
        std::vector<TAcadLine> lines = split.cuts;
        for (std::size_t i = 0; i < traced.bulges.size() && i < outline.size(); ++i) {
            if (traced.bulges[i] != 0) lines.push_back({outline[i], outline[(i + 1) % outline.size()]});
        }
        {
            host::NewEntities adding(doc, run.app);
            for (const TAcadLine& cut : lines) {
                adding.On(s.sideLayer, [&] { return modelSpace->AddLine(ToHost(cut.st), ToHost(cut.ed)); });
            }
        }
        if (!split.ok) {
            run.ShowMessage("分割に失敗しました．", host::kIjCaption);
        } else {
            if (annotate) AnnotateRegion(run, traced, split.triangles, values);
            if (options.onSplit) options.onSplit(run, {outline, traced.bulges, split.triangles});
        }
    }
    run.BringHostToFront();
}

}  // namespace orvik
