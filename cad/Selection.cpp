// Named selection sets: window, crossing, fence, previous, last and all, and picks on screen,
// each narrowed by the host's filter lists.
#include "cad/Selection.h"

#include <algorithm>

#include "base/Text.h"
#include "cad/Wildcard.h"

namespace orvik::cad {

using host::HostError;
using host::ObjectId;

namespace {

// Each public member goes through Live first, so every call is counted by st_->Call and throws
// once the shared set is deleted, including through handles made earlier.
class SelectionSetProxy : public host::ISelectionSet {
public:
    SelectionSetProxy(std::shared_ptr<EngineState> st, std::shared_ptr<NamedSelection> set)
        : st_(std::move(st)), set_(std::move(set)) {}

    std::string Name() override { return Live().name; }
    int Count() override { return static_cast<int>(Live().ids.size()); }
    std::shared_ptr<host::IEntity> Item(int index) override {
        NamedSelection& s = Live();
        if (index < 0 || static_cast<std::size_t>(index) >= s.ids.size())
            throw HostError("Selection set index out of range", host::HostErrorKind::InvalidCall);
        // A new entity proxy is made for the stored id; erasure of that entity is not checked
        // here.
        return MakeEntityProxy(st_, s.ids[index]);
    }
    void Clear() override { Live().ids.clear(); }
    // Window and crossing need both corners, and the other modes ignore them. Results are filtered
    // and appended to the set without duplicates, never replacing what it holds.
    void Select(int mode, const std::optional<Point3>& c1, const std::optional<Point3>& c2,
                const host::SelectionFilter& filter) override {
        NamedSelection& s = Live();
        CheckFilter(filter);
        std::vector<Entity*> found;
        switch (mode) {
            case host::kSelectWindow:
            case host::kSelectCrossing: {
                if (!c1 || !c2) throw HostError("Select needs two corner points for this mode", host::HostErrorKind::InvalidCall);
                // Each corner passes CheckedPoint before use; Z is dropped and RectFromCorners
                // orders the corners.
                found = InRectangle(*st_, RectFromCorners({CheckedPoint(*c1).x, c1->y}, {CheckedPoint(*c2).x, c2->y}),
                                    mode == host::kSelectCrossing);
                break;
            }
            case host::kSelectPrevious:
                for (ObjectId id : st_->previous)
                    if (Entity* e = st_->Find(id); e && !e->erased) found.push_back(e);
                break;
            case host::kSelectLast:
                if (Entity* e = st_->LastEntity()) found.push_back(e);
                break;
            case host::kSelectAll: found = st_->ModelEntities(); break;
            default: throw HostError("Select mode " + std::to_string(mode) + " is not supported", host::HostErrorKind::InvalidCall);
        }
        AddFiltered(s, found, filter);
    }
    // At most the one entity PickAt returns is considered; if it fails the filter, nothing is
    // added.
    void SelectAtPoint(const Point3& point, const host::SelectionFilter& filter) override {
        NamedSelection& s = Live();
        CheckFilter(filter);
        CheckedPoint(point);
        std::vector<Entity*> found;
        if (Entity* e = PickFiltered(point, filter)) found.push_back(e);
        AddFiltered(s, found, filter);
    }
    // The fence needs kSelectFence mode and two or more points. The bounding box of its vertices
    // narrows the candidates, and CrossesFence then tests each shape against the fence line.
    void SelectByPolygon(int mode, const std::vector<Point3>& points, const host::SelectionFilter& filter) override {
        NamedSelection& s = Live();
        CheckFilter(filter);
        if (mode != host::kSelectFence) throw HostError("SelectByPolygon mode " + std::to_string(mode) + " is not supported", host::HostErrorKind::InvalidCall);
        if (points.size() < 2) throw HostError("A fence needs at least two points", host::HostErrorKind::InvalidCall);
        std::vector<P2> fence;
        Box box;
        for (const auto& p : points) {
            CheckedPoint(p);
            fence.push_back({p.x, p.y});
            box.Add(fence.back());
        }
        std::vector<Entity*> found;
        for (Entity* e : st_->Candidates(box))
            if (CrossesFence(st_->ShapeOf(*e), fence)) found.push_back(e);
        AddFiltered(s, found, filter);
    }
    void SelectOnScreen(const host::SelectionFilter& filter) override {
        NamedSelection& s = Live();
        CheckFilter(filter);
        // The operator is asked once. Point, window, crossing and all fill found; cancel throws a
        // Cancelled HostError before the set changes.
        const OperatorAnswer a = st_->Ask(PickRequest::kSelection, "オブジェクトを選択: ");
        std::vector<Entity*> found;
        switch (a.kind) {
            case OperatorAnswer::kPoint:
                if (Entity* e = PickFiltered(CheckedPoint(a.a), filter)) found.push_back(e);
                break;
            case OperatorAnswer::kWindow:
            case OperatorAnswer::kCrossing:
                found = InRectangle(*st_, RectFromCorners({CheckedPoint(a.a).x, a.a.y}, {CheckedPoint(a.b).x, a.b.y}),
                                    a.kind == OperatorAnswer::kCrossing);
                break;
            case OperatorAnswer::kAll: found = st_->ModelEntities(); break;
            case OperatorAnswer::kCancel: throw HostError("User input was cancelled", host::HostErrorKind::Cancelled);
        }
        // picked holds only this pick's filtered entities, and it becomes st_->previous, so
        // Previous afterwards means this pick, not the whole set.
        std::vector<ObjectId> picked;
        for (Entity* e : found)
            if (PassesFilter(*e, filter)) picked.push_back(e->id);
        AddFiltered(s, found, filter);
        st_->previous = picked;
    }
    // The deleted flag makes every other handle to this set throw on its next use. The set is
    // removed from st_->selections by pointer identity, and a second Delete throws through Live.
    void Delete() override {
        NamedSelection& s = Live();
        s.deleted = true;
        auto& all = st_->selections;
        all.erase(std::remove(all.begin(), all.end(), set_), all.end());
    }

private:
    NamedSelection& Live() {
        st_->Call();
        if (set_->deleted) throw HostError("Selection set was deleted");
        return *set_;
    }
    Entity* PickFiltered(const Point3& p, const host::SelectionFilter& filter) {
        Entity* e = st_->PickAt({p.x, p.y});
        return e && PassesFilter(*e, filter) ? e : nullptr;
    }
    // The order of found is kept, and ids already in the set are skipped by linear search.
    void AddFiltered(NamedSelection& s, const std::vector<Entity*>& found, const host::SelectionFilter& filter) {
        for (Entity* e : found) {
            if (!PassesFilter(*e, filter)) continue;
            if (std::find(s.ids.begin(), s.ids.end(), e->id) == s.ids.end()) s.ids.push_back(e->id);
        }
    }

