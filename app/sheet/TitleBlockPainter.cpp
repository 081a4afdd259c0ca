/*
 * Paints the title block in fixed cells: a north-arrow cell kNorthCellMm wide at the right, and to
 * its left two columns, each a caption cell kCaptionCellMm wide followed by a text cell. Entries
 * fill the rows left then right, and the rows share the block's height equally. All text goes
 * through DrawCellText, which sizes the reference font in millimetres by scaling the painter.
 */
#include "app/sheet/TitleBlockPainter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>

#include "app/picture/DrawingScene.h"
#include "app/sheet/SheetLayout.h"

namespace orvik::app::sheet {

namespace {

constexpr double kNorthCellMm = 24;
constexpr double kCaptionCellMm = 32;
constexpr double kCellPaddingMm = 1.5;
constexpr double kCaptionEmMm = 2.4;
constexpr double kTextEmMm = 3.0;

enum class Align { Left, Centre };

// Draws `text` with its capitals' middle on the cell's middle, `emMm` tall in em, narrowed to the
// cell's width less padding where it is wider.
void DrawCellText(QPainter& painter, const QRectF& cell, const QString& text, double emMm, Align align) {
    const QFont font = picture::ReferenceFont();
    const QFontMetricsF metrics(font);
    // The font is measured in its own pixel units, and the painter is scaled so that one em
    // becomes emMm: a pixel size of 100 with 3 mm gives 0.03.
    const double scale = emMm / font.pixelSize();
    const double width = metrics.horizontalAdvance(text) * scale;
    const double room = cell.width() - 2 * kCellPaddingMm;
    // Text is only ever narrowed sideways and never made shorter: 80 mm of text in a 60 mm cell,
    // with 57 mm of room, gives about 0.71. A zero width keeps 1.
    const double narrow = width > room && width > 0 ? room / width : 1;
    // When the font reports no cap height, 70% of the ascent stands in for it.
    const double cap = metrics.capHeight() > 0 ? metrics.capHeight() : metrics.ascent() * 0.7;
    const double left = align == Align::Left ? cell.left() + kCellPaddingMm : cell.center().x() - width * narrow / 2;
    painter.save();
    // The baseline sits half a cap height below the cell's middle (y down), which centres the
    // capitals.
    painter.translate(left, cell.center().y() + cap * scale / 2);
    painter.scale(scale * narrow, scale);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

// An arrow up the cell with "N" above its tip, under the caption 方位.
void PaintNorthArrow(QPainter& painter, const QRectF& cell) {
    // The cell is split into five rows: the caption in the first, "N" in the second, and the shaft
    // from 1.9 rows down to half a row above the bottom. In a 35 mm block the rows are 7 mm, and
    // the tip is 13.3 mm below the top.
    const double rowHeight = cell.height() / 5;
    DrawCellText(painter, QRectF(cell.topLeft(), QSizeF(cell.width(), rowHeight)), "方位", kCaptionEmMm, Align::Centre);
    DrawCellText(painter, QRectF(cell.left(), cell.top() + rowHeight, cell.width(), rowHeight * 0.8), "N", kTextEmMm,
                 Align::Centre);
    const double x = cell.center().x();
    const QPointF tip(x, cell.top() + rowHeight * 1.9);
    const QPointF tail(x, cell.bottom() - rowHeight * 0.5);
    painter.drawLine(tip, tail);
    QPainterPath head(tip);
    // The head is 4 mm wide and 7 mm long, notched back to 5.5 mm on the shaft, and is outlined
    // with the current pen.
    head.lineTo(x + 2, tip.y() + 7);
    head.lineTo(x, tip.y() + 5.5);
    head.lineTo(x - 2, tip.y() + 7);
    head.closeSubpath();
    painter.drawPath(head);
    QPainterPath half(tip);  // the classic arrow: one half filled
    half.lineTo(x, tip.y() + 5.5);
    half.lineTo(x - 2, tip.y() + 7);
    half.closeSubpath();
    // fillPath leaves the painter's pen and brush as they were; the filled half is the left one.
    painter.fillPath(half, Qt::black);
}

}  // namespace

void PaintTitleBlock(QPainter& painter, const QRectF& block, const std::vector<TitleEntry>& entries) {
    painter.save();
    QPen pen(Qt::black, kLineWidthMm);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(block);

    const QRectF north(block.right() - kNorthCellMm, block.top(), kNorthCellMm, block.height());
    painter.drawLine(north.topLeft(), north.bottomLeft());
    PaintNorthArrow(painter, north);

    // Half the entries, rounded up, with at least one row even for no entries: 9 entries make 5
    // rows of 7 mm in a 35 mm block, and the last right-hand cell stays blank.
    const int rows = std::max(1, static_cast<int>((entries.size() + 1) / 2));
    const double rowHeight = block.height() / rows;
    // For A4 portrait the block is 190 mm wide; 166 mm remain beside the north cell, giving 83 mm
    // columns with 51 mm text cells.
    const double columnWidth = (north.left() - block.left()) / 2;
    for (int r = 1; r < rows; ++r) {
        const double y = block.top() + r * rowHeight;
        painter.drawLine(QPointF(block.left(), y), QPointF(north.left(), y));
    }
    for (int c = 0; c < 2; ++c) {
        const double left = block.left() + c * columnWidth;
        if (c > 0) painter.drawLine(QPointF(left, block.top()), QPointF(left, block.bottom()));
        painter.drawLine(QPointF(left + kCaptionCellMm, block.top()), QPointF(left + kCaptionCellMm, block.bottom()));
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Even entries go in the left column and odd ones in the right; i / 2 is the row.
        const double left = block.left() + static_cast<double>(i % 2) * columnWidth;
        const double top = block.top() + static_cast<double>(i / 2) * rowHeight;
        const QRectF caption(left, top, kCaptionCellMm, rowHeight);
        const QRectF text(left + kCaptionCellMm, top, columnWidth - kCaptionCellMm, rowHeight);
        // The caption is read as UTF-8 with its explicit length, so it needs no terminating null.
        DrawCellText(painter, caption, QString::fromUtf8(entries[i].caption.data(), static_cast<qsizetype>(entries[i].caption.size())),
                     kCaptionEmMm, Align::Centre);
        DrawCellText(painter, text, QString::fromStdString(entries[i].text), kTextEmMm, Align::Left);
    }
    painter.restore();
}

}  // namespace orvik::app::sheet
