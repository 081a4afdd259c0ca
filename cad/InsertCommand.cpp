// -INSERT of a block by name: insertion point, scales and rotation as the host's prompts ask them.
#include <cmath>
#include <numbers>

#include "cad/EngineCommand.h"

namespace orvik::cad {

namespace {

// Driven one input at a time. Prompt shows the question for the current state, and Feed consumes
// an answer and returns true once the command is finished, whether or not a block was placed. The
// Scale and Rotate options detour through their own prompts and return to the point prompt. The
// flags make later prompts skip what was already given.
class InsertCommand : public EngineCommand {
public:
    using EngineCommand::EngineCommand;
    std::string Prompt() const override {
        switch (state_) {
            case kName: return "Enter block name or [?]: ";
            case kScale: return "Specify scale factor for XYZ axes <1>: ";
            case kRotation: return "Specify rotation angle <0>: ";
            case kXScale: return "Enter X scale factor, specify opposite corner, or [Corner/XYZ] <1>: ";
            case kYScale: return "Enter Y scale factor <use X scale factor>: ";
            case kFinalRotation: return "Specify rotation angle <0>: ";
            default: return "Specify insertion point or [Basepoint/Scale/X/Y/Z/Rotate]: ";
        }
    }
    bool Feed(const std::string& in) override {
        const std::string w = Word(in);
        double v = 0;
        switch (state_) {
            case kName:
                // An empty name ends the command without inserting anything. So does an unknown
                // name, after a log line.
                if (in.empty()) return true;
                if (!st_.drawing.FindBlock(in)) {
                    st_.log.push_back("Block \"" + in + "\" not found.");
                    return true;
                }
                // Stores the name as the drawing's block record spells it.
                g_.block = st_.drawing.FindBlock(in)->name;
                state_ = kPoint;
                return false;
            case kPoint:
                // Only S and R are recognised here. Any other input that PointInput rejects is
                // reported as invalid, and the prompt repeats.
                if (w == "S") {
                    state_ = kScale;
                } else if (w == "R") {
                    state_ = kRotation;
                } else if (const auto p = PointInput(in)) {
                    g_.insertion = *p;
                    // After the point, the command asks for the X scale unless Scale was used,
                    // then for the rotation unless Rotate was used. If both were given, it creates
                    // the block at once.
                    if (!scaleGiven_) state_ = kXScale;
                    else if (!rotationGiven_) state_ = kFinalRotation;
                    else return Create();
                } else {
                    Invalid(in);
                }
                return false;
            case kScale:
                // Zero is rejected as a scale. Empty input takes the default 1 for all three axes.
                if (in.empty() || (ParseNumber(in, v) && v != 0)) {
                    g_.xscale = g_.yscale = g_.zscale = in.empty() ? 1 : v;
                    scaleGiven_ = true;
                    state_ = kPoint;
                } else {
                    Invalid(in);
                }
                return false;
            case kRotation:
                if (in.empty() || ParseNumber(in, v)) {
                    // Input is in degrees, stored in radians. For example, 90 becomes π/2.
                    g_.rotation = in.empty() ? 0 : v * std::numbers::pi / 180;
                    rotationGiven_ = true;
                    state_ = kPoint;
                } else {
                    Invalid(in);
                }
                return false;
            case kXScale:
                if (in.empty() || (ParseNumber(in, v) && v != 0)) {
                    // The X answer also sets Z, and an empty Y answer reuses X.
                    g_.xscale = g_.zscale = in.empty() ? 1 : v;
                    state_ = kYScale;
                } else {
                    Invalid(in);
                }
                return false;
            case kYScale:
                if (in.empty() || (ParseNumber(in, v) && v != 0)) {
                    g_.yscale = in.empty() ? g_.xscale : v;
                    if (!rotationGiven_) {
                        state_ = kFinalRotation;
                        return false;
                    }
                    return Create();
                }
                Invalid(in);
                return false;
            case kFinalRotation:
                if (in.empty() || ParseNumber(in, v)) {
                    g_.rotation = in.empty() ? 0 : v * std::numbers::pi / 180;
                    return Create();
                }
                Invalid(in);
                return false;
        }
        return false;
    }

private:
    // Adds the reference to model space and always reports the command finished. Fields not set by
    // the prompts keep InsertGeom's defaults.
    bool Create() {
        Entity e;
        e.type = "INSERT";
        e.geometry = g_;
        st_.AddModel(std::move(e));
        return true;
    }
    enum { kName, kPoint, kScale, kRotation, kXScale, kYScale, kFinalRotation } state_ = kName;
    InsertGeom g_;
    bool scaleGiven_ = false;
    bool rotationGiven_ = false;
};

}  // namespace

// Each call returns a fresh command starting at the block-name prompt.
std::unique_ptr<EngineCommand> MakeInsertCommand(EngineState& st) { return std::make_unique<InsertCommand>(st); }

}  // namespace orvik::cad