    std::shared_ptr<EngineState> st_;
    std::shared_ptr<NamedSelection> set_;
};

class SelectionSetsProxy : public host::ISelectionSets {
public:
    explicit SelectionSetsProxy(std::shared_ptr<EngineState> st) : st_(std::move(st)) {}
    int Count() override {
        st_->Call();
        return static_cast<int>(st_->selections.size());
    }
    std::shared_ptr<host::ISelectionSet> Item(int index) override {
        st_->Call();
        if (index < 0 || static_cast<std::size_t>(index) >= st_->selections.size())
            throw HostError("Selection set index out of range", host::HostErrorKind::InvalidCall);
        // Each call makes a new handle, but handles for the same index share one NamedSelection.
        return std::make_shared<SelectionSetProxy>(st_, st_->selections[index]);
    }
    std::shared_ptr<host::ISelectionSet> Add(const std::string& name) override {
        st_->Call();
        if (name.empty()) throw HostError("Selection set name must not be empty", host::HostErrorKind::InvalidCall);
        // Names clash without regard to case: "Sel1" blocks "SEL1".
        for (const auto& s : st_->selections)
            if (base::ToUpper(s->name) == base::ToUpper(name)) throw HostError("Duplicate selection set name: " + name);
        auto set = std::make_shared<NamedSelection>();
        set->name = name;
        st_->selections.push_back(set);
        return std::make_shared<SelectionSetProxy>(st_, set);
    }

private:
    std::shared_ptr<EngineState> st_;
};

}  // namespace

// Types and data are paired by index. Rejecting every other code here means PassesFilter's default
// case only matters for filters that skip this check.
void CheckFilter(const host::SelectionFilter& filter) {
    if (filter.types.size() != filter.data.size()) throw HostError("Filter type and data arrays differ in length", host::HostErrorKind::InvalidCall);
    for (auto code : filter.types)
        if (code != 0 && code != 2 && code != 8 && code != 1001)
            throw HostError("Filter group code " + std::to_string(code) + " is not supported", host::HostErrorKind::InvalidCall);
}

// Every pair must match; an empty filter passes every entity. Code 2 fails any entity whose
// geometry is not an insert.
bool PassesFilter(const Entity& e, const host::SelectionFilter& filter) {
    for (std::size_t i = 0; i < filter.types.size(); ++i) {
        const std::string& pattern = filter.data[i];
        switch (filter.types[i]) {
            case 0:
                if (!WildcardMatch(e.type, pattern)) return false;
                break;
            case 8:
                if (!WildcardMatch(e.layer, pattern)) return false;
                break;
            case 2: {
                const auto* ins = std::get_if<InsertGeom>(&e.geometry);
                if (!ins || !WildcardMatch(ins->block, pattern)) return false;
                break;
            }
            // Code 1001 passes when the name of any extended-data application matches the pattern.
            case 1001: {
                const bool any = std::any_of(e.xdata.begin(), e.xdata.end(),
                                             [&](const XDataApp& a) { return WildcardMatch(a.app, pattern); });
                if (!any) return false;
                break;
            }
            default: return false;
        }
    }
    return true;
}

// Candidates narrows by the rectangle first. A crossing then keeps shapes touching it, and a
// window keeps shapes wholly inside.
std::vector<Entity*> InRectangle(EngineState& st, const Box& rect, bool crossing) {
    std::vector<Entity*> found;
    for (Entity* e : st.Candidates(rect)) {
        const Shape s = st.ShapeOf(*e);
        if (crossing ? TouchesRect(s, rect) : InsideRect(s, rect)) found.push_back(e);
    }
    return found;
}

std::shared_ptr<host::ISelectionSets> MakeSelectionSets(const std::shared_ptr<EngineState>& st) {
    return std::make_shared<SelectionSetsProxy>(st);
}

}  // namespace orvik::cad
