/*
 * Keeps the drawing with two lazily maintained aids: an id-to-location map and a spatial index of
 * model-space bounds. Find rebuilds the map on a miss. Sync brings the index up to date before
 * each query, either by inserting entities appended since the last sync or by a full rebuild once
 * a change has marked the index stale. The mutators bump the revision counter and keep both aids
 * consistent. Host calls pass through Call for counting and fault injection, and system variables
 * are read and written with type coercion and range checks.
 */
#include "cad/EngineState.h"
#include "base/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <vector>

namespace orvik::cad {

using host::HostError;
using host::HostErrorKind;
using host::ObjectId;

namespace {

// Used by ViewSize: extents 320 wide and 100 high need a view height of max(100, 320 / 1.6) = 200.
constexpr double kViewAspect = 1.6;  // width / height of the engine's drawing view

bool IsReadOnly(const std::string& name) {
    // These are computed from the extents in GetVariable, so SetVariable refuses them.
    return name == "EXTMIN" || name == "EXTMAX" || name == "VIEWSIZE";
}

// Only Segment names a kind; Any matches nothing here, so PickAt falls back to the nearest entity
// of any type.
bool IsOfKind(const Entity& e, host::PickTarget target) {
    switch (target) {
        case host::PickTarget::Any: return false;
        case host::PickTarget::Segment: return e.type == "LINE" || e.type == "LWPOLYLINE";
    }
    return false;
}

}  // namespace

Point3 CheckedPoint(const Point3& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        throw HostError("Invalid input: coordinates must be finite numbers", HostErrorKind::InvalidCall);
    return p;
}

EngineState::EngineState(Drawing d) : drawing(std::move(d)) {
    modelSpaceId = drawing.NewId();
    // A drawing from a file may lack some of the variables commands read.
    for (auto& [name, value] : DefaultHeader()) drawing.header.emplace(name, value);
    // CurrentLayer falls back to layer "0", so it has to exist.
    if (!drawing.FindLayer("0")) drawing.AddLayer("0");
    EnsureIds();
}

void EngineState::EnsureIds() {
    // A reader appends records without ids; every record needs its own. Ids are small counts
    // (Drawing::NewId), so the ones seen are bits; a set only for ids far beyond the records.
    std::size_t records = drawing.entities.size();
    ObjectId largest = 0;
    for (const auto& b : drawing.blocks) records += b.entities.size();
    for (const auto& e : drawing.entities) largest = std::max(largest, e.id);
    for (const auto& b : drawing.blocks)
        for (const auto& e : b.entities) largest = std::max(largest, e.id);
    // Dense ids use a bit vector, others a hash set: 100 records with largest id 1200 give 1200 <=
    // 1424, so bits are used.
    const bool dense = largest >= 0 && static_cast<std::uint64_t>(largest) <= 4 * static_cast<std::uint64_t>(records) + 1024;
    std::vector<bool> seenBits;
    std::unordered_set<ObjectId> seenSet;
    auto see = [&](ObjectId id) {  // false when seen before
        if (!dense || id < 0) return seenSet.insert(id).second;
        const auto at = static_cast<std::size_t>(id);
        // Growing to at least double the size keeps repeated resizing cheap.
        if (at >= seenBits.size()) seenBits.resize(std::max(at + 1, seenBits.size() * 2));
        if (seenBits[at]) return false;
        seenBits[at] = true;
        return true;
    };
    auto give = [&](Entity& e) {
        // A record with id 0 or a repeat of an earlier record's id gets a fresh one. The first
        // holder keeps the old id, and the new id is marked seen.
        if (e.id == 0 || !see(e.id)) {
            e.id = drawing.NewId();
            see(e.id);
        }
    };
    for (auto& e : drawing.entities) give(e);
    for (auto& b : drawing.blocks)
        for (auto& e : b.entities) give(e);
    // Records may have been renumbered; an empty map makes the next Find run Locate.
    where_.clear();
}

void EngineState::Call() {
    ++calls;
    // Checked before closed, so an injected failure takes precedence. Resetting failAt makes it
    // fire once.
    if (failAt != 0 && calls == failAt) {
        failAt = 0;
        throw HostError("Injected host failure at call " + std::to_string(calls), failKind);
    }
    if (closed) throw HostError("The drawing was closed", HostErrorKind::Gone);
}

void EngineState::Locate() {
    where_.clear();
    for (std::size_t i = 0; i < drawing.entities.size(); ++i) where_[drawing.entities[i].id] = {-1, i};
    for (std::size_t b = 0; b < drawing.blocks.size(); ++b)
        for (std::size_t i = 0; i < drawing.blocks[b].entities.size(); ++i)
            where_[drawing.blocks[b].entities[i].id] = {static_cast<int>(b), i};
}

Entity* EngineState::Find(ObjectId id) {
    // The first attempt trusts the cached location. On a miss or a stale position, Locate rescans
    // everything and a second attempt follows, so an unknown id costs a full scan per lookup.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto it = where_.find(id);
        if (it != where_.end()) {
            const Location loc = it->second;
            std::vector<Entity>* list = nullptr;
            if (loc.block < 0)
                list = &drawing.entities;
            else if (static_cast<std::size_t>(loc.block) < drawing.blocks.size())
                list = &drawing.blocks[loc.block].entities;
            // The id comparison catches positions left stale after entities were inserted, removed
            // or reordered.
            if (list && loc.position < list->size() && (*list)[loc.position].id == id)
                return &(*list)[loc.position];
        }
        if (attempt == 0) Locate();
    }
    return nullptr;
}

