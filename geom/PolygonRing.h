// A polygon whose vertices can be taken out one at a time, with its sides in an R-tree so that
// PointInPolygon and SegmentCrossesPolygon cost the sides near the question, not all of them.
// The answers are those of the two scans over the ring's current vertices: the same predicate
// is evaluated on every side whose box (widened by far more than rounding) meets the ray or
// the segment, and a side can only count where it does. Sides or questions with a coordinate
// that is not finite are answered by scanning.
//
// A ray can cross most of the sides (a star's spikes seen from the side). Where one meets more
// than a few, PointInPolygon becomes the sum over the sides of a base, the ring as it was when
// first needed (geom/UprightRays.h), less what the base sides taken out since count, plus what
// the sides added since count; the base is made again once many sides have changed.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "geom/Records.h"
#include "geom/UprightRays.h"

namespace orvik {

class PolygonRing {
public:
    explicit PolygonRing(std::span<const TAcadPoint> polygon);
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
    // At most `limit` of them (then more may meet it).
    std::vector<int> SidesNear(const TAcadPoint& lo, const TAcadPoint& hi,
                               std::size_t limit = static_cast<std::size_t>(-1)) const;
    // PointInPolygon's count through the base; nothing where the base cannot answer.
    std::optional<double> BaseCount(const TAcadPoint& p, double rayLength, const TAcadPoint& rayEnd) const;
    void Rebase() const;
    bool IsBaseSide(int from) const { return base_ && baseNext_[static_cast<std::size_t>(from)] == Next(from); }

    std::vector<TAcadPoint> points_;
    std::vector<int> next_, previous_;  // −1 once removed
    int first_ = 0;
    int size_ = 0;
    std::unique_ptr<Index> index_;
    // The base, made when a ray first meets many sides (a cache: made in const questions).
    mutable std::unique_ptr<UprightRays> base_;
    mutable std::vector<int> baseNext_;  // each vertex's next vertex in the base, −1 if none
};

}  // namespace orvik
