// A polygon whose vertices can be taken out one at a time, with its sides in an R-tree so that
// PointInPolygon and SegmentCrossesPolygon cost the sides near the question, not all of them.
// The answers are those of the two scans over the ring's current vertices: the same predicate
// is evaluated on every side whose box (widened by far more than rounding) meets the ray or
// the segment, and a side can only count where it does. Sides or questions with a coordinate
// that is not finite are answered by scanning.
//
// A ray can cross most of the sides (a star's spikes seen from the side), so while few sides
// have changed, PointInPolygon is the first polygon's sum (UprightRays) less the first sides
// taken out plus the sides added, each of these asked on its own.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "geom/Records.h"
#include "geom/UprightRays.h"

namespace orvik {

class PolygonRing {
public:
    // `rays` answers for this same polygon.
    PolygonRing(std::span<const TAcadPoint> polygon, std::shared_ptr<const UprightRays> rays);
    ~PolygonRing();
    PolygonRing(const PolygonRing&) = delete;
    PolygonRing& operator=(const PolygonRing&) = delete;

    int Size() const { return size_; }
    const TAcadPoint& Point(int vertex) const { return points_[static_cast<std::size_t>(vertex)]; }
    int Next(int vertex) const { return next_[static_cast<std::size_t>(vertex)]; }
    int Previous(int vertex) const { return previous_[static_cast<std::size_t>(vertex)]; }
    // The remaining vertex of lowest index: where the ring's own order starts.
    int First() const { return first_; }
    bool IsRemaining(int vertex) const { return next_[static_cast<std::size_t>(vertex)] >= 0; }

    // Joins the vertex's neighbours by one side.
    void Remove(int vertex);

    // PointInPolygon(p, ring, Size(), rayLength).
    bool ContainsPoint(const TAcadPoint& p, double rayLength) const;
    // SegmentCrossesPolygon(a, b, ring, Size()).
    bool IsCrossedBy(const TAcadPoint& a, const TAcadPoint& b) const;

private:
    struct Index;
    void AddSide(int from);
    void RemoveSide(int from);
    // The sides (by their first vertex) that may meet the box, the unindexed ones included;
    // every side when the box is not finite.
    std::vector<int> SidesNear(const TAcadPoint& lo, const TAcadPoint& hi) const;
    // What the sides added count on the ray, less what the first sides taken out counted.
    double ChangedSum(const TAcadPoint& p, const TAcadPoint& rayEnd) const;
    bool IsFirstSide(int from) const { return Next(from) == (from + 1) % static_cast<int>(points_.size()); }

    std::vector<TAcadPoint> points_;
    std::vector<int> next_, previous_;  // −1 once removed
    int first_ = 0;
    int size_ = 0;
    std::unique_ptr<Index> index_;
    std::shared_ptr<const UprightRays> rays_;
};

}  // namespace orvik
