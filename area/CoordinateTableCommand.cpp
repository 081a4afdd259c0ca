#include "area/CoordinateTableCommand.h"

#include <optional>

#include "area/CoordinateTable.h"
#include "area/TableCommand.h"
#include "area/TableCorners.h"
#include "kit/AnnotationWriter.h"
#include "kit/HostRoutines.h"
#include "kit/NewEntities.h"
#include "records/HostPoints.h"
#include "settings/SettingNumbers.h"

namespace orvik {

namespace {

// The point names stand up and right of their vertex, as high as the side lengths. Names that
// SIMA読込 drew already are not drawn again.
void LabelPoints(host::CommandRun& run, const std::vector<SurveyPoint>& points, double height) {
    if (HasSimaNames(points)) return;
    const settings::ToolSettings& s = run.ctx.settings;
    host::EnsureLayer(*run.doc, s.textLayer, false);
    auto modelSpace = run.doc->ModelSpace();
    host::NewEntities adding(*run.doc, run.app);
    for (const SurveyPoint& p : points) {
        const host::Point3 at{static_cast<double>(p.drawing.x) + height / 2,
                              static_cast<double>(p.drawing.y) + height / 2, 0};
        adding.On(s.textLayer, [&] { return modelSpace->AddText(p.name, at, height); });
    }
}

// The length of each side of the outline (筆界点間の距離; the chord of an arc side) beside it,
// written as 長さ記入 writes one; a side that already has its text keeps it.
void WriteBoundaryLengths(host::CommandRun& run, const std::vector<SurveyPoint>& points, double height,
                          double scaleDivisor) {
    const std::string& layer = run.ctx.settings.textLayer;
    const host::AngleSettings angles = host::ReadAngleSettings(*run.doc);
    const WriterTarget target = TargetOf(run);
    for (std::size_t i = 0; i < points.size(); ++i) {
        WriteLengthText(target, points[i].drawing, points[(i + 1) % points.size()].drawing, height, scaleDivisor,
                        angles, true, layer);
    }
}

}  // namespace

void CoordinateTableClick(host::CommandContext& ctx, const CoordinateTableObserver& onPlaced) {
    RunTableCommand(ctx, [&](host::CommandRun& run, const AreaTableSettings& settings) {
        // The other settings too are read before the pick, so that a wrong one stops it.
        const std::vector<double> columnWidths = ReadCoordinateTableWidths(ctx.settings.coordinateWidths);
        const std::optional<double> labelHeight = settings::NumberIfAny(ctx.settings, &settings::ToolSettings::sideTextHeight);
        auto utility = run.doc->Utility();
        const host::Point3 pick = utility->GetPoint(std::nullopt, "領域内の１点を指示 : ");
        utility->Prompt("\r\n点が指示されました.\r\n");
        const TracedOutline traced = TraceRegionOutline(run, FromHost(pick));
        const std::vector<TAcadPoint>& outline = traced.points;
        if (outline.size() < 3) return;
        const std::vector<PlacedSurveyRecord> records = DrawingSurveyRecords(*run.doc);
        std::vector<SurveyPoint> points = SurveyPoints(outline, settings.scaleDivisor);
        TakeSimaIdentity(points, records);
        const double textHeight = labelHeight && *labelHeight > 0 ? *labelHeight : settings.textHeight;
        LabelPoints(run, points, textHeight);
        if (ctx.settings.boundaryLengths) WriteBoundaryLengths(run, points, textHeight, settings.scaleDivisor);
        const std::vector<CoordinateArc> arcs =
            settings.arcRows ? CoordinateArcs(outline, traced.bulges, points, settings.scaleDivisor) : std::vector<CoordinateArc>{};
        AreaTable table = ComputeCoordinateTable(points, settings, columnWidths, arcs);
        const std::optional<SurveyRecord> parcel = ParcelInside(outline, records);
        if (parcel && !parcel->parcelName.empty()) PutTitle(table, settings.rowHeight, parcel->parcelName);
        table.record = SurveyRecordData(CoordinateTableRecord(points, parcel, settings.lengthRounding));
        const bool placed = PlaceTable(run, table, settings);
        run.BringHostToFront();
        if (placed && onPlaced) onPlaced(table, traced);
    });
}

}  // namespace orvik
