// A drawing turned into what a painter draws: outlines and texts in drawing coordinates, each
// with its colour. Shared by the picture files and the interactive view.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <vector>

#include "cad/Drawing.h"

namespace orvik::app::picture {

struct ScenePath {
    QPainterPath path;  // drawing coordinates (y up)
    QColor color;
    bool filled = false;  // arrowheads
};

struct SceneText {
    QString text;
    // Maps the reference font's coordinates (y down, baseline at 0, already aligned) to drawing
    // coordinates: height, rotation, width factor, alignment and any block insert included.
    QTransform toDrawing;
    QRectF box;  // the text's box in reference font coordinates
    QColor color;
};

struct Scene {
    std::vector<ScenePath> paths;
    std::vector<SceneText> texts;
    // A block reference expanded to more than cad::kMaxExpandedEntities; the rest is not shown.
    bool capped = false;
    // Bounding box of everything, drawing coordinates; null when the drawing shows nothing.
    QRectF Extents() const;
};

// The font every text is drawn with, at the reference pixel size the scene's text transforms
// expect. Japanese drawings name "ＭＳ Ｐゴシック"; it is substituted by IPAPGothic where absent.
// Needs a QGuiApplication (see OffscreenGui.h).
QFont ReferenceFont();

// Model space of the drawing: lines, polylines with bulges, circles, arcs, texts, leaders with
// arrowheads and block inserts (nested up to a fixed depth, at most cad::kMaxExpandedEntities
// entities per reference). Erased and paper-space entities,
// layers that are off or frozen, and non-finite coordinates are left out.
Scene BuildScene(const cad::Drawing& drawing);

}  // namespace orvik::app::picture
