#include "area/SimaImport.h"

#include <algorithm>
#include <set>
#include <utility>

#include "area/AreaTableLayout.h"
#include "base/NumberText.h"
#include "kit/HostRoutines.h"
#include "kit/NewEntities.h"

namespace orvik {

namespace {

host::Point3 DrawingPoint(const SimaPoint& p, double scaleDivisor) { return {p.y * scaleDivisor, p.x * scaleDivisor, 0}; }

}  // namespace

void SimaImportClick(host::CommandContext& ctx, const SimaFile& file) {
    host::FrameRow row;
    row.reset = true;
    row.errors = host::ErrorPolicy::Reporting;
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        const settings::ToolSettings& s = ctx.settings;
        const AreaTableSettings table = ReadAreaTableSettings(s);
        const std::optional<double> typed = base::ParseReal(s.sideTextHeight);
        const double height = typed && *typed > 0 ? *typed : table.textHeight;
        host::EnsureLayer(*run.doc, s.sideLayer, false);
        host::EnsureLayer(*run.doc, s.textLayer, false);
        auto modelSpace = run.doc->ModelSpace();
        host::NewEntities adding(*run.doc, run.app);
        std::set<std::pair<std::size_t, std::size_t>> drawn;
        for (const SimaParcel& parcel : file.parcels) {
            const std::size_t n = parcel.vertices.size();
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t a = parcel.vertices[i], b = parcel.vertices[(i + 1) % n];
                if (a == b || !drawn.emplace(std::min(a, b), std::max(a, b)).second) continue;
                adding.On(s.sideLayer, [&] {
                    return modelSpace->AddLine(DrawingPoint(file.points[a], table.scaleDivisor),
                                               DrawingPoint(file.points[b], table.scaleDivisor));
                });
            }
        }
        for (const SimaPoint& p : file.points) {
            if (p.name.empty()) continue;
            const host::Point3 at = DrawingPoint(p, table.scaleDivisor);
            adding.On(s.textLayer, [&] { return modelSpace->AddText(p.name, {at.x + height / 2, at.y + height / 2, 0}, height); });
        }
    });
}

}  // namespace orvik
