/*
 * Builds a triangle on a picked baseline from the two configured side lengths, and lets the user
 * swap the two sides on the last triangle built. BaselineClick picks a segment, moves the pick
 * onto it and passes the point and the segment's ends to BuildTriangleFromBaseline. That function
 * chooses the side of the line, either from fence counts against LINE entities when autoSide is on
 * or from a point the user gives. It then places the third vertex, stores the triangle in the
 * shared state, turns on the creation log and annotates. SwapClick runs only after such a build
 * has set swapEnabled and the stored triangle. It deletes the logged entities, moves the apex to
 * the solution with the two lengths exchanged, and annotates again.
 */
#include "annot/Baseline.h"

#include <numbers>
#include <optional>
#include <utility>

#include "annot/Commands.h"
#include "geom/PlaneGeometry.h"
#include "geom/TriangleGeometry.h"
#include "kit/AnnotationWriter.h"
#include "kit/HostRoutines.h"
#include "kit/SegmentPick.h"
#include "records/HostPoints.h"
#include "settings/SettingNumbers.h"

namespace orvik {

namespace {

// A quarter turn added to the baseline angle g gives the direction perpendicular to the baseline.
constexpr double kHalfPi = std::numbers::pi / 2;
constexpr double kFenceOvershoot = 0.1;  // a fence ends just past R on the other side
constexpr double kFarFactor = 5000;      // × VIEWSIZE: beyond anything visible
constexpr char kEscape[] = "\x1b";

// LINE entities a fence from `from` to `to` crosses.
int FenceCount(host::ISelectionSet& set, const TAcadPoint& from, const TAcadPoint& to) {
    // The filter pairs group code 0 (entity type) with "LINE", so only LINE entities crossed by
    // the two-point fence are counted; the set must be cleared before each call.
    set.SelectByPolygon(host::kSelectFence, {ToHost(from), ToHost(to)},
                        host::SelectionFilter{{0}, {"LINE"}});
    return set.Count();
}

// The candidate of ThirdVertex nearer to `to` (the first on a tie).
TAcadPoint Nearer(const TAcadPoint& c1, const TAcadPoint& c2, const TAcadPoint& to) {
    // The strict comparison keeps c1 when both candidates are equally far from `to`.
    return Distance2D(c2, to) < Distance2D(c1, to) ? c2 : c1;
}

}  // namespace

// The result depends on the current settings: side lengths are scaled by baselineMultiplier, the
// side comes from the drawing or the user, and the triangle is stored for SwapClick before it is
// annotated.
void BuildTriangleFromBaseline(host::CommandRun& run, const TAcadPoint& r, const TAcadPoint& s,
                               const TAcadPoint& e) {
    settings::ToolSettings& settings = run.ctx.settings;
    host::IDocument& doc = *run.doc;
    const double sideTextHeight = settings::Number(settings, &settings::ToolSettings::sideTextHeight);
    const double scaleDivisor = settings::Number(settings, &settings::ToolSettings::scaleDivisor);
    const double multiplier = settings::Number(settings, &settings::ToolSettings::baselineMultiplier);
    // Fence length from R, scaled by the visible height; for example, a VIEWSIZE of 200 gives
    // 1,000,000 drawing units.
    const double far = host::AsReal(doc.GetVariable("VIEWSIZE")) * kFarFactor;
    const double g = static_cast<double>(LineAngle(s, e));
    const double length = static_cast<double>(Distance2D(s, e));
    double a = settings::Number(settings, &settings::ToolSettings::sideA) * multiplier;
    double b = settings::Number(settings, &settings::ToolSettings::sideB) * multiplier;
    // When R is farther from S than from E, the two lengths trade places in the ThirdVertex call
    // below. For example, with S=(0,0), E=(10,0) and R=(8,0), RS is 8 and RE is 2, so sideA is
    // paired with E.
    if (Distance2D(r, s) > Distance2D(r, e)) std::swap(a, b);
    // A non-positive area means the three lengths cannot close into a triangle; nothing is stored
    // or drawn.
    if (TriangleAreaBySides(length, a, b) <= 0) {
        run.ShowMessage("三角が作成できません．", "IJcad_Orvik");
        return;
    }

    // Each fence runs from far out on one side of the baseline to just past R on the other side,
    // so it crosses the baseline itself plus whatever lines lie on its far side.
    const TAcadPoint farPlus = PolarPoint(r, far, g + kHalfPi);
    const TAcadPoint nearMinus = PolarPoint(r, -kFenceOvershoot, g + kHalfPi);
    const TAcadPoint farMinus = PolarPoint(r, -far, g + kHalfPi);
    const TAcadPoint nearPlus = PolarPoint(r, kFenceOvershoot, g + kHalfPi);
    int countPlus = 0, countMinus = 0;
    // With autoSide off, both counts stay 0, so the test below always asks the user.
    if (settings.autoSide) {
        host::TempSelectionSet set(doc);
        set->Clear();
        countPlus = FenceCount(*set, farPlus, nearMinus);
        set->Clear();
        countMinus = FenceCount(*set, farMinus, nearPlus);
    }
    // Both fences crossing the baseline only (count 1) or neither: the drawing does not tell.
    TAcadPoint side;
    // A count of exactly 1 means that side holds nothing but the baseline. For example, countPlus
    // 1 and countMinus 3 choose farPlus; 1 and 1, or 2 and 0, ask the user.
    if ((countPlus == 1) == (countMinus == 1)) {
        // Escape is sent before the point prompt is issued.
        doc.SendCommand(kEscape);
        side = FromHost(doc.Utility()->GetPoint(std::nullopt, "作成側を指示 : "));
    } else {
        side = countPlus == 1 ? farPlus : farMinus;
    }

    TAcadPoint c1, c2;
    // Without two solutions the build ends silently, leaving the stored triangle, the log and
    // swapEnabled as they were.
    if (ThirdVertex(s, e, a, b, c1, c2) != 2) return;
    // The two solutions mirror each other across S–E, so the one nearer the side point lies on the
    // chosen side.
    const TAcadPoint c = Nearer(c1, c2, side);
    // SwapClick reads and rewrites this triangle; its p3 is the apex.
    run.ctx.state.baselineTriangle = TAcadTriangle{s, e, c};
    const host::AngleSettings angles = host::ReadAngleSettings(doc);
    host::CreationLog& log = run.ctx.state.CreationLog;
    // The log starts empty and recording, so a later swap deletes only the ids gathered from here
    // on.
    log.ids.clear();
    log.recording = true;
    run.ctx.state.swapEnabled = true;
    AnnotateTriangle(TargetOf(run), {s, e, c}, sideTextHeight, scaleDivisor, angles,
                     settings.method == 0);
    run.BringHostToFront();
}

void Button1Click(host::CommandContext& ctx) { BaselineClick(ctx, {}); }

// onDone runs after every successful pick, even when the build stops early because the lengths
// fail.
void BaselineClick(host::CommandContext& ctx, const RunObserver& onDone) {
    const host::FrameRow row{
        .escapeFirst = true, .escapeLast = true, .errors = host::ErrorPolicy::Quiet};
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        const host::PickedSegment picked = host::PickSegment(*run.doc, "基準線を選択 : ");
        // A cancelled or failed pick ends the run with nothing built and onDone not called.
        if (!picked.ok) return;
        // A pick on the segment moves onto it; for a polyline this is the foot the pick chose
        // its segment by. Beyond the ends the picked point stays.
        TAcadPoint r = FromHost(picked.pickPoint);
        TAcadPoint foot;
        if (PerpendicularFoot(r, picked.start, picked.end, true, foot)) r = foot;
        BuildTriangleFromBaseline(run, r, picked.start, picked.end);
        if (onDone) onDone(run);
    });
}

