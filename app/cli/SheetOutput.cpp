/*
 * Builds the title block's settings for --sheet and writes the sheet. MakeSheetSettings puts the
 * --set keys over the file's sheet section, WithDrawingEntries adds the lot entries the drawing
 * keeps, and WriteSheet warns about blank entries before saving.
 */
#include "app/cli/SheetOutput.h"

#include "app/IniFile.h"
#include "app/TitleBlockTexts.h"
#include "app/sheet/LotEntries.h"
#include "app/sheet/SheetFile.h"

namespace orvik::app::cli {

// settingsFile is taken by value, so these Set calls never reach the caller's file.
SheetSettings MakeSheetSettings(const Options& o, IniFile settingsFile) {
    for (const auto& [key, value] : o.sheetSets) settingsFile.Set(kSheetSection, key, value);
    return ReadSheetSettings(settingsFile);
}

SheetSettings WithDrawingEntries(const Options& o, const SheetSettings& settings, const cad::Drawing& drawing) {
    std::vector<std::string> texts = LotEntryTexts(settings);
    // Reading onto empty settings gives only the drawing's own entries; they go after the file's
    // texts, with the --set pairs last.
    const std::vector<std::string> kept = LotEntryTexts(sheet::WithDrawingLotEntries(SheetSettings{}, drawing));
    texts.insert(texts.end(), kept.begin(), kept.end());
    for (const auto& [key, value] : o.sheetSets) {
        texts.push_back(key);
        texts.push_back(value);
    }
    return WithLotEntryTexts(settings, texts);
}

void WriteSheet(const cad::Drawing& drawing, const SheetSettings& settings, const std::vector<TableRecord>& tables,
                SheetRecord& record, std::ostream& err) {
    std::vector<TitleEntry> entries = TitleEntries(settings, tables);
    record.missing = MissingTitleEntries(entries);
    if (!record.missing.empty()) {
        std::string list;
        for (const std::string& caption : record.missing) list += (list.empty() ? "" : ", ") + caption;
        err << "orvik: warning: the title block of " << record.file << " has no " << list << " (left blank)"
            << std::endl;
    }
    const sheet::SheetContent sheet = sheet::MakeSheet(drawing, settings, std::move(entries));
    sheet::SaveSheet(sheet, record.file);
    // If SaveSheet throws, written stays false while missing is already filled for the report.
    record.written = true;
    record.capped = sheet.scene.capped;
}

}  // namespace orvik::app::cli
