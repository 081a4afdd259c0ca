// -BOUNDARY: a closed polyline around each picked point, as the host's command line makes it.
#include <vector>

#include "cad/Boundary.h"
#include "cad/EngineCommand.h"

namespace orvik::cad {

namespace {

// State machine over the host's prompts. Picked points are only collected while prompting; they
// are all traced together when the pick prompt gets an empty answer.
class BoundaryCommand : public EngineCommand {
public:
    using EngineCommand::EngineCommand;
    std::string Prompt() const override {
        switch (state_) {
            case kAdvanced: return "Enter an option [Boundary set/Island detection/Object type]: ";
            case kBoundarySet: return "Specify candidate set for boundary [New/Everything] <Everything>: ";
            case kIslands: return "Do you want island detection? [Yes/No] <Yes>: ";
            case kObjectType: return "Enter type of boundary object [Region/Polyline] <Polyline>: ";
            default: return "Pick internal point or [Advanced options]: ";
        }
    }
    // Returns true only when the command is done, which only Finish reports. Word upper-cases the
    // entry, so lowercase option letters work too.
    bool Feed(const std::string& in) override {
        const std::string w = Word(in);
        switch (state_) {
            case kMain:
                if (in.empty()) return Finish();
                if (w == "A") {
                    state_ = kAdvanced;
                } else if (const auto p = PointInput(in)) {
                    // Only x and y are kept; the z of a 3D entry is dropped.
                    points_.push_back({p->x, p->y});
                } else {
                    Invalid(in);
                }
                return false;
            case kAdvanced:
                if (in.empty()) state_ = kMain;
                else if (w == "B") state_ = kBoundarySet;
                else if (w == "I") state_ = kIslands;
                else if (w == "O") state_ = kObjectType;
                else Invalid(in);
                return false;
            case kBoundarySet:
            case kIslands:
                // Any listed answer is accepted and leads back to the options prompt; the choice
                // is not stored.
                if (in.empty() || w == "E" || w == "N" || w == "Y") state_ = kAdvanced;
                else Invalid(in);
                return false;
            case kObjectType:
                // R is logged as unavailable and then accepted like P.
                if (w == "R") st_.log.push_back("Regions are not available here; boundaries are made as polylines.");
                if (in.empty() || w == "P" || w == "R") state_ = kAdvanced;
                else Invalid(in);
                return false;
        }
        return false;
    }

private:
    // Each point is traced on its own. A point with no region only adds its message to the log,
    // and the final count reports only the outlines actually made.
    bool Finish() {
        int made = 0;
        for (const P2& p : points_) {
            BoundaryOutcome r = TraceBoundary(st_, p, st_.gapTolerance);
            if (!r.message.empty()) st_.log.push_back(r.message);
            if (!r.outline) continue;
            Entity e;
            e.type = "LWPOLYLINE";
            e.geometry = std::move(*r.outline);
            st_.AddModel(std::move(e));
            ++made;
        }
        st_.log.push_back("BOUNDARY created " + std::to_string(made) + (made == 1 ? " polyline" : " polylines"));
        return true;
    }
    enum { kMain, kAdvanced, kBoundarySet, kIslands, kObjectType } state_ = kMain;
    std::vector<P2> points_;
};

}  // namespace

std::unique_ptr<EngineCommand> MakeBoundaryCommand(EngineState& st) { return std::make_unique<BoundaryCommand>(st); }

}  // namespace orvik::cad
