/*
 * Builds a SheetContent from a drawing and paints it. MakeSheet recolours the drawing's scene
 * black, then tries each candidate orientation's layout until the drawing fits that layout's
 * drawing area at the settings' scale. PaintSheet draws the border, the title block and the scene
 * with one painter, saving its state first and restoring it afterwards.
 */
#include "app/sheet/SheetContent.h"

#include <cstdio>

#include "app/picture/PictureFile.h"
#include "app/sheet/TitleBlockPainter.h"

namespace orvik::app::sheet {

namespace {

// Whole millimetres for the message, rounded by printf: 296.6 gives "297".
std::string Millimetres(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

picture::Scene InBlack(picture::Scene scene) {
    for (picture::ScenePath& p : scene.paths) p.color = Qt::black;
    for (picture::SceneText& t : scene.texts) t.color = Qt::black;
    return scene;
}

}  // namespace

SheetContent MakeSheet(const cad::Drawing& drawing, const SheetSettings& settings, std::vector<TitleEntry> entries) {
    picture::Scene scene = InBlack(picture::BuildScene(drawing));
    const QRectF extents = scene.Extents();
    // Auto tries portrait first, so portrait is chosen whenever both orientations fit.
    const std::vector<Orientation> candidates = settings.orientation == Orientation::Auto
                                                    ? std::vector{Orientation::Portrait, Orientation::Landscape}
                                                    : std::vector{settings.orientation};
    std::string tried;
    for (Orientation orientation : candidates) {
        const SheetLayout layout = LayoutSheet(settings.paper, orientation);
        if (const auto placement = PlaceAtScale(extents, layout.drawingArea, settings.scale)) {
            return {std::move(scene), layout, *placement, std::move(entries)};
        }
        // Collects each refused orientation with its drawing area for the message; A4 portrait,
        // for example, leaves 180 x 232 mm.
        tried += std::string(tried.empty() ? "" : " or ") + std::string(OrientationName(orientation)) + " (" +
                 Millimetres(layout.drawingArea.width()) + " x " + Millimetres(layout.drawingArea.height()) + " mm)";
    }
    // The drawing's size on paper is its extents divided by the scale: 30000 wide at 1/500 is 60
    // mm.
    const double factor = 1.0 / settings.scale;
    throw SheetError("the drawing at 1/" + std::to_string(settings.scale) + " measures " +
                     Millimetres(extents.width() * factor) + " x " + Millimetres(extents.height() * factor) +
                     " mm, more than " + std::string(PaperName(settings.paper)) + " leaves for it in " + tried +
                     ": choose a larger paper or a smaller scale");
}

void PaintSheet(QPainter& painter, const SheetContent& sheet, double dotsPerMm) {
    // Saving and restoring keeps the pen, brush and antialiasing set here from reaching the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen border(Qt::black, kLineWidthMm);
    border.setJoinStyle(Qt::MiterJoin);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(sheet.layout.frame);
    PaintTitleBlock(painter, sheet.layout.titleBlock, sheet.entries);
    // The border pen is in millimetres in the scaled painter, but the scene's line width is passed
    // in device dots: 0.18 mm at 400 dpi is about 2.8 dots.
    picture::PaintScene(painter, sheet.scene, sheet.placement, kLineWidthMm * dotsPerMm);
    painter.restore();
}

}  // namespace orvik::app::sheet
