/*
 * DrawingView is a widget that maps the drawing through two values: center_, the drawing point at
 * the widget's centre, and scale_, in pixels per unit, with y flipped so the drawing's y runs up.
 * Mouse and key events either pan and zoom or, while picking_ holds a request, update the hover
 * state and end the pick. Finish stores the answer, clears every piece of pick state, releases the
 * keyboard and only then emits picked. paintEvent stacks the frame, the highlights, the preview,
 * the rubber line, the drag rectangle and the snap marker in that order.
 */
#include "app/gui/DrawingView.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/picture/PictureFile.h"

namespace orvik::app::gui {

namespace {

// The snap and pick reach in screen pixels; Aperture turns it into drawing units, so at 4 pixels
// per unit it is 2 units.
constexpr double kAperturePixels = 8;
constexpr int kDragPixels = 3;       // a press moved less than this is a click
constexpr double kZoomStep = 1.2;    // per wheel notch
constexpr double kMargin = 0.04;     // zoom to extents leaves this much blank

// Answers are 3D points; the view's plane is z = 0.
host::Point3 Point(QPointF p) { return {p.x(), p.y(), 0}; }

}  // namespace

DrawingView::DrawingView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

void DrawingView::SetScene(picture::Scene scene, bool fit) {
    // The hovered path index belongs to the old scene, so it is dropped with it.
    index_ = ViewIndex(std::move(scene));
    hoverPath_ = -1;
    // A view never fitted yet is fitted on this scene even when `fit` is false, so the first
    // drawing is not shown at an arbitrary zoom.
    if (fit || !fitted_) ZoomExtents();
    update();
}

void DrawingView::ZoomExtents() { ZoomTo(index_.Extents()); }

void DrawingView::ZoomTo(const QRectF& box) {
    const QRect free = FreeRect();
    const QTransform t = picture::FitTransform(box, QRectF(free), kMargin);
    // The fitting transform scales both axes alike, so its x factor is the view's scale.
    scale_ = std::abs(t.m11());
    bool ok = false;
    // The box's centre lands on the free part's centre.
    const QPointF freeCentre = QRectF(free).center();
    const QPointF boxCentre = t.inverted(&ok).map(freeCentre);
    // Solves ToDrawing(freeCentre) = boxCentre for center_. For example, an 800×600 widget, a free
    // centre of (600, 300) and scale 2 give center_ = boxCentre − (100, 0).
    center_ = boxCentre - QPointF((freeCentre.x() - width() / 2.0) / scale_, -(freeCentre.y() - height() / 2.0) / scale_);
    // While the widget has no size the fit does not count, so resizeEvent fits again once it has
    // one.
    fitted_ = width() > 0 && height() > 0;
    update();
}

QRect DrawingView::FreeRect() const {
    const QRect whole = rect();
    // An absent cover function, or a cover wholly outside the widget, leaves the whole view free.
    const QRect cover = covered_ ? covered_().intersected(whole) : QRect();
    if (cover.isEmpty()) return whole;
    // These are the strips left of, right of, above and below the cover, each spanning the whole
    // view the other way. A strip that would start past the view's edge is an invalid rectangle
    // and counts as area 0.
    const QRect strips[] = {
        QRect(QPoint(whole.left(), whole.top()), QPoint(cover.left() - 1, whole.bottom())),
        QRect(QPoint(cover.right() + 1, whole.top()), QPoint(whole.right(), whole.bottom())),
        QRect(QPoint(whole.left(), whole.top()), QPoint(whole.right(), cover.top() - 1)),
        QRect(QPoint(whole.left(), cover.bottom() + 1), QPoint(whole.right(), whole.bottom())),
    };
    // The area is computed in long long, so width × height of a large widget cannot overflow int.
    const auto area = [](const QRect& r) { return r.isValid() ? static_cast<long long>(r.width()) * r.height() : 0LL; };
    const QRect* best = &strips[0];
    for (const QRect& strip : strips) {
        if (area(strip) > area(*best)) best = &strip;
    }
    // For example, in a 1000×800 view with a cover over x 0–299, the right strip is 700×800 =
    // 560000. Four times that is at least 800000, so the right strip wins; a strip under a quarter
    // of the view gives the whole view.
    return area(*best) * 4 >= area(whole) ? *best : whole;
}

void DrawingView::SetView(QPointF center, double unitsPerPixel) {
    center_ = center;
    // The argument is the inverse of scale_: 0.5 units per pixel makes scale_ 2.
    scale_ = 1.0 / unitsPerPixel;
    fitted_ = true;
    update();
}

QTransform DrawingView::ViewTransform() const {
    QTransform t;
    t.translate(width() / 2.0, height() / 2.0);
    // The negative y scale makes drawing y run up the screen. At scale 2, center_ (10, 20) and a
    // 400×300 widget, the drawing point (15, 20) lands on pixel (210, 150).
    t.scale(scale_, -scale_);
    t.translate(-center_.x(), -center_.y());
    return t;
}

QPointF DrawingView::ToDrawing(QPointF pixel) const {
    // This is ViewTransform's inverse written out, so no matrix has to be inverted on every mouse
    // move.
    return {center_.x() + (pixel.x() - width() / 2.0) / scale_,
            center_.y() - (pixel.y() - height() / 2.0) / scale_};
}

QPointF DrawingView::ToPixel(QPointF drawing) const { return ViewTransform().map(drawing); }

double DrawingView::Aperture() const { return kAperturePixels / scale_; }

void DrawingView::BeginPick(cad::PickRequest request) {
    // Everything left over from a previous pick is cleared before the new mode starts.
    picking_ = request;
    answer_ = {};
    snap_ = {};
    hoverPath_ = -1;
    highlight_ = {};
    dragStart_.reset();
    setCursor(Qt::CrossCursor);
    // The pick owns the keyboard wherever the focus was (the tool window's button, another
    // window, no window manager to move it): Escape, Enter and the window's keys reach it.
    window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
    grabKeyboard();
    // The cursor starts at the view's centre, so a preview or rubber line has a place before the
    // mouse moves. A mouse already over the view moves it there at once through Hover.
    cursor_ = ToDrawing(QRectF(rect()).center());
    const QPoint under = mapFromGlobal(QCursor::pos());
    if (rect().contains(under)) Hover(under);
    update();
}

void DrawingView::SetPreview(picture::Scene scene) {
    preview_ = std::move(scene);
    update();
}

void DrawingView::SetAnchor(QPointF base) {
    anchor_ = base;
    update();
}

void DrawingView::CancelPick() {
    if (picking_) Finish({});
}

cad::OperatorAnswer DrawingView::TakeAnswer() {
    cad::OperatorAnswer a = answer_;
    // The answer is handed out once; a second call returns the empty answer.
    answer_ = {};
    return a;
}

void DrawingView::Finish(cad::OperatorAnswer answer) {
    answer_ = answer;
    // Pick state is cleared before picked is emitted, so a handler that calls BeginPick again
    // starts from a clean view.
    picking_.reset();
    preview_.reset();
    anchor_.reset();
    dragStart_.reset();
    snap_ = {};
    hoverPath_ = -1;
    highlight_ = {};
    releaseKeyboard();
    unsetCursor();
    update();
    emit picked();
}

void DrawingView::Hover(QPoint pixel) {
    const QPointF at = ToDrawing(pixel);
    // For a point pick, the cursor sits on the snap hit when there is one and on the raw point
    // otherwise.
    if (picking_ == cad::PickRequest::kPoint) {
        snap_ = index_.Snap(at, Aperture());
        cursor_ = snap_.kind == SnapHit::kNone ? at : snap_.point;
    }
    if (picking_ == cad::PickRequest::kEntity || picking_ == cad::PickRequest::kSide) {
        highlight_ = probe_ ? probe_(at, *picking_) : PickHighlight{};
    }
    // For a selection pick, no path is highlighted while a drag rectangle is open.
    if (picking_ == cad::PickRequest::kSelection) hoverPath_ = dragStart_ ? -1 : index_.PathAt(at, Aperture());
    update();
}

void DrawingView::mousePressEvent(QMouseEvent* e) {
    const QPoint pixel = e->position().toPoint();
    // A middle press starts a pan in any mode; a left press matters only while a pick is active.
    if (e->button() == Qt::MiddleButton) {
        panFrom_ = pixel;
        return;
    }
    if (e->button() != Qt::LeftButton || !picking_) return;
    const QPointF at = ToDrawing(pixel);
    switch (*picking_) {
        case cad::PickRequest::kPoint: {
            // The snap is taken again at the press point rather than read from snap_, so the
            // answer matches where the press was even if no move came before it.
            const SnapHit hit = index_.Snap(at, Aperture());
            Finish({cad::OperatorAnswer::kPoint, Point(hit.kind == SnapHit::kNone ? at : hit.point), {}});
            break;
        }
        case cad::PickRequest::kEntity:
        case cad::PickRequest::kSide:
            // When the probe finds nothing usable, the pick stays open and missed reports it. With
            // no probe set, any click is taken.
            if (probe_ && !probe_(at, *picking_).usable) {
                emit missed(*picking_);
                break;
            }
            Finish({cad::OperatorAnswer::kPoint, Point(at), {}});
            break;
        case cad::PickRequest::kSelection:
            // For a selection, the press only opens a drag; the release decides whether it was a
            // click, a window or a crossing.
            dragStart_ = pixel;
            dragNow_ = pixel;
            break;
    }
}

void DrawingView::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pixel = e->position().toPoint();
    if (panFrom_) {
        const QPoint d = pixel - *panFrom_;
        // The pixel shift is divided by the scale, with y's sign flipped. At scale 2, a 10 px drag
        // right moves the centre 5 units left, so the drawing follows the mouse.
        center_ -= QPointF(d.x() / scale_, -d.y() / scale_);
        panFrom_ = pixel;
        update();
    }
    if (dragStart_) dragNow_ = pixel;
    if (picking_) Hover(pixel);
}

