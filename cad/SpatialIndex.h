// R-tree over boxes of ids: every window query and pick of the engine goes through it. An id
// has at most one box.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cad/Geometry.h"
#include "geom/BoxTree.h"

namespace orvik::cad {

class SpatialIndex {
public:
    // Replaces the contents by bulk loading. Empty boxes are not indexed.
    void Build(const std::vector<std::pair<Box, std::int64_t>>& items);
    void Insert(const Box& box, std::int64_t id);  // replaces an earlier box of the id
    void Remove(std::int64_t id);
    bool Contains(std::int64_t id) const;
    std::size_t Size() const;

    std::vector<std::int64_t> Query(const Box& window) const;  // boxes meeting the window
    std::vector<std::int64_t> Nearest(const P2& p, std::size_t count) const;  // by box distance
    Box Bounds() const;  // of everything indexed

private:
    BoxTree tree_;
    std::unordered_map<std::int64_t, TreeBox> boxes_;
};

}  // namespace orvik::cad
