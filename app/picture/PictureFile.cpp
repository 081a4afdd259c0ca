/*
 * Renders a drawing to PNG or SVG. BuildScene gives the scene and its extents, PictureSize sets
 * the output size from their aspect, FitTransform maps drawing coordinates into that size with a
 * margin and y flipped, and PaintScene draws paths and then texts. Both save functions encode into
 * a memory buffer and pass the bytes to base::WriteFileAtomically only after encoding succeeded,
 * so an encoding failure writes nothing. Write errors become PictureError.
 */
#include "app/picture/PictureFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/AtomicFile.h"
#include "base/Paths.h"

namespace orvik::app::picture {

namespace {

// A drawing with nothing in it still gets a picture: a unit square around the origin.
QRectF UsableExtents(const QRectF& extents) {
    // An empty scene's null extents become this square, so sizes and scales stay finite.
    if (extents.isNull() || !extents.isValid()) return {-0.5, -0.5, 1, 1};
    return extents;
}

void ReplaceFile(const std::string& path, const QByteArray& bytes) {
    try {
        base::WriteFileAtomically(base::PathFromUtf8(path),
                                  std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const std::exception& e) {
        throw PictureError("cannot write the picture " + path + ": " + e.what());
    }
}

}  // namespace

QTransform FitTransform(const QRectF& extents, const QRectF& target, double margin) {
    QRectF e = UsableExtents(extents);
    // The margin is a share of the target's longer side: a 1000×500 target with margin 0.05 has a
    // 50 border, leaving 900×400.
    double border = margin * std::max(target.width(), target.height());
    double w = std::max(target.width() - 2 * border, 1.0);
    double h = std::max(target.height() - 2 * border, 1.0);
    // A zero-width or zero-height extent lets the other axis decide the scale; both zero leaves
    // infinity, replaced by 1 below.
    double scaleX = e.width() > 0 ? w / e.width() : HUGE_VAL;
    double scaleY = e.height() > 0 ? h / e.height() : HUGE_VAL;
    double scale = std::min(scaleX, scaleY);
    if (!std::isfinite(scale)) scale = 1;  // a single point
    // Moves the extents' centre to the origin, flips y (drawing y up, image y down), scales, then
    // centres on the target.
    QTransform t;
    t.translate(target.center().x(), target.center().y());
    t.scale(scale, -scale);
    t.translate(-e.center().x(), -e.center().y());
    return t;
}

QSize PictureSize(const QRectF& extents, int longSide) {
    QRectF e = UsableExtents(extents);
    // Example: extents 100 wide and 10 high give ratio 0.1, clamped to 0.125; longSide 1000 then
    // gives 1000×125.
    double ratio = e.width() > 0 && e.height() > 0 ? e.height() / e.width() : 1;
    ratio = std::clamp(ratio, 1.0 / 8, 8.0);
    if (ratio <= 1) return {longSide, std::max(1, static_cast<int>(std::lround(longSide * ratio)))};
    return {std::max(1, static_cast<int>(std::lround(longSide / ratio))), longSide};
}

void PaintScene(QPainter& painter, const Scene& scene, const QTransform& view, double lineWidth) {
    painter.save();
    // Each text replaces the world transform, so the painter's own transform is kept to be put
    // back under it.
    const QTransform base = painter.worldTransform();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setWorldTransform(view, true);
    for (const ScenePath& p : scene.paths) {
        QPen pen(p.color, lineWidth);
        // A cosmetic pen keeps its width in device pixels at any view scale.
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(p.filled ? QBrush(p.color) : QBrush(Qt::NoBrush));
        painter.drawPath(p.path);
    }
    QFont font = ReferenceFont();
    painter.setFont(font);
    for (const SceneText& t : scene.texts) {
        painter.setWorldTransform(t.toDrawing * view * base);
        painter.setPen(t.color);
        // The transform already holds the alignment, so each text is drawn at its reference
        // origin.
        painter.drawText(QPointF(0, 0), t.text);
    }
    painter.restore();
}

PictureNotes SavePng(const cad::Drawing& drawing, const std::string& path, const PictureOptions& options) {
    Scene scene = BuildScene(drawing);
    QRectF extents = scene.Extents();
    QImage image(PictureSize(extents, options.longSide), QImage::Format_ARGB32_Premultiplied);
    image.fill(options.background);
    {
        QPainter painter(&image);
        PaintScene(painter, scene, FitTransform(extents, QRectF(image.rect()), options.margin),
                   options.lineWidth);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw PictureError("cannot encode the picture " + path + " as PNG");
    ReplaceFile(path, bytes);
    return {scene.capped};
}

PictureNotes SaveSvg(const cad::Drawing& drawing, const std::string& path, const PictureOptions& options) {
    Scene scene = BuildScene(drawing);
    QRectF extents = scene.Extents();
    QSize size = PictureSize(extents, options.longSide);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("Orvik drawing"));
    {
        QPainter painter(&svg);
        painter.fillRect(QRect(QPoint(0, 0), size), options.background);
        PaintScene(painter, scene, FitTransform(extents, QRectF(QPoint(0, 0), size), options.margin),
                   options.lineWidth);
    }
    ReplaceFile(path, bytes);
    return {scene.capped};
}

}  // namespace orvik::app::picture
