/*
 * Paints one frame of a view. Paint maps the device rectangle back into the drawing, asks the
 * index for the paths and texts there, and sorts the paths into one batch per pen. A batch holds
 * points for sub-pixel outlines, line lists for straight outlines and whole paths for the rest.
 * Each batch is drawn with one cosmetic pen, then the texts tall enough to read. The
 * PaintHighlight overloads draw over that in a 3-pixel blue pen. paths_, texts_ and batches_ are
 * reused from frame to frame.
 */
#include "app/gui/FramePainter.h"

#include <cmath>

#include "app/picture/DrawingScene.h"

namespace orvik::app::gui {

namespace {

constexpr std::size_t kAntialiasLimit = 20000;  // more visible outlines: plain lines
constexpr double kDotPixels = 1.0;              // outlines smaller than this: one point
constexpr double kMinTextPixels = 3.0;          // texts lower than this are not drawn
const QColor kHighlight(0, 120, 215);

QPen CosmeticPen(const QColor& color, double width) {
    QPen pen(color, width);
    // A cosmetic pen keeps its width in pixels at every zoom.
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

}  // namespace

void FramePainter::Paint(QPainter& painter, const ViewIndex& index, const QTransform& view,
                         const QRectF& device) {
    bool invertible = false;
    const QTransform toDrawing = view.inverted(&invertible);
    // A view that cannot be inverted, for example at scale 0, gives no visible area, so nothing is
    // painted.
    if (!invertible) return;
    index.Visible(toDrawing.mapRect(device), paths_, texts_);

    // For a uniform scale s with a flipped axis the determinant is −s², so this gives s: at 2
    // pixels per unit it is −4 → 2.
    const double scale = std::sqrt(std::abs(view.determinant()));  // pixels per drawing unit
    const picture::Scene& scene = index.Scene();
    // Each batch is indexed by the pen number PenOf returns, so there is one batch per entry of
    // Pens().
    batches_.resize(index.Pens().size());
    for (Batch& batch : batches_) batch.Clear();
    for (int i : paths_) {
        Batch& batch = batches_[index.PenOf(i)];
        const QRectF box = index.PathBox(i);
        // Both sides must be under a pixel. A 0.3×0.2 unit box at scale 2 is 0.6×0.4 px and
        // becomes one point at its centre.
        if (box.width() * scale < kDotPixels && box.height() * scale < kDotPixels) {
            batch.points.push_back(box.center());
        } else if (index.Straight(i)) {
            const std::span<const QLineF> lines = index.Lines(i);
            batch.lines.insert(batch.lines.end(), lines.begin(), lines.end());
        } else {
            batch.curved.push_back(i);
        }
    }

    painter.save();
    // Many outlines: plain lines, which the raster engine draws several times faster.
    painter.setRenderHint(QPainter::Antialiasing, paths_.size() <= kAntialiasLimit);
    painter.setWorldTransform(view, true);
    for (std::size_t pen = 0; pen < batches_.size(); ++pen) {
        const Batch& batch = batches_[pen];
        painter.setPen(CosmeticPen(index.Pens()[pen], 1.0));
        painter.setBrush(Qt::NoBrush);
        if (!batch.lines.empty()) painter.drawLines(batch.lines.data(), static_cast<int>(batch.lines.size()));
        if (!batch.points.empty()) painter.drawPoints(batch.points.data(), static_cast<int>(batch.points.size()));
        for (int i : batch.curved) {
            const picture::ScenePath& p = scene.paths[i];
            // A curved path may be filled in its own colour, so the brush is set for each path;
            // the pen stays the batch's pen.
            painter.setBrush(p.filled ? QBrush(p.color) : QBrush(Qt::NoBrush));
            painter.drawPath(p.path);
        }
    }
    painter.restore();

    painter.save();
    // The painter's transform before any text is kept, so each text composes onto it and not onto
    // the previous text's transform.
    const QTransform base = painter.worldTransform();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(picture::ReferenceFont());
    for (int j : texts_) {
        // A text shorter than 3 pixels on screen is skipped: at scale 2, a text 1 unit high is 2
        // px.
        if (index.TextHeight(j) * scale < kMinTextPixels) continue;
        const picture::SceneText& t = scene.texts[j];
        // Text space to drawing, drawing to device, then the saved base, so each text is drawn at
        // its own origin.
        painter.setWorldTransform(t.toDrawing * view * base);
        painter.setPen(t.color);
        painter.drawText(QPointF(0, 0), t.text);
    }
    painter.restore();
}

void FramePainter::PaintHighlight(QPainter& painter, const ViewIndex& index, const QTransform& view,
                                  const std::vector<int>& paths) {
    if (paths.empty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setWorldTransform(view, true);
    painter.setPen(CosmeticPen(kHighlight, 3.0));
    painter.setBrush(Qt::NoBrush);
    for (int i : paths) painter.drawPath(index.Scene().paths[i].path);
    painter.restore();
}

void FramePainter::PaintHighlight(QPainter& painter, const QTransform& view, const std::vector<QLineF>& lines,
                                  const std::vector<QPolygonF>& areas) {
    if (lines.empty() && areas.empty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setWorldTransform(view, true);
    painter.setPen(CosmeticPen(kHighlight, 3.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    for (const QPolygonF& area : areas) painter.drawPolygon(area);
    painter.restore();
}

}  // namespace orvik::app::gui
