/*
 * Indexes a scene's paths and texts for drawing and picking. The constructor flattens each path
 * into polygons, gives it a pen index, records whether it is straight, and collects its straight
 * segments once per pen. It puts the boxes of paths and texts into one spatial index, with paths
 * under ids 0..n-1 and texts after them. Visible splits a box query back into path and text
 * numbers, while Near, Snap and PathAt consider only the paths inside a square around a point.
 */
#include "app/gui/ViewIndex.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <unordered_set>

#include "geom/SegmentDistance.h"

namespace orvik::app::gui {

namespace {

// Returns the box spanning the rectangle's two opposite corners.
cad::Box ToBox(const QRectF& r) {
    cad::Box b;
    b.Add(cad::P2{r.left(), r.top()});
    b.Add(cad::P2{r.right(), r.bottom()});
    return b;
}

double Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// Returns the point at the fraction along a→b that NearestSegmentFraction gives.
QPointF ClosestOnSegment(QPointF p, QPointF a, QPointF b) {
    return a + (b - a) * NearestSegmentFraction({p.x(), p.y()}, {a.x(), a.y()}, {b.x(), b.y()});
}

// A segment in one pen, its ends in a fixed order.
struct SegmentKey {
    int pen;
    double ax, ay, bx, by;

    static SegmentKey Of(int pen, QPointF a, QPointF b) {
        // Ends are ordered by x then y, so a–b and b–a give the same key: (5, 0)–(1, 2) becomes
        // (1, 2)–(5, 0).
        if (std::tie(b.rx(), b.ry()) < std::tie(a.rx(), a.ry())) std::swap(a, b);
        return {pen, a.x(), a.y(), b.x(), b.y()};
    }
    friend bool operator==(const SegmentKey&, const SegmentKey&) = default;
    struct Hash {
        std::size_t operator()(const SegmentKey& k) const {
            std::size_t h = std::hash<int>()(k.pen);
            // Mixes in the pen and then the four coordinates in turn; equal keys hash equally
            // because operator== compares the same fields.
            for (double v : {k.ax, k.ay, k.bx, k.by}) h = h * 1000003u ^ std::hash<double>()(v);
            return h;
        }
    };
};

bool HasCurves(const QPainterPath& path) {
    for (int i = 0; i < path.elementCount(); ++i) {
        if (path.elementAt(i).isCurveTo()) return true;
    }
    return false;
}

}  // namespace

ViewIndex::ViewIndex() = default;

ViewIndex::ViewIndex(picture::Scene scene) : scene_(std::move(scene)) {
    const std::size_t paths = scene_.paths.size();
    outlines_.reserve(paths);
    straight_.reserve(paths);
    boxes_.reserve(paths);
    std::vector<std::pair<cad::Box, std::int64_t>> items;
    items.reserve(paths + scene_.texts.size());
    lineStart_.reserve(paths + 1);
    penOf_.reserve(paths);
    std::unordered_set<SegmentKey, SegmentKey::Hash> drawn;
    for (std::size_t i = 0; i < paths; ++i) {
        const picture::ScenePath& scenePath = scene_.paths[i];
        const QPainterPath& path = scenePath.path;
        const QList<QPolygonF> polygons = path.toSubpathPolygons();
        outlines_.emplace_back(polygons.begin(), polygons.end());
        // Pens are the distinct colours in first-seen order, found by a linear search; penOf_
        // holds each path's index into them.
        auto pen = std::find(pens_.begin(), pens_.end(), scenePath.color);
        if (pen == pens_.end()) pen = pens_.insert(pens_.end(), scenePath.color);
        penOf_.push_back(static_cast<int>(pen - pens_.begin()));
        // Filled paths do not count as straight, so their edges never go into lines_.
        const bool straight = !HasCurves(path) && !scenePath.filled;
        straight_.push_back(straight ? 1 : 0);
        // lineStart_ holds offsets: path i's segments run from lines_[lineStart_[i]] up to
        // lineStart_[i + 1], which is why one more entry is added after the loop.
        lineStart_.push_back(lines_.size());
        if (straight) {
            for (const QPolygonF& polygon : polygons) {
                for (qsizetype k = 1; k < polygon.size(); ++k) {
                    // A segment drawn already in the same pen (side lines over an outline) is
                    // drawn once: whenever this one meets the view, the box of the earlier one does.
                    if (drawn.insert(SegmentKey::Of(penOf_.back(), polygon[k - 1], polygon[k])).second) {
                        lines_.emplace_back(polygon[k - 1], polygon[k]);
                    }
                }
            }
        }
        // Widened a little so that a horizontal or vertical line still has a box.
        const QRectF box = path.boundingRect().adjusted(-1e-9, -1e-9, 1e-9, 1e-9);
        boxes_.push_back(box);
        items.emplace_back(ToBox(box), static_cast<std::int64_t>(i));
        extents_ |= box;
    }
    lineStart_.push_back(lines_.size());
    for (std::size_t j = 0; j < scene_.texts.size(); ++j) {
        const picture::SceneText& t = scene_.texts[j];
        // The text box is mapped into drawing coordinates, and its height is taken as the smaller
        // side, so a text turned a quarter turn still gives its height.
        const QRectF box = t.toDrawing.mapRect(t.box);
        textHeights_.push_back(std::min(box.height(), box.width()));
        // Text ids follow the path ids: text j is stored as paths + j.
        items.emplace_back(ToBox(box), static_cast<std::int64_t>(paths + j));
        extents_ |= box;
    }
    index_.Build(items);
}

void ViewIndex::Visible(const QRectF& rect, std::vector<int>& paths, std::vector<int>& texts) const {
    paths.clear();
    texts.clear();
    const auto n = static_cast<std::int64_t>(scene_.paths.size());
    for (std::int64_t id : index_.Query(ToBox(rect))) {
        // With 3 paths, id 2 is path 2 and id 4 is text 1.
        if (id < n) paths.push_back(static_cast<int>(id));
        else texts.push_back(static_cast<int>(id - n));
    }
}

std::vector<std::int64_t> ViewIndex::Near(QPointF p, double aperture) const {
    // Queries a square of side 2 × aperture: p (10, 10) with aperture 2 queries 8..12 on each
    // axis. Text ids are then dropped.
    const QRectF around(p.x() - aperture, p.y() - aperture, 2 * aperture, 2 * aperture);
    std::vector<std::int64_t> ids = index_.Query(ToBox(around));
    const auto n = static_cast<std::int64_t>(scene_.paths.size());
    ids.erase(std::remove_if(ids.begin(), ids.end(), [n](std::int64_t id) { return id >= n; }), ids.end());
    return ids;
}

SnapHit ViewIndex::Snap(QPointF p, double aperture) const {
    SnapHit end, nearest;
    // Both searches start at the aperture, so only points within it count, and <= lets a later hit
    // at an equal distance win.
    double endDistance = aperture, nearestDistance = aperture;
    for (std::int64_t id : Near(p, aperture)) {
        for (const QPolygonF& polygon : outlines_[id]) {
            // Curved outlines are flattened: only their ends are true end points.
            const bool straight = straight_[id] != 0;
            for (qsizetype k = 0; k < polygon.size(); ++k) {
                // Every vertex of a straight outline is an end point, but the flattened points of
                // a curve between its first and last are not.
                const bool vertex = straight || k == 0 || k + 1 == polygon.size();
                if (vertex) {
                    const double d = Distance(p, polygon[k]);
                    if (d <= endDistance) {
                        endDistance = d;
                        end = {SnapHit::kEndpoint, polygon[k]};
                    }
                }
                if (k == 0) continue;
                const QPointF q = ClosestOnSegment(p, polygon[k - 1], polygon[k]);
                const double d = Distance(p, q);
                if (d <= nearestDistance) {
                    nearestDistance = d;
                    nearest = {SnapHit::kNearest, q};
                }
            }
        }
    }
    // An end point within the aperture wins even when a nearest point lies closer.
    return end.kind != SnapHit::kNone ? end : nearest;
}

// Returns the path whose segments come closest to p within the aperture, or -1 when there is none;
// on equal distances the later path wins.
int ViewIndex::PathAt(QPointF p, double aperture) const {
    int best = -1;
    double bestDistance = aperture;
    for (std::int64_t id : Near(p, aperture)) {
        for (const QPolygonF& polygon : outlines_[id]) {
            for (qsizetype k = 1; k < polygon.size(); ++k) {
                const double d = Distance(p, ClosestOnSegment(p, polygon[k - 1], polygon[k]));
                if (d <= bestDistance) {
                    bestDistance = d;
                    best = static_cast<int>(id);
                }
            }
        }
    }
    return best;
}

}  // namespace orvik::app::gui
