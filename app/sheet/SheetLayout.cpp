/*
 * Works out a sheet's geometry in millimetres and the transform that places a drawing on it.
 * LayoutSheet nests the frame, the title block and the drawing area inside the paper; PlaceAtScale
 * maps drawing coordinates into the drawing area at a fixed scale.
 */
#include "app/sheet/SheetLayout.h"

#include <QPageSize>

namespace orvik::app::sheet {

namespace {

constexpr double kMarginMm = 10;       // paper edge to border
constexpr double kTitleHeightMm = 35;  // five rows of 7 mm
constexpr double kPaddingMm = 5;       // border and title block to the drawing

// Paper::A4, and any value outside the switch, falls back to A4.
QPageSize PageSizeOf(Paper paper) {
    switch (paper) {
        case Paper::A3: return QPageSize(QPageSize::A3);
        case Paper::B4: return QPageSize(QPageSize::JisB4);
        case Paper::A4: break;
    }
    return QPageSize(QPageSize::A4);
}

}  // namespace

SheetLayout LayoutSheet(Paper paper, Orientation orientation) {
    const bool landscape = orientation == Orientation::Landscape;
    SheetLayout layout;
    layout.page = QPageLayout(PageSizeOf(paper), landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    QSizeF size = PageSizeOf(paper).size(QPageSize::Millimeter);
    // QPageSize gives the portrait size, so it is transposed for landscape; `page` keeps the
    // portrait size and records the orientation.
    if (landscape) size.transpose();
    layout.paper = size;
    // For A4 portrait the frame is 190 x 277 at (10, 10), the title block runs from y 252 to 287,
    // and the drawing area is 180 x 232 at (15, 15).
    layout.frame = QRectF(QPointF(0, 0), size).adjusted(kMarginMm, kMarginMm, -kMarginMm, -kMarginMm);
    layout.titleBlock = QRectF(layout.frame.left(), layout.frame.bottom() - kTitleHeightMm, layout.frame.width(),
                               kTitleHeightMm);
    layout.drawingArea = QRectF(layout.frame.topLeft(), QPointF(layout.frame.right(), layout.titleBlock.top()))
                             .adjusted(kPaddingMm, kPaddingMm, -kPaddingMm, -kPaddingMm);
    return layout;
}

std::optional<QTransform> PlaceAtScale(const QRectF& extents, const QRectF& area, int scale) {
    const double factor = 1.0 / scale;
    // Empty extents skip the fit test and are centred on the drawing origin.
    const bool empty = extents.isNull() || !extents.isValid();
    // The test is strict, so a drawing exactly as large as the area still fits.
    if (!empty && (extents.width() * factor > area.width() || extents.height() * factor > area.height())) {
        return std::nullopt;
    }
    const QPointF middle = empty ? QPointF(0, 0) : extents.center();
    QTransform t;
    t.translate(area.center().x(), area.center().y());
    // The steps apply last first: the extents' middle moves to the origin, the scale is 1/scale
    // with y flipped, then the area's centre is added. At 1/500, a point 1000 units right of the
    // middle lands 2 mm right of the area's centre.
    t.scale(factor, -factor);
    t.translate(-middle.x(), -middle.y());
    return t;
}

}  // namespace orvik::app::sheet
