#include "annot/GroupSelection.h"

#include <algorithm>
#include <array>

#include "annot/AnnotationWriter.h"
#include "annot/HostPoints.h"
#include "app/ToolSettings.h"
#include "geom/AcadCtrl2016.h"
#include "host/HostRoutines.h"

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

void AnnotateSegmentGroup(host::CommandRun& run, SegmentGroup& group) {
    app::ToolSettings& s = run.ctx.settings;
    host::IDocument& doc = *run.doc;
    const double sideTextHeight = app::TextToReal(s.sideTextHeight);
    const double scaleDivisor = app::TextToReal(s.scaleDivisor);
    host::EnsureLayer(doc, s.textLayer, false);
    host::EnsureLayer(doc, s.sideLayer, false);
    host::EnsureLayer(doc, s.heightLayer, false);
    const host::AngleSettings angles = host::ReadAngleSettings(doc);

    if (!group.polylines.empty()) PolylinesToSegments(group.lines, group.polylines, group.vertices);
    if (group.lines.empty()) {
        run.ShowMessage("線分またはポリラインではありません．.", "IJ_Orvik");
        return;
    }
    std::vector<TAcadLine> segments;
    segments.reserve(group.lines.size());
    for (const TAcadLineBlk& l : group.lines) segments.push_back({l.st, l.ed});
    if (segments.size() < 3) return;
    const std::vector<TAcadTriangle> found = CollectTriangles(segments);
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
        if (s.method == 1) {
            TAcadPoint baseStart, baseEnd, apex, foot = t.p1;
            FindAltitude(t, baseStart, baseEnd, apex, foot);
            if (!written.Contains(baseStart, baseEnd)) {
                WriteLengthText(target, baseStart, baseEnd, sideTextHeight, scaleDivisor, angles,
                                false, s.textLayer);
                written.Add(baseStart, baseEnd);
            }
            WriteLengthText(target, apex, foot, sideTextHeight, scaleDivisor, angles, false,
                            s.textLayer);
            auto line = doc.ModelSpace()->AddLine(ToHost(apex), ToHost(foot));
            line->SetLayer(s.heightLayer);
            line->Update();
            WriteNumberBaseHeight(target, t, baseStart, baseEnd, apex, foot, s.nextNumber,
                                  app::TextToReal(s.numberRadius),
                                  app::TextToReal(s.numberTextHeight), angles);
        } else {
            for (const auto& [a, b] : {std::pair{t.p1, t.p2}, {t.p2, t.p3}, {t.p3, t.p1}}) {
                if (written.Contains(a, b)) continue;
                WriteLengthText(target, a, b, sideTextHeight, scaleDivisor, angles, false,
                                s.textLayer);
                written.Add(a, b);
            }
            WriteNumberThreeSide(target, t, s.nextNumber, app::TextToReal(s.numberRadius),
                                 app::TextToReal(s.numberTextHeight), angles);
        }
        app::SetNextNumber(s, s.nextNumber + 1);
    }
    run.BringHostToFront();
}

}  // namespace orvik
