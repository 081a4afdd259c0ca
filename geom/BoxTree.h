// An R-tree of axis-aligned boxes, each with an integer id (Boost.Geometry's, R*-balanced).
// Boost.Geometry compiles slowly: it lives in BoxTree.cpp only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvik {

struct TreeBox {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

class BoxTree {
public:
    static constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

    BoxTree();
    ~BoxTree();
    BoxTree(BoxTree&&) noexcept;
    BoxTree& operator=(BoxTree&&) noexcept;

    // Replaces the contents by bulk loading.
    void Build(const std::vector<std::pair<TreeBox, std::int64_t>>& items);
    void Insert(const TreeBox& box, std::int64_t id);
    // Takes out the item of exactly this box and id (none when there is no such item).
    void Remove(const TreeBox& box, std::int64_t id);
    void Clear();
    std::size_t Size() const;

    // Ids of the boxes that meet the window, or the segment from (x0, y0) to (x1, y1); at most
    // `limit` of them.
    std::vector<std::int64_t> Meeting(const TreeBox& window, std::size_t limit = kAll) const;
    std::vector<std::int64_t> MeetingSegment(double x0, double y0, double x1, double y1,
                                             std::size_t limit = kAll) const;
    // The `count` ids whose boxes lie nearest the point.
    std::vector<std::int64_t> Nearest(double x, double y, std::size_t count) const;
    // Of everything in the tree; none when it is empty.
    std::optional<TreeBox> Bounds() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace orvik
