/*
 * Moves a number (a circle with its text) the user picks, then joins the old centre to the moved
 * circle with a line or a leader. PickNumber accepts a click on the circle or its text, or a
 * window or crossing holding exactly one text and one circle. Button5Click types MOVE for that
 * pick and waits for the host to go idle. It then reads LASTPOINT as the new centre and draws to
 * the point of the new circle that faces the old centre. The leader path sets DIMASZ and
 * DIMLDRBLK, and VariableRestorer puts them back. The helpers without a host build the command
 * texts.
 */
#include "tools/MoveNumber.h"

#include <algorithm>
#include <utility>

#include "base/NumberText.h"
#include "geom/PlaneGeometry.h"
#include "host/Messages.h"
#include "kit/HostRoutines.h"
#include "records/HostPoints.h"
#include "settings/SettingNumbers.h"
#include "tools/Tools.h"

namespace orvik {

namespace {

constexpr int kMovePollMs = 100;

// The circle of the number whose text stands at `centre`; null when none does.
std::shared_ptr<host::ICircle> CircleCentredAt(host::IDocument& doc, const host::Point3& centre) {
    host::TempSelectionSet set(doc);
    // Takes every circle in the drawing (group 0 filters by type) and returns the first whose
    // centre lies within kSameVertex of the text's alignment point.
    set->Select(host::kSelectAll, std::nullopt, std::nullopt, host::SelectionFilter{{0}, {"CIRCLE"}});
    for (int i = 0; i < set->Count(); ++i) {
        auto circle = host::As<host::ICircle>(set->Item(i));
        if (circle && SamePoint(FromHost(circle->Center()), FromHost(centre), kSameVertex)) return circle;
    }
    return nullptr;
}

// The window round a number's circle, a little larger than it.
std::pair<host::Point3, host::Point3> WindowRound(const host::Point3& centre, double radius) {
    // The 1% margin keeps the circle's edge inside the window. Example: radius 2 at (10,10) gives
    // the corners (7.98,7.98) and (12.02,12.02).
    const double r = radius * 1.01;
    return {{centre.x - r, centre.y - r, 0}, {centre.x + r, centre.y + r, 0}};
}

// Whether the window round the circle holds that circle and one text, nothing else: MOVE can
// then take the number by that window.
bool WindowHoldsTheNumberAlone(host::IDocument& doc, const std::shared_ptr<host::ICircle>& circle) {
    const auto [from, to] = WindowRound(circle->Center(), circle->Radius());
    host::TempSelectionSet set(doc);
    set->Select(host::kSelectWindow, from, to, host::SelectionFilter{});
    // Anything else inside the window, or a second text, makes the count differ from 2; MOVE by
    // this window would carry that along too.
    if (set->Count() != 2) return false;
    const std::string first = set->Item(0)->EntityName();
    const std::string second = set->Item(1)->EntityName();
    return (first == "AcDbText" && second == "AcDbCircle") || (first == "AcDbCircle" && second == "AcDbText");
}

// A click took one entity: its number's circle (the circle itself, or the circle centred on
// the text), when a window round that circle holds the number alone.
std::shared_ptr<host::ICircle> NumberOfOne(host::IDocument& doc, const std::shared_ptr<host::IEntity>& picked) {
    const std::string name = picked->EntityName();
    std::shared_ptr<host::ICircle> circle;
    if (name == "AcDbCircle") circle = host::As<host::ICircle>(picked);
    else if (auto text = host::As<host::IText>(picked)) circle = CircleCentredAt(doc, text->TextAlignmentPoint());
    return circle && WindowHoldsTheNumberAlone(doc, circle) ? circle : nullptr;
}

}  // namespace

NumberPick PickNumber(host::IDocument& doc) {
    try {
        host::TempSelectionSet set(doc);
        set->Clear();
        // Only texts and circles can be selected, so other entities in a window do not count
        // toward the two.
        set->SelectOnScreen(host::SelectionFilter{{0}, {"TEXT,CIRCLE"}});
        // refused makes the caller show a message. The default NumberPick that the catch returns
        // has it false, so a cancel stays silent.
        const NumberPick refused{nullptr, false, true};
        if (set->Count() == 1) {
            // One entity means a click, so MOVE later takes the number by a window round its
            // circle.
            if (auto circle = NumberOfOne(doc, set->Item(0))) return {circle, true};
            return refused;
        }
        if (set->Count() != 2) return refused;
        const std::shared_ptr<host::IEntity> first = set->Item(0);
        const std::shared_ptr<host::IEntity> second = set->Item(1);
        const std::string firstName = first->EntityName();
        const std::string secondName = second->EntityName();
        // Two entities, one text and one circle, mean a window or crossing; MOVE then takes the
        // previous selection.
        if (firstName == "AcDbText" && secondName == "AcDbCircle") return {host::As<host::ICircle>(second), false};
        if (firstName == "AcDbCircle" && secondName == "AcDbText") return {host::As<host::ICircle>(first), false};
        return refused;
    } catch (const host::HostError&) {
        return {};  // cancelled, or the host failed: nothing to say
    }
}

namespace {

// MOVE of the number: the previous selection, or for a click the window round its circle.
std::string MoveNumberText(const NumberPick& pick, const host::Point3& centre, double radius) {
    if (!pick.byWindow) return MoveCommandText(centre);
    const auto [from, to] = WindowRound(centre, radius);
    return MoveByWindowText(from, to, centre);
}

}  // namespace

TAcadPoint LeaderEnd(const TAcadPoint& oldCentre, const TAcadPoint& newCentre, double radius) {
    // Example: old centre (0,0), new (10,0), radius 2: the angle from the new centre points back
    // along the x axis and the end is (8,0).
    const double towardOld = static_cast<double>(LineAngle(newCentre, oldCentre));
    return PolarPoint(newCentre, radius, towardOld);
}

std::string MoveCommandText(const host::Point3& basePoint) {
    using base::FixedText;
    // Each \r answers a prompt: PRE for the objects, an empty line ending the selection, then the
    // base point; the destination is left to the user.
    return "MOVE\rPRE\r\r" + FixedText(basePoint.x, 3) + "," + FixedText(basePoint.y, 3) + "," +
           FixedText(basePoint.z, 3) + "\r";
}

std::string MoveByWindowText(const host::Point3& from, const host::Point3& to, const host::Point3& basePoint) {
    using base::FixedText;
    const auto xy = [](const host::Point3& p) { return FixedText(p.x, 4) + "," + FixedText(p.y, 4); };
    // The window corners use four decimals and no z; the base point uses three decimals with z.
    return "MOVE\rW\r" + xy(from) + "\r" + xy(to) + "\r\r" + FixedText(basePoint.x, 3) + "," +
           FixedText(basePoint.y, 3) + "," + FixedText(basePoint.z, 3) + "\r";
}

std::string LeaderCommandText(const host::Point3& arrow, const host::Point3& end) {
    using base::FixedText;
    return "_LEADER " + FixedText(arrow.x, 4) + "," + FixedText(arrow.y, 4) + " " + FixedText(end.x, 4) + "," +
           FixedText(end.y, 4) + "\r\r\rN ";
}

std::string LeaderBlockToRestore(const std::string& reported) {
    std::string block = reported;
    // Example: "\"_DOT\"" becomes "_DOT", and "\"\"" becomes ".".
    block.erase(std::remove(block.begin(), block.end(), '"'), block.end());
    return block.empty() ? "." : block;
}

double LeaderArrowSize(double arrowSize, double dimScale) {
    // Example: arrowSize 2.5 under DIMSCALE 100 gives a DIMASZ of 0.025; a DIMSCALE of 0 would
    // give 2.5.
    return arrowSize / (dimScale == 0 ? 1.0 : dimScale);
}

void Button5Click(host::CommandContext& ctx) {
    host::FrameRow row;
    row.reset = true;
    row.cancel = 1;
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        host::IDocument& doc = *run.doc;
        const NumberPick pick = PickNumber(doc);
        if (!pick.circle) {
            // Only a refused pick is reported; a cancel or a host failure says nothing.
            if (pick.refused) run.ShowMessage(kNotANumberMessage, host::kIjCaption);
            return;
        }
        const std::shared_ptr<host::ICircle>& circle = pick.circle;
        const host::Point3 oldCentre = circle->Center();
        const double radius = circle->Radius();

        doc.SendCommand(MoveNumberText(pick, oldCentre, radius));
        // SendCommand only types the text, so the centre and LASTPOINT are read after the host has
        // gone idle, once MOVE has ended.
        host::WaitForHostIdle(ctx, *run.app, kMovePollMs);
        // A cancelled MOVE leaves the circle where it was: nothing to point back to.
        if (SamePoint(FromHost(circle->Center()), FromHost(oldCentre), kSameVertex)) return;

        // The base point was the old centre, so the last point given is where the centre landed.
        const host::Point3 newCentre = host::AsPoint(doc.GetVariable("LASTPOINT"));
        const double savedSize = host::AsReal(doc.GetVariable("DIMASZ"));
        const std::string savedBlock =
            LeaderBlockToRestore(host::AsText(doc.GetVariable("DIMLDRBLK")));
        const double dimScale = host::AsReal(doc.GetVariable("DIMSCALE"));
        const host::Point3 end =
            ToHost(LeaderEnd(FromHost(oldCentre), FromHost(newCentre), radius));

        if (ctx.settings.leaderArrow) {
            const double arrowSize =
                LeaderArrowSize(settings::Number(ctx.settings, &settings::ToolSettings::arrowSize), dimScale);
            // DIMASZ and DIMLDRBLK for the leader; the saved values go back on every path.
            const host::VariableRestorer restoreBlock(doc, "DIMLDRBLK", savedBlock);
            // Destroyed in reverse order, DIMASZ first and then DIMLDRBLK, on a normal return and
            // on an exception alike.
            const host::VariableRestorer restoreSize(doc, "DIMASZ", savedSize);
            doc.SetVariable("DIMASZ", arrowSize);
            doc.SetVariable("DIMLDRBLK", std::string("."));
            doc.SendCommand(LeaderCommandText(oldCentre, end));
            host::WaitForHostIdle(ctx, *run.app, kMovePollMs);
        } else {
            // Without the leader option a plain line joins the same two points, and no variables
            // are touched.
            doc.ModelSpace()->AddLine(oldCentre, end)->Update();
        }
    });
}

}  // namespace orvik
