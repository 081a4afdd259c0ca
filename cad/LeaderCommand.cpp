// LEADER: points, then the annotation format and options, as the host's prompts ask them.
#include <vector>

#include "cad/EngineCommand.h"

namespace orvik::cad {

namespace {

// Feed moves through four stages: collecting points, a format answer that returns to points, the
// first annotation line, and an annotation option. It returns true only through Create, and false
// while more input is wanted.
class LeaderCommand : public EngineCommand {
public:
    using EngineCommand::EngineCommand;
    // The text depends only on state_ and the number of points, so the Annotation/Format/Undo
    // choices appear from the second point on, matching the two-point checks in Feed.
    std::string Prompt() const override {
        switch (state_) {
            case kFormat: return "Enter leader format option [Spline/STraight/Arrow/None] <Exit>: ";
            case kAnnotation: return "Enter first line of annotation text or <options>: ";
            case kOptions: return "Enter an annotation option [Tolerance/Copy/Block/None/Mtext] <Mtext>: ";
            default:
                if (points_.empty()) return "Specify leader start point: ";
                return points_.size() < 2 ? "Specify next point: "
                                          : "Specify next point or [Annotation/Format/Undo] <Annotation>: ";
        }
    }
    bool Feed(const std::string& in) override {
        const std::string w = Word(in);
        switch (state_) {
            case kPoints:
                // Leaving the point stage needs at least two points; with fewer, an empty line or
                // A is tried as a point instead.
                if (points_.size() >= 2 && (in.empty() || w == "A")) {
                    state_ = kAnnotation;
                } else if (points_.size() >= 2 && w == "F") {
                    state_ = kFormat;
                } else if (!points_.empty() && w == "U") {
                    points_.pop_back();
                } else if (const auto p = PointInput(in)) {
                    points_.push_back(*p);
                } else {
                    Invalid(in);
                }
                return false;
            // Every answer returns to the point stage. A and N set arrow_, while S, ST and an
            // empty line are accepted but change nothing in what Create builds.
            case kFormat:
                if (w == "A") arrow_ = true;
                else if (w == "N") arrow_ = false;
                else if (!in.empty() && w != "S" && w != "ST") Invalid(in);
                state_ = kPoints;
                return false;
            // Typed text finishes the leader at once, without the text and with a log line; an
            // empty line goes on to the option prompt.
            case kAnnotation:
                if (!in.empty()) st_.log.push_back("Leader annotation text is not available here; the leader is made without it.");
                if (!in.empty()) return Create();
                state_ = kOptions;
                return false;
            // Every answer here makes the leader; only answers other than empty or N leave a log
            // line.
            case kOptions:
                if (!in.empty() && w != "N")
                    st_.log.push_back("Leader annotation option \"" + in + "\" is not available here; the leader is made without annotation.");
                return Create();
        }
        return false;
    }

private:
    // Arrow size is DIMASZ times DIMSCALE, or DIMASZ alone when DIMSCALE is zero or negative:
    // DIMASZ 0.18 with DIMSCALE 2.5 gives 0.45, and with DIMSCALE 0 gives 0.18.
    bool Create() {
        LeaderGeom g;
        g.vertices = points_;
        g.arrow = arrow_;
        const double size = host::AsReal(st_.GetVariable("DIMASZ"));
        const double scale = host::AsReal(st_.GetVariable("DIMSCALE"));
        g.arrowSize = size * (scale > 0 ? scale : 1);
        g.arrowBlock = host::AsText(st_.GetVariable("DIMLDRBLK"));
        Entity e;
        e.type = "LEADER";
        e.geometry = std::move(g);
        st_.AddModel(std::move(e));
        return true;
    }
    enum { kPoints, kFormat, kAnnotation, kOptions } state_ = kPoints;
    std::vector<Point3> points_;
    // A leader gets an arrow unless None is chosen at the format prompt.
    bool arrow_ = true;
};

}  // namespace

std::unique_ptr<EngineCommand> MakeLeaderCommand(EngineState& st) { return std::make_unique<LeaderCommand>(st); }

}  // namespace orvik::cad
