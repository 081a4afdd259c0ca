/*
 * Draws a read SIMA file into model space inside RunTableCommand, which hands over the table
 * settings used for the scale divisor and the default text height. Three passes run in order. Each
 * distinct parcel side becomes a line, each point gets a label text carrying its survey record,
 * and each labelled parcel gets a centred name text carrying the parcel's record. DrawingPoint
 * swaps survey north and east onto the drawing's y and x.
 */
#include "area/SimaImport.h"

#include <algorithm>
#include <set>
#include <utility>

#include "area/AreaTableLayout.h"
#include "area/SimaTables.h"
#include "area/TableCommand.h"
#include "geom/PointInPolygon.h"
#include "kit/HostRoutines.h"
#include "kit/NewEntities.h"
#include "records/SurveyRecord.h"
#include "settings/SettingNumbers.h"

namespace orvik {

namespace {

// X=10 and Y=20 with divisor 1000 give (20000, 10000, 0): east becomes drawing x and north becomes
// drawing y.
host::Point3 DrawingPoint(const SimaPoint& p, double scaleDivisor) { return {p.y * scaleDivisor, p.x * scaleDivisor, 0}; }

// Where a parcel's 画地名 stands: inside a closed parcel (its centroid, or else the centroid of
// the first of its corner triangles that lies inside), beside the first side of an open one.
host::Point3 ParcelNamePoint(const SimaFile& file, const SimaParcel& parcel, double scaleDivisor) {
    std::vector<TAcadPoint> ring;
    for (const std::size_t v : parcel.vertices) {
        const host::Point3 p = DrawingPoint(file.points[v], scaleDivisor);
        ring.push_back({p.x, p.y, 0});
    }
    // Each coordinate is divided by the count before it is added, which gives the plain average of
    // the points.
    auto mean = [](std::span<const TAcadPoint> points) {
        TAcadPoint sum;
        for (const TAcadPoint& p : points) {
            sum.x += p.x / static_cast<Real>(points.size());
            sum.y += p.y / static_cast<Real>(points.size());
        }
        return sum;
    };
    auto toHost = [](const TAcadPoint& p) { return host::Point3{static_cast<double>(p.x), static_cast<double>(p.y), 0}; };
    // An open parcel's name sits at the midpoint of its first two vertices; callers check HasShape
    // first, so there are at least two.
    if (!parcel.closed) return toHost(mean(std::span(ring).first(2)));
    const int count = static_cast<int>(ring.size());
    const double ray = 1e12;
    const TAcadPoint centre = mean(ring);
    // The vertex average can fall outside a concave parcel, such as an L shape, so it is tested
    // first.
    if (PointInPolygon(centre, ring, count, ray)) return toHost(centre);
    // Tries the average of each run of three consecutive vertices in turn; if none lies inside,
    // the vertex average is used anyway.
    for (std::size_t i = 0; i + 2 < ring.size(); ++i) {
        const TAcadPoint corner = mean(std::span(ring).subspan(i, 3));
        if (PointInPolygon(corner, ring, count, ray)) return toHost(corner);
    }
    return toHost(centre);
}

// Whether the parcel has the vertices its kind needs (ReadSima gives no other).
bool HasShape(const SimaParcel& parcel) { return parcel.vertices.size() >= (parcel.closed ? 3u : 2u); }

SurveyRecord ParcelRecord(const SimaFile& file, const SimaParcel& parcel) {
    // Corners follow the parcel's vertex order.
    SurveyRecord record{parcel.closed ? SurveyKind::ClosedParcel : SurveyKind::OpenLine, parcel.number, parcel.name, {}};
    for (const std::size_t v : parcel.vertices) record.corners.push_back(CornerOf(file.points[v]));
    return record;
}

}  // namespace

void SimaImportClick(host::CommandContext& ctx, const SimaFile& file) {
    RunTableCommand(ctx, [&](host::CommandRun& run, const AreaTableSettings& table) {
        const settings::ToolSettings& s = ctx.settings;
        const std::optional<double> typed = settings::NumberIfAny(s, &settings::ToolSettings::sideTextHeight);
        // A typed side-text height is used only when it is positive; otherwise the table's text
        // height is used.
        const double height = typed && *typed > 0 ? *typed : table.textHeight;
        host::EnsureLayer(*run.doc, s.sideLayer, false);
        host::EnsureLayer(*run.doc, s.textLayer, false);
        auto modelSpace = run.doc->ModelSpace();
        host::NewEntities adding(*run.doc, run.app);
        // Each side is held as (smaller, larger) point index, so a side shared by two parcels,
        // walked in either direction, is drawn once.
        std::set<std::pair<std::size_t, std::size_t>> drawn;
        for (const SimaParcel& parcel : file.parcels) {
            const std::size_t n = parcel.vertices.size();
            if (!HasShape(parcel)) continue;
            // A closed parcel of 4 vertices has 4 sides, the last wrapping from vertex 3 to 0
            // through % n; an open one has 3.
            const std::size_t sides = parcel.closed ? n : n - 1;
            for (std::size_t i = 0; i < sides; ++i) {
                const std::size_t a = parcel.vertices[i], b = parcel.vertices[(i + 1) % n];
                // A side from a point to itself is skipped.
                if (a == b || !drawn.emplace(std::min(a, b), std::max(a, b)).second) continue;
                adding.On(s.sideLayer, [&] {
                    return modelSpace->AddLine(DrawingPoint(file.points[a], table.scaleDivisor),
                                               DrawingPoint(file.points[b], table.scaleDivisor));
                });
            }
        }
        for (const SimaPoint& p : file.points) {
            const host::Point3 at = DrawingPoint(p, table.scaleDivisor);
            const auto label = adding.On(s.textLayer, [&] {
                // Labelled by name, or else by number, half a text height up and right of the
                // point; every point gets a label, whether it is in a parcel or not.
                return modelSpace->AddText(p.name.empty() ? p.number : p.name, {at.x + height / 2, at.y + height / 2, 0}, height);
            });
            AttachSurveyRecord(*label, SurveyRecord{SurveyKind::Point, "", "", {CornerOf(p)}});
        }
        for (const SimaParcel& parcel : file.parcels) {
            const std::string& label = parcel.name.empty() ? parcel.number : parcel.name;
            // A parcel with neither name nor number, or with too few vertices, gets no name text.
            if (label.empty() || !HasShape(parcel)) continue;
            const host::Point3 at = ParcelNamePoint(file, parcel, table.scaleDivisor);
            const auto name = adding.On(s.textLayer, [&] { return modelSpace->AddText(label, at, height); });
            // Middle-centre alignment places the text by its alignment point, so that point is set
            // as well.
            name->SetAlignment(host::kAlignMiddleCenter);
            name->SetTextAlignmentPoint(at);
            AttachSurveyRecord(*name, ParcelRecord(file, parcel));
        }
        auto utility = run.doc->Utility();
        // Each note goes to the prompt line on a new line, prefixed with "SIMA:".
        for (const std::string& note : file.notes) utility->Prompt("\r\nSIMA: " + note);
    });
}

}  // namespace orvik