void DrawingView::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pixel = e->position().toPoint();
    if (e->button() == Qt::MiddleButton) {
        panFrom_.reset();
        return;
    }
    if (e->button() != Qt::LeftButton || !dragStart_ || picking_ != cad::PickRequest::kSelection) return;
    const QPoint start = *dragStart_;
    dragStart_.reset();
    // A move shorter than 3 in Manhattan length, such as (1, 1) = 2, counts as a click and answers
    // with the press point.
    if ((pixel - start).manhattanLength() < kDragPixels) {
        Finish({cad::OperatorAnswer::kPoint, Point(ToDrawing(start)), {}});
        return;
    }
    // Left to right: a window (wholly inside); right to left: a crossing.
    const auto kind = pixel.x() >= start.x() ? cad::OperatorAnswer::kWindow : cad::OperatorAnswer::kCrossing;
    Finish({kind, Point(ToDrawing(start)), Point(ToDrawing(pixel))});
}

void DrawingView::mouseDoubleClickEvent(QMouseEvent* e) {
    // A left double click is handled as one more press.
    if (e->button() == Qt::MiddleButton) ZoomExtents();
    else mousePressEvent(e);
}

void DrawingView::wheelEvent(QWheelEvent* e) {
    // One wheel notch is 120; finer wheels give fractions. One notch up multiplies the scale by
    // 1.2 (2 → 2.4), and one notch down divides it.
    const double notches = e->angleDelta().y() / 120.0;
    if (notches == 0) return;
    const QPointF pixel = e->position();
    const QPointF fixed = ToDrawing(pixel);
    scale_ *= std::pow(kZoomStep, notches);
    // The point under the cursor stays under it.
    center_ = fixed - QPointF((pixel.x() - width() / 2.0) / scale_, -(pixel.y() - height() / 2.0) / scale_);
    if (picking_) Hover(pixel.toPoint());
    update();
}

