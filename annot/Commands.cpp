/*
 * Runs the region commands and group selection of the tool window. RegionCommand asks for a point
 * inside a closed region and passes it to SplitRegion. The four region entry points differ only in
 * the annotate flag and the options they pass. GroupSelectionClick lets the user select on screen,
 * converts the selection with ReadSelection, and hands the result to AnnotateSegmentGroup unless
 * it holds no line and no polyline.
 */
#include "annot/Commands.h"

#include <optional>

#include "annot/GroupSelection.h"
#include "annot/RegionSplit.h"
#include "host/Messages.h"
#include "kit/HostRoutines.h"
#include "records/HostPoints.h"

namespace orvik {

namespace {

void RegionCommand(host::CommandContext& ctx, bool annotate, const RegionSplitOptions& options = {}) {
    const host::FrameRow row{.reset = true, .cancel = 1, .errors = host::ErrorPolicy::Quiet};
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        auto utility = run.doc->Utility();
        const host::Point3 pick = utility->GetPoint(std::nullopt, "領域内の１点を指示 : ");
        // Echoes the pick on the command line before the split starts.
        utility->Prompt("\r\n点が指示されました.\r\n");
        SplitRegion(run, FromHost(pick), annotate, options);
    });
}

// The picked lines and lightweight polylines as drawing records; other entities are passed
// over. Polylines keep their index in the whole selection.
SegmentGroup ReadSelection(host::ISelectionSet& set, int count) {
    SegmentGroup group;
    // The index i is the entity's position in the whole selection. Polylines and their vertices
    // both carry it, which is what ties each vertex to its polyline.
    for (int i = 0; i < count; ++i) {
        auto entity = set.Item(i);
        const std::string name = entity->EntityName();
        if (name == "AcDbLine") {
            auto line = host::As<host::ILine>(entity);
            // An entity whose name matches but which does not convert is skipped.
            if (!line) continue;
            const TAcadLineBlk ends{FromHost(line->StartPoint()), FromHost(line->EndPoint())};
            group.lines.push_back(ends);
            // A line that carries a split's record is added both as a plain line and as a cut, so
            // its triangles can name their outline.
            if (auto cut = CutRecordOf(entity->GetXData(kCutRecordApp))) group.cuts.push_back({{ends.st, ends.ed}, *cut});
        } else if (name == "AcDbPolyline") {
            auto polyline = host::As<host::ILwPolyline>(entity);
            if (!polyline) continue;
            // The closed flag is stored as 1 or 0.
            group.polylines.push_back({i, static_cast<std::int16_t>(polyline->Closed() ? 1 : 0)});
            const std::vector<double> xy = polyline->Coordinates();
            // The coordinates are flat x,y pairs. For example, six values give three vertices at z
            // 0; a trailing odd value is dropped by the k + 1 test.
            for (std::size_t k = 0; k + 1 < xy.size(); k += 2) {
                group.vertices.push_back({i, TAcadPoint{xy[k], xy[k + 1], 0}, 0});
            }
        }
    }
    return group;
}

}  // namespace

void Button10Click(host::CommandContext& ctx) { RegionCommand(ctx, true); }
void Button12Click(host::CommandContext& ctx) { RegionCommand(ctx, false); }
// Same call as Button10Click: split and annotate.
void Button6Click(host::CommandContext& ctx) { RegionCommand(ctx, true); }
void RegionSplitClick(host::CommandContext& ctx, bool annotate, const RegionSplitOptions& options) {
    RegionCommand(ctx, annotate, options);
}

void Button13Click(host::CommandContext& ctx) { GroupSelectionClick(ctx, {}); }

void GroupSelectionClick(host::CommandContext& ctx,
                         const std::function<void(host::CommandRun&, const std::vector<TAcadTriangle>&)>& onAnnotated) {
    const host::FrameRow row{.reset = true, .cancel = 1, .errors = host::ErrorPolicy::Reporting};
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        host::TempSelectionSet set(*run.doc);
        set->SelectOnScreen(host::SelectionFilter{});
        SegmentGroup group = ReadSelection(*set, set->Count());
        // A selection with neither lines nor polylines stops here with the same message as finding
        // no triangle.
        if (group.lines.empty() && group.polylines.empty()) {
            run.ShowMessage(kNoTriangleMessage, host::kIjCaption);
            return;
        }
        AnnotateSegmentGroup(run, group, onAnnotated);
    });
}

}  // namespace orvik
