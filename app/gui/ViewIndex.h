// A drawing's scene prepared for an interactive view: every outline and text in an R-tree by
// its box, so that a frame draws only what the view shows and a pick searches only near the
// cursor. Outlines are also kept flattened, for snapping and for drawing straight ones as lines.
#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QColor>
#include <QLineF>
#include <QRectF>
#include <span>
#include <vector>

#include "app/picture/DrawingScene.h"
#include "cad/SpatialIndex.h"

namespace orvik::app::gui {

struct SnapHit {
    enum Kind { kNone, kEndpoint, kNearest };
    Kind kind = kNone;
    QPointF point;  // drawing coordinates
};

class ViewIndex {
public:
    ViewIndex();
    explicit ViewIndex(picture::Scene scene);

    const picture::Scene& Scene() const { return scene_; }
    QRectF Extents() const { return extents_; }

    // Indexes of the paths and texts whose boxes meet `rect` (drawing coordinates), in the
    // index's order (a view batches them by pen anyway).
    void Visible(const QRectF& rect, std::vector<int>& paths, std::vector<int>& texts) const;

    // The flattened outline of a path (one polygon per subpath).
    const std::vector<QPolygonF>& Outline(int path) const { return outlines_[path]; }
    // True when the path is an unfilled one without curves: its outline is exact.
    bool Straight(int path) const { return straight_[path] != 0; }
    QRectF PathBox(int path) const { return boxes_[path]; }
    // The straight outline of a path as segments to draw (empty for curved ones), without the
    // segments an earlier path draws in the same pen.
    std::span<const QLineF> Lines(int path) const {
        return {lines_.data() + lineStart_[path], lines_.data() + lineStart_[path + 1]};
    }
    // Pens: the distinct colours of the paths, and each path's place among them.
    const std::vector<QColor>& Pens() const { return pens_; }
    int PenOf(int path) const { return penOf_[path]; }
    // Height of a text's box in drawing units (how large it shows at a zoom).
    double TextHeight(int text) const { return textHeights_[text]; }

    // The snap point within `aperture` (drawing units) of p: the nearest vertex of an outline
    // (end point) when there is one, else the nearest point on an outline.
    SnapHit Snap(QPointF p, double aperture) const;
    // The path whose outline passes nearest to p within `aperture`, or -1.
    int PathAt(QPointF p, double aperture) const;

private:
    std::vector<std::int64_t> Near(QPointF p, double aperture) const;

    picture::Scene scene_;
    std::vector<std::vector<QPolygonF>> outlines_;
    std::vector<char> straight_;
    std::vector<QRectF> boxes_;
    std::vector<QLineF> lines_;
    std::vector<std::size_t> lineStart_;  // per path, plus the end
    std::vector<QColor> pens_;
    std::vector<int> penOf_;
    std::vector<double> textHeights_;
    cad::SpatialIndex index_;  // ids: paths 0…n-1, then texts n…
    QRectF extents_;
};

}  // namespace orvik::app::gui