Entity& EngineState::Get(ObjectId id) {
    Entity* e = Find(id);
    if (!e) throw HostError("Unknown object id " + std::to_string(id), HostErrorKind::InvalidCall);
    // Erased entities, and entities of an erased block definition, are refused with HostError's
    // default kind.
    if (e->erased) throw HostError("Object was erased");
    if (BlockDef* b = BlockOf(id); b && b->erased) throw HostError("Object was erased");
    return *e;
}

bool EngineState::InModelSpace(ObjectId id) {
    // Called for its side effect: it refreshes where_ when the entry is missing or stale, so the
    // lookup below sees the current location.
    Find(id);
    const auto it = where_.find(id);
    return it != where_.end() && it->second.block < 0;
}

BlockDef* EngineState::BlockOf(ObjectId id) {
    if (!Find(id)) return nullptr;
    // A successful Find leaves an entry for this id in where_.
    const Location loc = where_.at(id);
    return loc.block < 0 ? nullptr : &drawing.blocks[loc.block];
}

ObjectId EngineState::BlockId(const BlockDef& block) {
    // Ids are given on first request per handle; later calls return the same one.
    auto [it, added] = blockIds.try_emplace(block.handle, 0);
    if (added) it->second = drawing.NewId();
    return it->second;
}

BlockDef* EngineState::FindBlockById(ObjectId id) {
    for (auto& b : drawing.blocks)
        if (!b.erased && BlockId(b) == id) return &b;
    return nullptr;
}

std::string EngineState::CurrentLayer() {
    const auto it = drawing.header.find("CLAYER");
    if (it != drawing.header.end())
        if (const auto* s = std::get_if<std::string>(&it->second); s && drawing.FindLayer(*s)) return *s;
    return "0";
}

Shape EngineState::ShapeOf(const Entity& e) {
    Shape shape = cad::ShapeOf(e, drawing, expansionCap);
    // Once any walk hits the cap, the flag stays set.
    expansionCapped = expansionCapped || shape.capped;
    return shape;
}

Entity& EngineState::AddModel(Entity e) {
    // Syncing first indexes entities appended directly. Otherwise setting indexedCount_ to the
    // size below would skip them.
    Sync();
    ++revision;
    // Any layer the caller set is replaced by the current layer.
    e.layer = CurrentLayer();
    e.modified = true;
    Entity& added = drawing.Add(std::move(e));
    // drawing.Add puts the entity last in the model-space list, so its position is size - 1.
    where_[added.id] = {-1, drawing.entities.size() - 1};
    index_.Insert(ShapeOf(added).Bounds(), added.id);
    indexedCount_ = drawing.entities.size();
    return added;
}

Entity& EngineState::AddToBlock(BlockDef& block, Entity e) {
    ++revision;
    e.layer = CurrentLayer();
    e.modified = true;
    block.modified = true;
    Entity& added = drawing.AddToBlock(block, std::move(e));
    // The block index comes from pointer arithmetic, so block must be an element of
    // drawing.blocks.
    where_[added.id] = {static_cast<int>(&block - drawing.blocks.data()), block.entities.size() - 1};
    indexStale_ = true;  // references to the block change their shape
    return added;
}

