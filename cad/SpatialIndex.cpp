/*
 * SpatialIndex keeps a BoxTree for queries and a map from each id to the box it was stored under,
 * which Remove needs to find the tree entry. Insert removes any earlier box first, so an id holds
 * at most one. Empty boxes are never stored, so Contains is false for them and Size counts only
 * tree entries.
 */
#include "cad/SpatialIndex.h"

namespace orvik::cad {

namespace {

TreeBox ToTree(const Box& b) { return {b.minX, b.minY, b.maxX, b.maxY}; }

}  // namespace

// The map is cleared and the tree rebuilt from the non-empty boxes only.
void SpatialIndex::Build(const std::vector<std::pair<Box, std::int64_t>>& items) {
    std::vector<std::pair<TreeBox, std::int64_t>> values;
    values.reserve(items.size());
    boxes_.clear();
    for (const auto& [box, id] : items) {
        if (box.empty) continue;
        values.emplace_back(ToTree(box), id);
        boxes_[id] = values.back().first;
    }
    tree_.Build(values);
}

void SpatialIndex::Insert(const Box& box, std::int64_t id) {
    Remove(id);
    // Because the old box is removed first, inserting an empty box takes the id out of the index.
    if (box.empty) return;
    const TreeBox b = ToTree(box);
    tree_.Insert(b, id);
    boxes_[id] = b;
}

void SpatialIndex::Remove(std::int64_t id) {
    const auto it = boxes_.find(id);
    if (it == boxes_.end()) return;
    tree_.Remove(it->second, id);
    boxes_.erase(it);
}

bool SpatialIndex::Contains(std::int64_t id) const { return boxes_.count(id) != 0; }

std::size_t SpatialIndex::Size() const { return tree_.Size(); }

std::vector<std::int64_t> SpatialIndex::Query(const Box& window) const {
    // An empty window meets nothing.
    if (window.empty) return {};
    return tree_.Meeting(ToTree(window));
}

std::vector<std::int64_t> SpatialIndex::Nearest(const P2& p, std::size_t count) const { return tree_.Nearest(p.x, p.y, count); }

// An empty tree gives an empty Box; otherwise the box spans the tree's outer corners.
Box SpatialIndex::Bounds() const {
    Box b;
    if (const std::optional<TreeBox> t = tree_.Bounds()) {
        b.Add(P2{t->minX, t->minY});
        b.Add(P2{t->maxX, t->maxY});
    }
    return b;
}

}  // namespace orvik::cad
