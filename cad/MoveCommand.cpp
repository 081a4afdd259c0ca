// MOVE: a selection, then a base point and a second point.
#include <algorithm>
#include <vector>

#include "cad/EngineCommand.h"
#include "cad/Selection.h"

namespace orvik::cad {

namespace {

// Ids gathered at the selection stage are moved after a base and second point, or after a typed
// displacement. Only X and Y change; a typed Z is ignored.
class MoveCommand : public EngineCommand {
public:
    using EngineCommand::EngineCommand;
    std::string Prompt() const override {
        switch (state_) {
            case kFirstCorner: return "Specify first corner: ";
            case kOtherCorner: return "Specify opposite corner: ";
            case kBase: return "Specify base point or [Displacement] <Displacement>: ";
            case kSecond: return "Specify second point or <use first point as displacement>: ";
            case kDisplacement: return "Specify displacement <0.000, 0.000, 0.000>: ";
            default: return "Select objects: ";
        }
    }
    // Only the selection stage asks for a selection pick; the corner, base, second-point and
    // displacement stages all ask for a point.
    PickRequest Request() const override { return state_ == kSelect ? PickRequest::kSelection : PickRequest::kPoint; }
    // Typed W or C at "Select objects": a window or crossing by two corners, then more objects.
    bool Feed(const std::string& in) override {
        const std::string w = Word(in);
        switch (state_) {
            case kSelect:
                if (in.empty()) return EndSelection();
                // Previous re-adds the ids of the last finished selection, skipping entities
                // erased or no longer found since then.
                if (w == "P" || w == "PRE" || w == "PREVIOUS") {
                    for (auto id : st_.previous)
                        if (Entity* e = st_.Find(id); e && !e->erased) Add(*e);
                } else if (w == "W" || w == "WINDOW" || w == "C" || w == "CROSSING") {
                    // The first letter tells the modes apart. crossing_ is kept until the second
                    // corner arrives, two Feed calls later.
                    crossing_ = w[0] == 'C';
                    state_ = kFirstCorner;
                } else if (w == "L" || w == "LAST") {
                    if (Entity* e = st_.LastEntity()) Add(*e);
                } else if (w == "ALL") {
                    for (Entity* e : st_.ModelEntities()) Add(*e);
                } else if (const auto p = ParsePoint(in, LastPoint())) {
                    if (Entity* e = st_.PickAt({p->x, p->y})) Add(*e);
                } else {
                    Invalid(in);
                }
                return false;
            case kFirstCorner:
            case kOtherCorner:
                if (const auto p = PointInput(in)) {
                    if (state_ == kFirstCorner) {
                        corner_ = *p;
                        state_ = kOtherCorner;
                    } else {
                        // RectFromCorners takes the corners in either order. Returning to kSelect
                        // lets more objects be added after the window.
                        for (Entity* e : InRectangle(st_, RectFromCorners({corner_.x, corner_.y}, {p->x, p->y}), crossing_))
                            Add(*e);
                        state_ = kSelect;
                    }
                } else {
                    Invalid(in);
                }
                return false;
            case kBase:
                // An empty answer or D skips the base point and goes to the displacement prompt.
                if (in.empty() || w == "D") {
                    state_ = kDisplacement;
                } else if (const auto p = PointInput(in)) {
                    base_ = *p;
                    state_ = kSecond;
                } else {
                    Invalid(in);
                }
                return false;
            case kSecond:
                // An empty second point uses the base as the displacement: base (3,4) moves by
                // (3,4). Otherwise the move is second minus base: base (1,1) and second (4,5) give
                // (3,4).
                if (in.empty()) return Move(base_.x, base_.y);
                if (const auto p = PointInput(in)) return Move(p->x - base_.x, p->y - base_.y);
                Invalid(in);
                return false;
            case kDisplacement:
                if (in.empty()) return Move(0, 0);
                // The displacement is read against the origin, so "2,3" moves by (2,3). An empty
                // answer moves by zero but still finishes the command.
                if (const auto p = ParsePoint(in, Point3{})) return Move(p->x, p->y);
                Invalid(in);
                return false;
        }
        return false;
    }
    // One operator answer ends the selection stage at once; point and cancel answers add nothing
    // before EndSelection. Answers outside kSelect return false and change nothing.
    bool FeedAnswer(const OperatorAnswer& a) override {
        if (state_ != kSelect) return false;
        if (a.kind == OperatorAnswer::kAll) {
            for (Entity* e : st_.ModelEntities()) Add(*e);
        } else if (a.kind == OperatorAnswer::kWindow || a.kind == OperatorAnswer::kCrossing) {
            const Box rect = RectFromCorners({a.a.x, a.a.y}, {a.b.x, a.b.y});
            for (Entity* e : InRectangle(st_, rect, a.kind == OperatorAnswer::kCrossing)) Add(*e);
        }
        return EndSelection();
    }

private:
    // The linear search keeps ids_ free of duplicates, so an entity picked twice is moved once.
    void Add(const Entity& e) {
        if (std::find(ids_.begin(), ids_.end(), e.id) == ids_.end()) ids_.push_back(e.id);
    }
    // An empty selection finishes the command with a log line. Otherwise the ids become the
    // previous set before the base point is asked.
    bool EndSelection() {
        if (ids_.empty()) {
            st_.log.push_back("Nothing selected.");
            return true;
        }
        st_.previous = ids_;
        state_ = kBase;
        return false;
    }
    // Entities erased or gone between selection and move are skipped; each moved entity is
    // reported through Changed.
    bool Move(double dx, double dy) {
        for (auto id : ids_) {
            Entity* e = st_.Find(id);
            if (!e || e->erased) continue;
            Transform(*e, Translation(dx, dy));
            st_.Changed(*e);
        }
        return true;
    }
    enum { kSelect, kFirstCorner, kOtherCorner, kBase, kSecond, kDisplacement } state_ = kSelect;
    std::vector<host::ObjectId> ids_;
    Point3 base_;
    Point3 corner_;
    bool crossing_ = false;
};

}  // namespace

std::unique_ptr<EngineCommand> MakeMoveCommand(EngineState& st) { return std::make_unique<MoveCommand>(st); }

}  // namespace orvik::cad