void EngineState::Changed(Entity& e) {
    ++revision;
    e.modified = true;
    if (InModelSpace(e.id)) {
        Sync();
        // Erased and paper-space entities are kept out of the index.
        if (!e.erased && !e.paperSpace) index_.Insert(ShapeOf(e).Bounds(), e.id);
    } else {
        // A block member's shape feeds every reference to that block, so only a full rebuild gets
        // their bounds right.
        indexStale_ = true;
    }
}

void EngineState::Erase(Entity& e) {
    ++revision;
    e.erased = true;
    e.modified = true;
    index_.Remove(e.id);
    // Erasing a block member changes the references' shapes, so the index must be rebuilt.
    if (!InModelSpace(e.id)) indexStale_ = true;
}

void EngineState::Rebuild() {
    std::vector<std::pair<Box, std::int64_t>> items;
    items.reserve(drawing.entities.size());
    for (const auto& e : drawing.entities)
        if (!e.erased && !e.paperSpace) items.emplace_back(ShapeOf(e).Bounds(), e.id);
    index_.Build(items);
    indexedCount_ = drawing.entities.size();
    indexStale_ = false;
}

void EngineState::Sync() {
    // An entity appended directly without an id makes EnsureIds number the whole drawing before
    // indexing.
    for (std::size_t i = indexedCount_; i < drawing.entities.size(); ++i)
        if (drawing.entities[i].id == 0) {
            EnsureIds();
            break;
        }
    if (indexStale_) {
        Rebuild();
        // A rebuild already covers the appended entities, so the incremental loop is skipped.
        return;
    }
    for (; indexedCount_ < drawing.entities.size(); ++indexedCount_) {
        const Entity& e = drawing.entities[indexedCount_];
        if (!e.erased && !e.paperSpace) index_.Insert(ShapeOf(e).Bounds(), e.id);
    }
}

const SpatialIndex& EngineState::Index() {
    Sync();
    return index_;
}

std::vector<Entity*> EngineState::Candidates(const Box& window) {
    Sync();
    std::vector<ObjectId> ids = index_.Query(window);
    // Results are returned in ascending id order regardless of how the index returns them.
    std::sort(ids.begin(), ids.end());
    std::vector<Entity*> out;
    out.reserve(ids.size());
    for (ObjectId id : ids)
        if (Entity* e = Find(id); e && !e->erased) out.push_back(e);
    return out;
}

std::vector<Entity*> EngineState::ModelEntities() {
    std::vector<Entity*> out;
    for (auto& e : drawing.entities)
        if (!e.erased && !e.paperSpace) out.push_back(&e);
    return out;
}

Entity* EngineState::LastEntity() {
    for (auto it = drawing.entities.rbegin(); it != drawing.entities.rend(); ++it)
        if (!it->erased && !it->paperSpace) return &*it;
    return nullptr;
}

Entity* EngineState::PickAt(const P2& p, host::PickTarget target) {
    const double r = Aperture();
    // A non-finite pick returns nothing instead of building a NaN window.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return nullptr;
    Box window;
    window.Add(P2{p.x - r, p.y - r});
    window.Add(P2{p.x + r, p.y + r});
    Entity* best = nullptr;
    Entity* bestOfKind = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    double bestOfKindDistance = bestDistance;
    for (Entity* e : Candidates(window)) {
        const double dist = DistanceTo(ShapeOf(*e), p);
        // Written as a negation so that a NaN distance is rejected too.
        if (!(dist <= r)) continue;
        if (dist <= bestDistance) {  // later entities win ties: they lie on top
            best = e;
            bestDistance = dist;
        }
        if (IsOfKind(*e, target) && dist <= bestOfKindDistance) {
            bestOfKind = e;
            bestOfKindDistance = dist;
        }
    }
    // The requested kind beats a nearer entity of another kind. With a circle at 0.1 and a line at
    // 0.4 inside r = 0.5, a Segment pick takes the line.
    return bestOfKind ? bestOfKind : best;
}

Box EngineState::Extents() { return Index().Bounds(); }

double EngineState::ViewSize() {
    const Box b = Extents();
    double size = 0;
    if (!b.empty) size = std::max(b.maxY - b.minY, (b.maxX - b.minX) / kViewAspect);
    // Empty or degenerate extents fall back to the header's VIEWSIZE if positive and finite, else
    // to 297.
    if (size > 0 && std::isfinite(size)) return size;
    const auto it = drawing.header.find("VIEWSIZE");
    if (it != drawing.header.end())
        if (const auto* v = std::get_if<double>(&it->second); v && *v > 0 && std::isfinite(*v)) return *v;
    return 297.0;
}

