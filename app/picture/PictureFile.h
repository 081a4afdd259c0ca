// Pictures of a whole drawing: painting a scene into any QPainter, and PNG and SVG files.
#pragma once

#include <QPainter>
#include <QRectF>
#include <stdexcept>
#include <string>

#include "app/picture/DrawingScene.h"
#include "cad/Drawing.h"

namespace orvik::app::picture {

// A picture file that could not be written; what() names the file.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PictureOptions {
    int longSide = 2000;          // pixels of the picture's longer side
    double margin = 0.04;         // blank border, as a fraction of the longer side
    QColor background = Qt::white;
    double lineWidth = 1.5;       // pixels
};

// The transform that shows `extents` (drawing coordinates, y up) centred in `target` (device
// coordinates, y down) with `margin` of the target's longer side left blank around it.
QTransform FitTransform(const QRectF& extents, const QRectF& target, double margin);

// Paints the scene with `view` mapping drawing coordinates to the painter's coordinates.
void PaintScene(QPainter& painter, const Scene& scene, const QTransform& view, double lineWidth);

// Picture size in pixels for the drawing's extents: the longer side `longSide`, the other in
// proportion (at least 1/8 of it, so that a thin drawing still gets a usable picture).
QSize PictureSize(const QRectF& extents, int longSide);

// What a written picture leaves out.
struct PictureNotes {
    bool capped = false;  // a block reference expands to more than cad::kMaxExpandedEntities
};

// Writes the drawing's model space, zoomed to its extents, as PNG or SVG, replacing the file in
// one step (a failed write leaves the old file whole). Needs a QGuiApplication (OffscreenGui).
// Throws PictureError naming the file.
PictureNotes SavePng(const cad::Drawing& drawing, const std::string& path, const PictureOptions& options = {});
PictureNotes SaveSvg(const cad::Drawing& drawing, const std::string& path, const PictureOptions& options = {});

}  // namespace orvik::app::picture
