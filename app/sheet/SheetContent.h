// A drawing sheet ready to paint: the drawing in black placed at scale, the layout and the title
// block's entries, painted the same way into a PDF page and a TIFF image.
#pragma once

#include <QPainter>
#include <QTransform>
#include <stdexcept>
#include <vector>

#include "app/SheetSettings.h"
#include "app/TitleBlockTexts.h"
#include "app/picture/DrawingScene.h"
#include "app/sheet/SheetLayout.h"
#include "cad/Drawing.h"

namespace orvik::app::sheet {

// A sheet that cannot be made or written; what() says why.
class SheetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SheetContent {
    picture::Scene scene;  // every path and text black, as the registry's monochrome copies show them
    SheetLayout layout;
    QTransform placement;  // drawing coordinates → sheet millimetres
    std::vector<TitleEntry> entries;
};

// The drawing's model space at 1/settings.scale, centred in the drawing area. Throws SheetError
// naming the drawing's size on paper when it does not fit. Needs a QGuiApplication.
SheetContent MakeSheet(const cad::Drawing& drawing, const SheetSettings& settings, std::vector<TitleEntry> entries);

// Paints the sheet; the painter's coordinates are sheet millimetres (y down) on a white page and
// the device has `dotsPerMm` dots to the millimetre.
void PaintSheet(QPainter& painter, const SheetContent& sheet, double dotsPerMm);

}  // namespace orvik::app::sheet
