// One frame of a view: what the view shows of the scene, culled through the index and drawn in
// batches, one per pen. Outlines smaller than a pixel become points and texts too small to
// read are left out, so that a frame of a whole large drawing stays fast.
#pragma once

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QTransform>
#include <vector>

#include "app/gui/ViewIndex.h"

namespace orvik::app::gui {

class FramePainter {
public:
    // `view` maps drawing coordinates to the painter's device; `device` is the painted area.
    void Paint(QPainter& painter, const ViewIndex& index, const QTransform& view, const QRectF& device);

    // Outlines drawn over the frame in the highlight pen (picked or under the cursor).
    void PaintHighlight(QPainter& painter, const ViewIndex& index, const QTransform& view,
                        const std::vector<int>& paths);

    // Lines and areas (drawing coordinates) drawn over the frame in the highlight pen.
    void PaintHighlight(QPainter& painter, const QTransform& view, const std::vector<QLineF>& lines,
                        const std::vector<QPolygonF>& areas);

    std::size_t LastPathCount() const { return paths_.size(); }

private:
    struct Batch {
        std::vector<QLineF> lines;    // straight outlines
        std::vector<int> curved;      // paths drawn as paths
        std::vector<QPointF> points;  // outlines under a pixel
        void Clear() {
            lines.clear();
            curved.clear();
            points.clear();
        }
    };

    std::vector<int> paths_;
    std::vector<int> texts_;
    std::vector<Batch> batches_;  // one per pen of the index, kept for their capacity
};

}  // namespace orvik::app::gui
