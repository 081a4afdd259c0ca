/*
 * Collects the texts of model space that carry the table record application's extended data and
 * decodes each into a TableRecord. A text whose data TableRecordOf does not decode is skipped.
 */
#include "area/DrawingTables.h"

#include "kit/HostRoutines.h"

namespace orvik {

std::vector<std::shared_ptr<host::IText>> TextsCarrying(host::IDocument& doc, const char* app) {
    host::TempSelectionSet set(doc);
    set->Clear();
    // The filter pairs DXF group codes: 0 selects TEXT entities, and 1001 selects those with
    // extended data registered under app.
    set->Select(host::kSelectAll, std::nullopt, std::nullopt, host::SelectionFilter{{0, 1001}, {"TEXT", app}});
    std::vector<std::shared_ptr<host::IText>> texts;
    const int count = set->Count();
    for (int i = 0; i < count; ++i) {
        if (auto text = host::As<host::IText>(set->Item(i))) texts.push_back(std::move(text));
    }
    return texts;
}

std::vector<TableRecord> DrawingTables(host::IDocument& doc) {
    std::vector<TableRecord> tables;
    for (const auto& text : TextsCarrying(doc, kTableRecordApp)) {
        if (std::optional<TableRecord> table = TableRecordOf(text->GetXData(kTableRecordApp))) tables.push_back(std::move(*table));
    }
    return tables;
}

}  // namespace orvik