void Button9Click(host::CommandContext& ctx) { SwapClick(ctx, {}); }

// Rebuilds the stored triangle with the lengths of its sides to A and B exchanged. It deletes what
// the last annotation logged and writes the triangle again.
void SwapClick(host::CommandContext& ctx, const RunObserver& onDone) {
    // A disabled button does nothing.
    if (!ctx.state.swapEnabled || !ctx.state.baselineTriangle) return;
    const host::FrameRow row{.errors = host::ErrorPolicy::Reporting};
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        settings::ToolSettings& settings = ctx.settings;
        host::IDocument& doc = *run.doc;
        const double sideTextHeight = settings::Number(settings, &settings::ToolSettings::sideTextHeight);
        const double scaleDivisor = settings::Number(settings, &settings::ToolSettings::scaleDivisor);
        const bool threeSide = settings.method == 0;
        const host::AngleSettings angles = host::ReadAngleSettings(doc);

        TAcadTriangle& triangle = *ctx.state.baselineTriangle;
        const TAcadPoint a = triangle.p1, b = triangle.p2, c = triangle.p3;
        const double m = static_cast<double>(Distance2D(a, c));
        const double o = static_cast<double>(Distance2D(b, c));
        TAcadPoint p1, p2, q1, q2;
        // The present solutions use the current lengths to C; the exchanged solutions use the same
        // lengths swapped between A and B.
        const int present = ThirdVertex(a, b, m, o, p1, p2);
        const int exchanged = ThirdVertex(a, b, o, m, q1, q2);
        // If either pair lacks two solutions, nothing changes.
        if (present != 2 || exchanged != 2) return;
        const TAcadPoint p = Nearer(p1, p2, c);
        const TAcadPoint q = Nearer(q1, q2, c);
        // p is essentially C itself, so the candidate farther from C is normally q, the exchanged
        // apex on C's side. Because the stored p3 is overwritten below, a second swap goes back to
        // the first apex.
        const TAcadPoint newC = Distance2D(p, c) > Distance2D(q, c) ? p : q;
        triangle.p3 = newC;
        // Sets the next number one lower before the triangle is annotated again.
        settings::SetNextNumber(settings, settings.nextNumber - 1);

        host::CreationLog& log = ctx.state.CreationLog;
        bool eraseFailed = false;
        // A failed delete does not stop the loop; the remaining ids are still tried.
        if (log.recording && !log.ids.empty()) {
            for (host::ObjectId id : log.ids) {
                try {
                    doc.ObjectIdToObject(id)->Delete();
                } catch (const std::exception&) {
                    eraseFailed = true;
                }
            }
        }
        // Any failure turns recording off, so the next swap deletes nothing. Otherwise recording
        // is on afterwards even if it was off before. The ids are dropped in both cases.
        log.recording = !eraseFailed;
        log.ids.clear();
        AnnotateTriangle(TargetOf(run), {a, b, newC}, sideTextHeight, scaleDivisor, angles,
                         threeSide);
        // Regenerates the drawing after the deletions and the new annotation.
        doc.Regen(0);
        run.BringHostToFront();
        if (onDone) onDone(run);
    });
}

}  // namespace orvik
