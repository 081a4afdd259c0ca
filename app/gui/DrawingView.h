// The drawing view: shows the scene, zooms at the cursor with the wheel, pans with the middle
// button, and answers the engine's picks with the mouse: a point (snapped to end points and
// to the nearest outline, with a marker), an entity (highlighted under the cursor) or a
// selection (a click, a window dragged left to right, a crossing dragged right to left).
#pragma once

#include <QPoint>
#include <QTransform>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/gui/FramePainter.h"
#include "app/gui/PickHighlight.h"
#include "app/gui/ViewIndex.h"
#include "cad/Operator.h"

namespace orvik::app::gui {

class DrawingView : public QWidget {
    Q_OBJECT
public:
    explicit DrawingView(QWidget* parent = nullptr);

    // Shows a new scene; the view stays where it is unless `fit` (zoom to extents).
    void SetScene(picture::Scene scene, bool fit);
    const ViewIndex& Index() const { return index_; }

    // Fits the whole drawing, or a box of it, in the part of the view nothing covers.
    void ZoomExtents();
    void ZoomTo(const QRectF& box);
    // What covers part of the view (the floating tool window), in the view's pixels; none: an
    // empty rectangle.
    void SetCoveredBy(std::function<QRect()> covered) { covered_ = std::move(covered); }
    // The largest part of the view beside what covers it: the strip left, right, above or
    // below it, or the whole view when that strip is under a quarter of it.
    QRect FreeRect() const;
    // Centre of the view and its scale, drawing units per pixel.
    void SetView(QPointF center, double unitsPerPixel);
    QPointF ToDrawing(QPointF pixel) const;
    QPointF ToPixel(QPointF drawing) const;

    // Snap and pick aperture, drawing units at the present zoom.
    double Aperture() const;

    // What a click at an entity or side pick takes (a drawing point): highlighted under the
    // cursor; a click where it takes nothing usable leaves the pick waiting (missed()).
    using PickProbe = std::function<PickHighlight(QPointF, cad::PickRequest)>;
    void SetPickProbe(PickProbe probe) { probe_ = std::move(probe); }
    const PickHighlight& Highlight() const { return highlight_; }

    // Picks: BeginPick puts the view into the request's mode; the user's answer (or Escape)
    // ends it with `picked`. TakeAnswer returns it once.
    void BeginPick(cad::PickRequest request);
    bool Picking() const { return picking_.has_value(); }
    void CancelPick();  // answers cancel
    // A scene around the origin that follows the cursor during the next point pick.
    void SetPreview(picture::Scene scene);
    bool HasPreview() const { return preview_.has_value(); }
    // A base point joined to the cursor by a rubber line during the next point pick (the
    // second point of a MOVE).
    void SetAnchor(QPointF base);
    std::optional<QPointF> Anchor() const { return anchor_; }
    cad::OperatorAnswer TakeAnswer();

signals:
    void picked();
    void missed(cad::PickRequest request);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QTransform ViewTransform() const;
    void Finish(cad::OperatorAnswer answer);
    void Hover(QPoint pixel);
    void PaintMarker(QPainter& painter) const;

    ViewIndex index_;
    FramePainter painter_;
    QPointF center_;
    double scale_ = 1;  // pixels per drawing unit
    bool fitted_ = false;
    std::function<QRect()> covered_;

    std::optional<cad::PickRequest> picking_;
    cad::OperatorAnswer answer_;
    SnapHit snap_;
    QPointF cursor_;  // drawing point under the cursor, snapped
    std::optional<picture::Scene> preview_;
    std::optional<QPointF> anchor_;
    int hoverPath_ = -1;
    PickProbe probe_;
    PickHighlight highlight_;
    std::optional<QPoint> dragStart_;
    QPoint dragNow_;
    std::optional<QPoint> panFrom_;
};

}  // namespace orvik::app::gui
