// What PointInPolygon's upright ray counts over the sides of a fixed polygon, in time that
// grows with the logarithm of the sides, not with the sides the ray crosses.
//
// The sides are kept in a segment tree over their x: each node holds the sides that span its
// slab, ordered by height where they do not cross inside it. A side the ray passes well inside
// its x-span and well inside the ray's length counts one without being visited; the sides whose
// answer could depend on rounding or on the half count near an end (an end near the ray's x, a
// crossing near either end of the ray, a node whose sides cross) are asked RayCrossingWeight
// itself, so the sum is the one the scan over every side makes.
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "geom/Records.h"

namespace orvik {

class UprightRays {
public:
    // The polygon's sides i → i + 1 (closed); no use (Sum gives nothing) when a vertex is not finite.
    explicit UprightRays(std::span<const TAcadPoint> polygon);

    // The sum of RayCrossingWeight(p, p + (0, rayLength), side) over every side; nothing when p
    // or the ray is one this index does not answer (not finite, not pointing up by a real length).
    std::optional<double> Sum(const TAcadPoint& p, double rayLength) const;

private:
    struct Node {
        std::vector<int> sides;  // by height inside the slab
        bool ordered = true;     // false: sides cross inside the slab, every one is asked
    };
    struct Query;
    struct Line {
        double x = 0, y = 0, slope = 0;  // a point and the slope, in double
    };

    double HeightAt(int side, double x) const;
    void Insert(int node, int lo, int hi, int first, int last, int side);
    void Order(int node, int lo, int hi);
    double NodeSum(const Node& node, const Query& q) const;

    std::vector<TAcadPoint> points_;
    std::vector<Line> lines_;       // per side in the tree
    bool usable_ = true;
    double scale_ = 0;             // the largest coordinate's size
    std::vector<double> xs_;        // the sides' end x, sorted, each once: slab k is [xs_[k], xs_[k+1]]
    std::vector<Node> nodes_;       // the tree over the slabs, node 1 the root
    std::vector<int> asked_;        // sides never put in the tree (too long for its arithmetic)
    std::vector<std::pair<double, int>> ends_;  // (x, side) of each side's two ends, by x
    std::vector<std::vector<std::pair<int, int>>> placed_;  // per side: (node, place in it)
};

}  // namespace orvik
