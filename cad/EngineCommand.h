// A command of the engine's command line while it runs, and the commands there are.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "cad/CommandInput.h"
#include "cad/EngineState.h"

namespace orvik::cad {

// A running command: takes inputs until it is done.
class EngineCommand {
public:
    explicit EngineCommand(EngineState& st) : st_(st) {}
    virtual ~EngineCommand() = default;
    virtual std::string Prompt() const = 0;
    virtual PickRequest Request() const { return PickRequest::kPoint; }
    // One typed input; returns true when the command has ended.
    virtual bool Feed(const std::string& input) = 0;
    // An operator's answer other than a point (selection prompts take rectangles and all).
    virtual bool FeedAnswer(const OperatorAnswer&) { return false; }

protected:
    std::optional<Point3> PointInput(const std::string& s) {
        const auto p = ParsePoint(s, LastPoint());
        if (p) st_.NotePoint(*p);
        return p;
    }
    Point3 LastPoint() {
        const auto& v = st_.drawing.header["LASTPOINT"];
        const auto* p = std::get_if<Point3>(&v);
        return p ? *p : Point3{};
    }
    void Invalid(const std::string& input) { st_.log.push_back("Invalid input: \"" + input + "\""); }
    EngineState& st_;
};

// -BOUNDARY, -INSERT, MOVE and LEADER as the host's command line runs them.
std::unique_ptr<EngineCommand> MakeBoundaryCommand(EngineState& st);
std::unique_ptr<EngineCommand> MakeInsertCommand(EngineState& st);
std::unique_ptr<EngineCommand> MakeMoveCommand(EngineState& st);
std::unique_ptr<EngineCommand> MakeLeaderCommand(EngineState& st);

}  // namespace orvik::cad
