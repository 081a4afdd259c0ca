/*
 * Binds each tool-window button to a command step and runs that step with hooks. kSteps pairs a
 * ControlId with a command-line name, the help text for its answers and a run function. Each run
 * function calls the button's click handler with a callback or observer. Once the command has
 * split, numbered or tabulated, that callback rereads the table settings and reports triangles,
 * scaled by scaleDivisor, to onTriangles and an area cross-check to onCrossCheck. Settings that
 * cannot be read silence both hooks, and hooks left empty are skipped.
 */
#include "app/CommandSteps.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "annot/Commands.h"
#include "area/CoordinateTableCommand.h"
#include "area/LotCheck.h"
#include "area/RecordCommands.h"
#include "geom/PlaneGeometry.h"
#include "geom/TriangleGeometry.h"
#include "tools/Tools.h"

namespace orvik::app {

namespace {

// Adapts a click handler that takes no hooks to CommandStep's run signature; the hooks are
// ignored, so these steps report no triangles and no cross-check.
template <void (*Click)(host::CommandContext&)>
void Run(host::CommandContext& ctx, const StepHooks&) {
    Click(ctx);
}

// The table settings of the cross-check; nothing when they cannot give a table (the table
// command itself says so when it is run).
std::optional<AreaTableSettings> CheckSettings(const host::CommandContext& ctx) {
    // Only AreaTableSettingsError becomes nullopt; any other exception from ReadAreaTableSettings
    // still propagates to the caller of the step.
    try {
        return ReadAreaTableSettings(ctx.settings);
    } catch (const AreaTableSettingsError&) {
        return std::nullopt;
    }
}

// Divides each drawing distance by scaleDivisor and computes the area from those scaled sides.
// Numbers run on from firstNumber in input order, and a firstNumber of 0 or less leaves every
// number empty. For example, firstNumber 7 with three triangles gives "7", "8" and "9".
std::vector<StepTriangle> StepTriangles(const std::vector<TAcadTriangle>& triangles, int firstNumber,
                                        double scaleDivisor) {
    std::vector<StepTriangle> out;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const TAcadTriangle& t = triangles[i];
        // The sides go round the corners: a joins p1 and p2, b joins p2 and p3, and c closes back
        // to p1.
        const double a = static_cast<double>(Distance2D(t.p1, t.p2)) / scaleDivisor;
        const double b = static_cast<double>(Distance2D(t.p2, t.p3)) / scaleDivisor;
        const double c = static_cast<double>(Distance2D(t.p3, t.p1)) / scaleDivisor;
        const std::string number = firstNumber > 0 ? std::to_string(firstNumber + static_cast<int>(i)) : "";
        out.push_back({number, a, b, c, TriangleAreaBySides(a, b, c)});
    }
    return out;
}

// Like StepTriangles, but the sides come from each record's stored a, b and c and the number from
// its numberText, so the areas follow the table rather than the drawing's coordinates.
std::vector<StepTriangle> RecordTriangles(const AreaTable& table, double scaleDivisor) {
    std::vector<StepTriangle> out;
    for (const AreaRecord& r : table.records) {
        const double a = r.a / scaleDivisor, b = r.b / scaleDivisor, c = r.c / scaleDivisor;
        out.push_back({r.numberText, a, b, c, TriangleAreaBySides(a, b, c)});
    }
    return out;
}

// After a command that numbered triangles: the check of every numbered triangle in the drawing
// when each number has its lot record, else the step's own check.
void CrossCheckNumbered(host::CommandRun& run, const StepHooks& hooks, const AreaTableSettings& settings,
                        const std::function<AreaCrossCheck()>& ownCheck) {
    // ownCheck is invoked only when the drawing-wide check comes back empty, so the step's own
    // check is never computed when it would be discarded.
    const std::optional<AreaCrossCheck> whole = CheckDrawingLots(*run.doc, settings);
    hooks.onCrossCheck(whole ? *whole : ownCheck());
}

// RunRegion<true> is the step named "auto" and RunRegion<false> the one named "split" in kSteps;
// only the first numbers triangles and checks the drawing's numbered triangles.
template <bool annotate>
void RunRegion(host::CommandContext& ctx, const StepHooks& hooks) {
    RegionSplitOptions options;
    // Captured before the click, so the reported numbers start from the value in force when the
    // command began; 0 for the plain split leaves the numbers empty.
    const int firstNumber = annotate ? ctx.settings.nextNumber : 0;
    options.onSplit = [&](host::CommandRun& run, const RegionSplitResult& split) {
        // The settings are read inside the callback, after the command has split, not before the
        // click.
        const auto settings = CheckSettings(ctx);
        if (settings && hooks.onTriangles) {
            hooks.onTriangles(StepTriangles(split.triangles, firstNumber, settings->scaleDivisor));
        }
        // Without settings or a cross-check hook, no check is computed at all.
        if (!settings || !hooks.onCrossCheck) return;
        const auto ownCheck = [&] { return CheckSplit(split.triangles, split.outline, split.bulges, *settings); };
        if (annotate) CrossCheckNumbered(run, hooks, *settings, ownCheck);
        else hooks.onCrossCheck(ownCheck());
    };
    RegionSplitClick(ctx, annotate, options);
}

// Unlike RunRegion, it computes no cross-check for an empty selection, and it passes the captured
// nextNumber both to the triangle report and to CheckTriangles.
void RunGroup(host::CommandContext& ctx, const StepHooks& hooks) {
    const int firstNumber = ctx.settings.nextNumber;
    GroupSelectionClick(ctx, [&](host::CommandRun& run, const std::vector<TAcadTriangle>& triangles) {
        const auto settings = CheckSettings(ctx);
        if (settings && hooks.onTriangles) {
            hooks.onTriangles(StepTriangles(triangles, firstNumber, settings->scaleDivisor));
        }
        if (settings && hooks.onCrossCheck && !triangles.empty()) {
            CrossCheckNumbered(run, hooks, *settings, [&] { return CheckTriangles(triangles, *settings, firstNumber); });
        }
    });
}

// Compares corresponding corners in order with exact floating-point equality, so the same triangle
// with its corners rotated counts as different.
bool SameCorners(const TAcadTriangle& a, const TAcadTriangle& b) {
    const auto same = [](const TAcadPoint& p, const TAcadPoint& q) { return p.x == q.x && p.y == q.y; };
    return same(a.p1, b.p1) && same(a.p2, b.p2) && same(a.p3, b.p3);
}

// The check of every numbered triangle of the drawing, taken while the command has the host.
RunObserver DrawingCheck(host::CommandContext& ctx, const StepHooks& hooks, std::optional<AreaCrossCheck>& whole) {
    // Captures ctx, hooks and whole by reference, so the observer must not be run after the
    // caller's frame that owns whole has ended.
    return [&ctx, &hooks, &whole](host::CommandRun& run) {
        const auto settings = CheckSettings(ctx);
        // Leaves whole unset when the settings fail, when there is no cross-check hook, or when
        // CheckDrawingLots returns nothing.
        if (settings && hooks.onCrossCheck) whole = CheckDrawingLots(*run.doc, *settings);
    };
}

// 基準線 and a-b反転: the triangle they annotated is the program state's baseline triangle, told
// when the number advanced (a build) or the triangle changed (a swap renumbers it the same).
template <void (*Click)(host::CommandContext&, const RunObserver&)>
void RunBaseline(host::CommandContext& ctx, const StepHooks& hooks) {
    // These snapshots let the code below stay silent after a run that neither advanced the number
    // nor changed the baseline triangle.
    const int numberBefore = ctx.settings.nextNumber;
    const std::optional<TAcadTriangle> before = ctx.state.baselineTriangle;
    std::optional<AreaCrossCheck> whole;
    Click(ctx, DrawingCheck(ctx, hooks, whole));
    const std::optional<TAcadTriangle>& after = ctx.state.baselineTriangle;
    if (!after) return;
    // For example, nextNumber 12 before and after, with identical corners, means nothing was
    // built. If it rose to 13, the triangle is reported below as number 12.
    if (ctx.settings.nextNumber == numberBefore && before && SameCorners(*before, *after)) return;
    const auto settings = CheckSettings(ctx);
    if (!settings) return;
    const std::vector<TAcadTriangle> built{*after};
    // The reported number is nextNumber - 1, the number the command last gave.
    if (hooks.onTriangles) hooks.onTriangles(StepTriangles(built, ctx.settings.nextNumber - 1, settings->scaleDivisor));
    // Falls back to checking this one triangle alone when the drawing-wide check was not taken.
    if (hooks.onCrossCheck) hooks.onCrossCheck(whole ? *whole : CheckTriangles(built, *settings));
}

// ２辺指示: once it numbered a triangle, the check of the drawing's numbered triangles.
void RunTwoSides(host::CommandContext& ctx, const StepHooks& hooks) {
    const int numberBefore = ctx.settings.nextNumber;
    std::optional<AreaCrossCheck> whole;
    TwoSidesClick(ctx, DrawingCheck(ctx, hooks, whole));
    // Reports only when nextNumber changed, and then only the drawing-wide check; there is no
    // per-triangle fallback and no triangle report.
    if (whole && ctx.settings.nextNumber != numberBefore) hooks.onCrossCheck(*whole);
}

void RunCoordinates(host::CommandContext& ctx, const StepHooks& hooks) {
    // The cross-check compares the placed table against the traced outline's points and bulges.
    CoordinateTableClick(ctx, [&](const AreaTable& table, const TracedOutline& outline) {
        if (hooks.onTablePlaced) hooks.onTablePlaced(table);
        const auto settings = CheckSettings(ctx);
        if (settings && hooks.onCrossCheck)
            hooks.onCrossCheck(CheckCoordinateTable(table, outline.points, outline.bulges, *settings));
    });
}

void RunTable(host::CommandContext& ctx, const StepHooks& hooks) {
    // Reports the placed table first, then its record triangles, then the cross-check.
    Button3Click(ctx, [&](const AreaTable& table) {
        if (hooks.onTablePlaced) hooks.onTablePlaced(table);
        const auto settings = CheckSettings(ctx);
        if (settings && hooks.onTriangles) hooks.onTriangles(RecordTriangles(table, settings->scaleDivisor));
        if (!settings || !hooks.onCrossCheck) return;
        // When every number text has a lot, the check is made lot by lot; otherwise it covers the
        // table as a whole. In both cases the table's faults replace the check's records before it
        // is reported.
        AreaCrossCheck check = EveryTextHasLot(table.lots) ? CheckLots(table.area, table.lots, *settings)
                                                           : CheckTable(table, *settings);
        check.records = table.faults;
        hooks.onCrossCheck(check);
    });
}

constexpr std::string_view kRegionPoint = "X,Y          a point inside the region";

using C = ControlId;
// This order is the order CommandSteps returns, and both FindCommandStep overloads return the
// first matching row. The answers strings serve only as help text.
constexpr std::array kSteps{
    CommandStep{C::Button10, "auto", kRegionPoint, RunRegion<true>},
    CommandStep{C::Button12, "split", kRegionPoint, RunRegion<false>},
    CommandStep{C::Button6, "point", kRegionPoint, Run<Button6Click>},
    CommandStep{C::Button13, "group", "SELECTION    the segments (window:, crossing: or all)", RunGroup},
    CommandStep{C::Button8, "two-sides", "X,Y X,Y      a point on each of two sides", RunTwoSides},
    CommandStep{C::Button1, "baseline", "X,Y [X,Y]    a point on the baseline; the side to build on, when asked",
                RunBaseline<BaselineClick>},
    CommandStep{C::Button9, "swap", "(none)       swaps a and b of the last baseline triangle",
                RunBaseline<SwapClick>},
    CommandStep{C::Button4, "max", "(none)       the next number after the drawing's largest", Run<Button4Click>},
    CommandStep{C::Button3, "table", "[SELECTION] X,Y  the number texts when AllData=0; the table's top-left corner",
                RunTable},
    CommandStep{C::Button15, "coordinates",
                "X,Y X,Y      a point inside the region; the coordinate table's top-left corner", RunCoordinates},
    CommandStep{C::Button11, "length", "X,Y          a point on the segment", Run<Button11Click>},
    CommandStep{C::Button2, "rotate", "X,Y          a point on the text", Run<Button2Click>},
    CommandStep{C::Button5, "move-number", "X,Y|SELECTION X,Y  a point on the number (circle or digit) or a window round it; the new centre",
                Run<Button5Click>},
};

// The four-iterator std::equal also requires equal lengths. Folding applies tolower to each byte
// as unsigned char, so multibyte text must match byte for byte.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// The span views the static table, so it stays valid for the whole run of the program.
std::span<const CommandStep> CommandSteps() { return kSteps; }

// Scans linearly and returns the first step on that button.
const CommandStep* FindCommandStep(ControlId button) {
    for (const CommandStep& step : kSteps) {
        if (step.button == button) return &step;
    }
    return nullptr;
}

// Names compare ignoring letter case and captions compare exactly. Each step is tried by name and
// then by caption before the scan moves on, so the first step that matches either way wins.
const CommandStep* FindCommandStep(std::string_view word) {
    for (const CommandStep& step : kSteps) {
        if (EqualNoCase(word, step.name) || word == step.Caption()) return &step;
    }
    return nullptr;
}

}  // namespace orvik::app
