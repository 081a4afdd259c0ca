#include "app/gui/ViewIndex.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <limits>

namespace orvik::app::gui {

namespace {

cad::Box ToBox(const QRectF& r) {
    cad::Box b;
    b.Add(cad::P2{r.left(), r.top()});
    b.Add(cad::P2{r.right(), r.bottom()});
    return b;
}

double Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

QPointF ClosestOnSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    if (len2 <= 0) return a;
    const double t = std::clamp(((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2, 0.0, 1.0);
    return a + d * t;
}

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
    for (std::size_t i = 0; i < paths; ++i) {
        const QPainterPath& path = scene_.paths[i].path;
        const QList<QPolygonF> polygons = path.toSubpathPolygons();
        outlines_.emplace_back(polygons.begin(), polygons.end());
        straight_.push_back(HasCurves(path) ? 0 : 1);
        // Widened a little so that a horizontal or vertical line still has a box.
        const QRectF box = path.boundingRect().adjusted(-1e-9, -1e-9, 1e-9, 1e-9);
        boxes_.push_back(box);
        items.emplace_back(ToBox(box), static_cast<std::int64_t>(i));
        extents_ |= box;
    }
    for (std::size_t j = 0; j < scene_.texts.size(); ++j) {
        const picture::SceneText& t = scene_.texts[j];
        const QRectF box = t.toDrawing.mapRect(t.box);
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
        if (id < n) paths.push_back(static_cast<int>(id));
        else texts.push_back(static_cast<int>(id - n));
    }
}

std::vector<std::int64_t> ViewIndex::Near(QPointF p, double aperture) const {
    const QRectF around(p.x() - aperture, p.y() - aperture, 2 * aperture, 2 * aperture);
    std::vector<std::int64_t> ids = index_.Query(ToBox(around));
    const auto n = static_cast<std::int64_t>(scene_.paths.size());
    ids.erase(std::remove_if(ids.begin(), ids.end(), [n](std::int64_t id) { return id >= n; }), ids.end());
    return ids;
}

SnapHit ViewIndex::Snap(QPointF p, double aperture) const {
    SnapHit end, nearest;
    double endDistance = aperture, nearestDistance = aperture;
    for (std::int64_t id : Near(p, aperture)) {
        for (const QPolygonF& polygon : outlines_[id]) {
            // Curved outlines are flattened: only their ends are true end points.
            const bool straight = straight_[id] != 0;
            for (qsizetype k = 0; k < polygon.size(); ++k) {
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
    return end.kind != SnapHit::kNone ? end : nearest;
}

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
