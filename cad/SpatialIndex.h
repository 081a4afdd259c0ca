// R-tree over boxes of ids: every window query and pick of the engine goes through it.
// Boost.Geometry lives in SpatialIndex.cpp only, since it compiles slowly.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "cad/Geometry.h"

namespace orvik::cad {

class SpatialIndex {
public:
    SpatialIndex();
    ~SpatialIndex();
    SpatialIndex(SpatialIndex&&) noexcept;
    SpatialIndex& operator=(SpatialIndex&&) noexcept;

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
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace orvik::cad