void DrawingView::keyPressEvent(QKeyEvent* e) {
    // Home zooms to extents whether or not a pick is active.
    if (e->key() == Qt::Key_Home) {
        ZoomExtents();
        return;
    }
    if (!picking_) {
        QWidget::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
        case Qt::Key_Escape:
            Finish({});
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter ends a pick with nothing picked, which the command takes as cancelled.
            if (dragStart_) dragStart_.reset();
            Finish({});
            break;
        // Other keys go to QWidget's handler, which passes them on to the parent.
        default: QWidget::keyPressEvent(e);
    }
}

void DrawingView::resizeEvent(QResizeEvent*) {
    // Once the view is fitted, a resize keeps the centre and the scale and shows more or less
    // around them.
    if (!fitted_) ZoomExtents();
}

void DrawingView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QTransform view = ViewTransform();
    // Later layers paint over earlier ones: frame, hovered path, probe highlight, preview, rubber
    // line, drag rectangle, marker.
    painter_.Paint(p, index_, view, QRectF(rect()));
    if (hoverPath_ >= 0) painter_.PaintHighlight(p, index_, view, {hoverPath_});
    painter_.PaintHighlight(p, view, highlight_.lines, highlight_.areas);
    if (preview_ && picking_ == cad::PickRequest::kPoint) {
        QTransform at;
        at.translate(cursor_.x(), cursor_.y());
        // The preview scene is built around the origin. `at` moves it to the snapped cursor and is
        // applied before `view`, so it follows the snap.
        picture::PaintScene(p, *preview_, at * view, 1.0);
    }
    if (anchor_ && picking_ == cad::PickRequest::kPoint) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(230, 120, 0), 1, Qt::DashLine));
        p.drawLine(ToPixel(*anchor_), ToPixel(cursor_));
    }
    if (dragStart_) {
        // The colour and line style follow the release rule: a left-to-right drag is a window
        // (blue, solid) and a right-to-left drag is a crossing (green, dashed).
        const bool window = dragNow_.x() >= dragStart_->x();
        QPen pen(window ? QColor(0, 90, 220) : QColor(0, 150, 60), 1, window ? Qt::SolidLine : Qt::DashLine);
        p.setPen(pen);
        p.setBrush(window ? QColor(0, 90, 220, 30) : QColor(0, 150, 60, 30));
        p.drawRect(QRect(*dragStart_, dragNow_).normalized());
    }
    PaintMarker(p);
}

void DrawingView::PaintMarker(QPainter& painter) const {
    // The marker is drawn only during a point pick that has a snap hit.
    if (picking_ != cad::PickRequest::kPoint || snap_.kind == SnapHit::kNone) return;
    const QPointF at = ToPixel(snap_.point);
    const double r = 6;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(230, 120, 0), 2));
    painter.setBrush(Qt::NoBrush);
    if (snap_.kind == SnapHit::kEndpoint) {
        painter.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));  // end point: a square
    } else {
        // Nearest: an hourglass.
        const QPointF a(at.x() - r, at.y() - r), b(at.x() + r, at.y() - r);
        const QPointF c(at.x() - r, at.y() + r), d(at.x() + r, at.y() + r);
        painter.drawLine(a, b);
        painter.drawLine(c, d);
        painter.drawLine(a, d);
        painter.drawLine(b, c);
    }
}

}  // namespace orvik::app::gui
