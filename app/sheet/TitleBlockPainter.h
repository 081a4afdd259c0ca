// The title block (表題欄) of a drawing sheet: the entries in two columns of caption and text,
// and the north arrow (方位) in a cell of its own at the right.
#pragma once

#include <QPainter>
#include <QRectF>
#include <vector>

#include "app/TitleBlockTexts.h"

namespace orvik::app::sheet {

// Paints into `block` (millimetres, y down, the painter's coordinates); drawing north is up the
// sheet. A text wider than its cell is narrowed to fit. Needs a QGuiApplication.
void PaintTitleBlock(QPainter& painter, const QRectF& block, const std::vector<TitleEntry>& entries);

}  // namespace orvik::app::sheet
