// Where things sit on a drawing sheet: the paper, the border, the area the drawing is centred in
// and the title block along the bottom. Millimetres from the paper's top-left corner, y down.
#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <optional>

#include "app/SheetSettings.h"

namespace orvik::app::sheet {

inline constexpr double kLineWidthMm = 0.18;  // every line of the sheet; registry drawings ask ≤ 0.2 mm

struct SheetLayout {
    QPageLayout page;    // paper size and orientation, no margins
    QSizeF paper;        // in the sheet's orientation
    QRectF frame;        // the border
    QRectF drawingArea;  // inside the border, above the title block
    QRectF titleBlock;   // the bottom of the border's inside, full width
};

// B4 is QPageSize::JisB4; Orientation::Auto is laid out as portrait.
SheetLayout LayoutSheet(Paper paper, Orientation orientation);

// Maps drawing coordinates (millimetres, y up) to sheet millimetres at 1/scale with the middle
// of `extents` on the middle of `area`; nothing when the drawing at that scale is larger than
// the area. A null extents (nothing drawn) fits anywhere.
std::optional<QTransform> PlaceAtScale(const QRectF& extents, const QRectF& area, int scale);

}  // namespace orvik::app::sheet
