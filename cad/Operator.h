// The user at the engine's screen: every pick the engine needs (GetPoint, GetEntity,
// SelectOnScreen, the point an INSERT or MOVE asks for) goes to an operator.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/Host.h"

namespace orvik::cad {

// One answer to a pick request.
struct OperatorAnswer {
    enum Kind {
        kPoint,     // a point `a`
        kWindow,    // a window rectangle `a`–`b`: entities wholly inside
        kCrossing,  // a crossing rectangle `a`–`b`: entities inside or crossing
        kAll,       // "ALL" typed at a selection prompt
        kCancel,    // Escape
    };
    Kind kind = kCancel;
    host::Point3 a;
    host::Point3 b;
};

// What the engine asks for: a point (GetPoint, INSERT, MOVE), an entity pick (GetEntity: a
// point), a side pick (GetEntityFor a segment: a point; lines and polylines taken before the
// texts on them) or a selection (SelectOnScreen: a point, a rectangle or all).
enum class PickRequest { kPoint, kEntity, kSide, kSelection };

class IOperator {
public:
    virtual ~IOperator() = default;
    virtual OperatorAnswer Answer(PickRequest request, const std::string& prompt) = 0;
};

// Answers from a queue, in order; an empty queue answers cancel. Remembers every prompt and
// the first one that found the queue empty.
class ScriptedOperator : public IOperator {
public:
    ScriptedOperator& Point(double x, double y, double z = 0);
    ScriptedOperator& Window(double x1, double y1, double x2, double y2);
    ScriptedOperator& Crossing(double x1, double y1, double x2, double y2);
    ScriptedOperator& All();
    ScriptedOperator& Cancel();
    // One answer as text: "point X,Y[,Z]", "window X1,Y1,X2,Y2", "crossing X1,Y1,X2,Y2", "all",
    // "cancel" (case-insensitive). Throws std::invalid_argument on anything else.
    ScriptedOperator& Push(const std::string& line);

    OperatorAnswer Answer(PickRequest request, const std::string& prompt) override;

    std::size_t Remaining() const { return answers_.size(); }
    const std::vector<std::string>& Prompts() const { return prompts_; }
    // The first request that had no answer left, and its prompt; nothing while every one had.
    const std::optional<std::pair<PickRequest, std::string>>& Unanswered() const { return unanswered_; }

private:
    std::deque<OperatorAnswer> answers_;
    std::vector<std::string> prompts_;
    std::optional<std::pair<PickRequest, std::string>> unanswered_;
};

}  // namespace orvik::cad
