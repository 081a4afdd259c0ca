#include "area/AreaTable.h"

#include "area/AreaRecords.h"
#include "area/AreaTableBlocks.h"
#include "area/LotCheck.h"
#include "area/TableCommand.h"
#include "host/Messages.h"
#include "kit/HostRoutines.h"
#include "kit/NewEntities.h"

namespace orvik {

namespace {

constexpr char kBlockPrefix[] = "Orvik_";
constexpr int kPlacementPollMs = 200;

// Deletes the table's block definition when the build ends: after a placement nothing
// references it any more, after a cancelled INSERT or a failure it holds an unplaced table.
class BlockDefinitionGuard {
public:
    BlockDefinitionGuard(host::IDocument& doc, std::string name)
        : doc_(doc), name_(std::move(name)) {}
    // A refused deletion is tried once more, so that one failed host call does not leave an
    // unplaced table in the drawing.
    ~BlockDefinitionGuard() {
        try {
            if (!DeleteBlockDefinition(doc_, name_)) DeleteBlockDefinition(doc_, name_);
        } catch (...) {
        }
    }
    BlockDefinitionGuard(const BlockDefinitionGuard&) = delete;
    BlockDefinitionGuard& operator=(const BlockDefinitionGuard&) = delete;

private:
    host::IDocument& doc_;
    std::string name_;
};

// The definition's entities are seen only once the reference is placed: no refresh here, and
// CLAYER is back before INSERT puts the reference on it.
void DrawInto(host::IDocument& doc, host::IBlock& block, const AreaTable& table, const AreaTableSettings& settings) {
    host::NewEntities adding(doc, nullptr);
    for (const TableLine& l : table.lines) {
        adding.On(settings.layer, [&] { return block.AddLine(l.start, l.end); });
    }
    for (std::size_t i = 0; i < table.texts.size(); ++i) {
        const TableText& t = table.texts[i];
        // A new text comes unturned: no rotation to set.
        const auto text = adding.On(settings.layer, [&] { return block.AddText(t.text, t.at, settings.textHeight); });
        text->SetAlignment(t.alignment);
        text->SetTextAlignmentPoint(t.at);
        if (i != 0) continue;
        if (!table.record.empty()) text->SetXData(table.record);
        text->SetXData(TableRecordData(TypedTable(table)));
    }
}

std::string InsertExpression(const std::string& blockName) {
    return "(command \"_-INSERT\" \"" + blockName + "\" \"S\" 1 \"R\" 0)(princ)\r";
}

}  // namespace

std::optional<AreaTable> BuildAreaTable(host::CommandRun& run,
                                        const std::vector<AreaRecord>& sortedRecords,
                                        const AreaTableSettings& settings, std::span<const TableArc> arcs) {
    AreaTable table = ComputeAreaTable(sortedRecords, settings, arcs);
    if (!PlaceTable(run, table, settings)) return std::nullopt;
    return table;
}

bool PlaceTable(host::CommandRun& run, const AreaTable& table, const AreaTableSettings& settings) {
    host::IDocument& doc = *run.doc;
    const NumberedBlock block = CreateNumberedBlock(doc, kBlockPrefix);
    const BlockDefinitionGuard definition(doc, block.name);
    host::EnsureLayer(doc, settings.layer, false);
    DrawInto(doc, *block.block, table, settings);

    const host::ObjectId lastBefore = host::LastEntityId(doc);
    doc.SendCommand(InsertExpression(block.name));
    host::WaitForHostIdle(run.ctx, *run.app, kPlacementPollMs);
    if (host::LastEntityId(doc) == lastBefore) return false;
    ExplodeLastReference(doc, block.name);
    return true;
}

void Button3Click(host::CommandContext& ctx) { Button3Click(ctx, AreaTableObserver{}); }

void Button3Click(host::CommandContext& ctx, const AreaTableObserver& onPlaced) {
    RunTableCommand(ctx, [&](host::CommandRun& run, const AreaTableSettings& settings) {
        std::vector<RecordFault> faults;
        std::vector<NumberedLot> lots;
        std::optional<std::vector<AreaRecord>> records =
            CollectAreaRecords(*run.doc, ctx.settings.allData, &faults, &lots);
        if (!records) return;
        if (records->empty()) {
            run.ShowMessage("求積データが見つかりません．", host::kAcadCaption);
            if (!faults.empty()) run.ShowMessage(RecordFaultsMessage(faults), host::kAcadCaption);
            return;
        }
        SortAreaRecords(*records);
        for (RecordFault& f : NumberFaults(*records)) faults.push_back(std::move(f));
        const std::vector<TableArc> arcs = settings.arcRows ? ArcsOfLots(lots) : std::vector<TableArc>{};
        std::optional<AreaTable> placed = BuildAreaTable(run, *records, settings, arcs);
        run.BringHostToFront();
        if (placed && onPlaced) {
            placed->lots = std::move(lots);
            placed->faults = faults;
            onPlaced(*placed);
        }
        if (!faults.empty()) run.ShowMessage(RecordFaultsMessage(faults), host::kAcadCaption);
    });
}

}  // namespace orvik
