/*
 * Completes a triangle from two picked segments that share a corner. TwoSidesClick picks the two
 * segments quietly and passes their ends to CompleteTwoSides. That function intersects the two
 * lines and requires each segment to have an end within 0.01 of the intersection. It then draws
 * the third side between the far ends and annotates the triangle: with base, height and altitude
 * line when method is 1, or with three side lengths otherwise. Afterwards it raises the next
 * number by one.
 */
#include "annot/TwoSides.h"

#include <exception>

#include "annot/Commands.h"
#include "geom/PlaneGeometry.h"
#include "geom/TriangleGeometry.h"
#include "host/Messages.h"
#include "kit/AnnotationWriter.h"
#include "kit/HostRoutines.h"
#include "kit/SegmentPick.h"
#include "settings/SettingNumbers.h"

namespace orvik {

namespace {

// Largest distance from the intersection at which a segment end still counts as the shared corner.
constexpr double kCornerTolerance = 0.01;

}  // namespace

void CompleteTwoSides(host::CommandRun& run, const TAcadPoint& a1, const TAcadPoint& a2,
                      const TAcadPoint& b1, const TAcadPoint& b2) {
    settings::ToolSettings& s = run.ctx.settings;
    host::IDocument& doc = *run.doc;
    const double sideTextHeight = settings::Number(s, &settings::ToolSettings::sideTextHeight);
    const double scaleDivisor = settings::Number(s, &settings::ToolSettings::scaleDivisor);
    const host::AngleSettings angles = host::ReadAngleSettings(doc);

    TAcadPoint x;
    // When meet is false, x is not used for drawing, because the check below stops first.
    const bool meet = IntersectLines(a1, a2, b1, b2, false, x);
    const Real dA1 = Distance2D(x, a1), dA2 = Distance2D(x, a2);
    const Real dB1 = Distance2D(x, b1), dB2 = Distance2D(x, b2);
    // Written so that a NaN distance also counts as "not at the corner".
    const bool aAtCorner = dA1 <= kCornerTolerance || dA2 <= kCornerTolerance;
    const bool bAtCorner = dB1 <= kCornerTolerance || dB2 <= kCornerTolerance;
    if (!meet || !aAtCorner || !bAtCorner) {
        run.ShowMessage("2 線分の端点がつながっていません．", host::kAcadCaption);
        return;
    }
    // The far end is the end farther from the corner, with a tie giving a1. For example, with
    // a1=(0,0), a2=(5,0) and x at the origin, farA is (5,0).
    const TAcadPoint farA = dA2 > dA1 ? a2 : a1;
    const TAcadPoint farB = dB2 > dB1 ? b2 : b1;

    const WriterTarget target = TargetOf(run);
    RequireNumberLeft(s);
    host::EnsureLayer(doc, s.sideLayer, false);
    DrawSideLine(target, farA, farB, true, s.sideLayer);
    const TAcadTriangle t{x, farA, farB};
    // Method 1 writes the altitude and the base. foot is seeded with the corner before
    // FindAltitude fills the four points.
    if (s.method == 1) {
        TAcadPoint baseStart, baseEnd, apex, foot = t.p1;
        FindAltitude(t, baseStart, baseEnd, apex, foot);
        host::EnsureLayer(doc, s.textLayer, false);
        // The altitude length is written first, then the base length, both on the text layer.
        WriteLengthText(target, apex, foot, sideTextHeight, scaleDivisor, angles, true, s.textLayer);
        WriteLengthText(target, baseStart, baseEnd, sideTextHeight, scaleDivisor, angles, true,
                        s.textLayer);
        host::EnsureLayer(doc, s.heightLayer, false);
        DrawSideLine(target, apex, foot, true, s.heightLayer);
        WriteNumberBaseHeight(target, t, baseStart, baseEnd, apex, foot, s.nextNumber,
                              settings::Number(s, &settings::ToolSettings::numberRadius),
                              settings::Number(s, &settings::ToolSettings::numberTextHeight),
                              angles);
    } else {
        host::EnsureLayer(doc, s.textLayer, false);
        WriteSideLengths(target, t, sideTextHeight, scaleDivisor, angles, s.textLayer);
        WriteNumberThreeSide(target, t, s.nextNumber, settings::Number(s, &settings::ToolSettings::numberRadius),
                             settings::Number(s, &settings::ToolSettings::numberTextHeight), angles);
    }
    // The number goes up only after a successful completion; the early return leaves it unchanged.
    settings::SetNextNumber(s, s.nextNumber + 1);
}

void Button8Click(host::CommandContext& ctx) { TwoSidesClick(ctx, {}); }

void TwoSidesClick(host::CommandContext& ctx, const RunObserver& onDone) {
    const host::FrameRow row{
        .reset = true, .cancel = 1, .snapOff = true, .errors = host::ErrorPolicy::Reporting};
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        host::PickedSegment a, b;
        // The two picks are quiet: a cancelled or failed pick ends the command silently.
        try {
            a = host::PickSegment(*run.doc, "三角形の1辺を選択 : ");
            // The second side is asked for only when the first pick succeeded.
            if (a.ok) b = host::PickSegment(*run.doc, "三角形の他の1辺を選択 : ");
        } catch (const std::exception&) {
            return;
        }
        if (!a.ok || !b.ok) return;
        CompleteTwoSides(run, a.start, a.end, b.start, b.end);
        if (onDone) onDone(run);
    });
}

}  // namespace orvik