// A view size of 200 gives an aperture of 1 drawing unit.
double EngineState::Aperture() { return aperture > 0 ? aperture : ViewSize() / 200; }

OperatorAnswer EngineState::Ask(PickRequest request, const std::string& prompt) {
    log.push_back(prompt);
    // Without an operator, a default OperatorAnswer is returned, which the header treats as
    // cancel; the prompt is logged either way.
    if (!op) return OperatorAnswer{};
    return op->Answer(request, prompt);
}

void EngineState::NotePoint(const Point3& p) { drawing.header["LASTPOINT"] = p; }

host::Variable EngineState::GetVariable(const std::string& rawName) {
    const std::string name = base::ToUpper(rawName);
    if (name == "EXTMIN" || name == "EXTMAX") {
        const Box b = Extents();
        if (b.empty)  // the host's values for a drawing without entities
            return name == "EXTMIN" ? Point3{1e20, 1e20, 1e20} : Point3{-1e20, -1e20, -1e20};
        return name == "EXTMIN" ? Point3{b.minX, b.minY, 0} : Point3{b.maxX, b.maxY, 0};
    }
    if (name == "VIEWSIZE") return ViewSize();
    const auto it = drawing.header.find(name);
    if (it == drawing.header.end())
        throw HostError("Unknown system variable " + rawName, HostErrorKind::InvalidCall);
    return it->second;
}

void EngineState::SetVariable(const std::string& rawName, const host::Variable& value) {
    const std::string name = base::ToUpper(rawName);
    auto invalid = [](const std::string& text) { return HostError(text, HostErrorKind::InvalidCall); };
    if (IsReadOnly(name)) throw HostError("System variable " + name + " is read-only");
    const auto it = drawing.header.find(name);
    if (it == drawing.header.end()) throw invalid("Unknown system variable " + rawName);
    // A real takes either integer and a 32-bit integer a 16-bit one, as a VARIANT converts;
    // a 16-bit variable refuses a 32-bit integer, as the host does.
    host::Variable stored = value;
    // An int16 or int32 of 5 stored into a real variable becomes 5.0. An int16 into an int32
    // variable is widened below. An int32 into an int16 variable fails the type check.
    if (std::holds_alternative<double>(it->second) &&
        (std::holds_alternative<std::int16_t>(value) || std::holds_alternative<std::int32_t>(value)))
        stored = static_cast<double>(host::AsInt(value));
    if (std::holds_alternative<std::int32_t>(it->second) && std::holds_alternative<std::int16_t>(value))
        stored = std::int32_t{std::get<std::int16_t>(value)};
    // After coercion the value's type must match the stored one exactly.
    if (stored.index() != it->second.index()) throw invalid("Invalid value type for " + name);
    if (const auto* p = std::get_if<Point3>(&stored)) CheckedPoint(*p);
    if (const auto* r = std::get_if<double>(&stored); r && !std::isfinite(*r))
        throw invalid("Invalid value for " + name);
    auto intIn = [&](int lo, int hi) {
        // The value is checked after coercion, as an int.
        const int v = host::AsInt(stored);
        if (v < lo || v > hi) throw invalid("Value out of range for " + name);
    };
    if (name == "SNAPMODE" || name == "ANGDIR") intIn(0, 1);
    if (name == "AUNITS") intIn(0, 4);
    if (name == "DIMASZ" && std::get<double>(stored) < 0) throw invalid("Value out of range for DIMASZ");
    if (name == "DIMSCALE" && std::get<double>(stored) < 0) throw invalid("Value out of range for DIMSCALE");
    if (name == "CLAYER") {
        const Layer* layer = drawing.FindLayer(std::get<std::string>(stored));
        if (!layer) throw invalid("Layer not found: " + std::get<std::string>(stored));
        // Stores the layer's own name as the layer record holds it, not the caller's spelling.
        stored = layer->name;
    }
    // A lone "." is stored as the empty string.
    if (name == "DIMLDRBLK" && std::get<std::string>(stored) == ".") stored = std::string();
    it->second = stored;
}

}  // namespace orvik::cad
