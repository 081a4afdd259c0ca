#include "app/cli/SheetOutput.h"

#include "app/IniFile.h"
#include "app/TitleBlockTexts.h"
#include "app/sheet/SheetFile.h"

namespace orvik::app::cli {

SheetSettings MakeSheetSettings(const Options& o, IniFile settingsFile) {
    for (const auto& [key, value] : o.sheetSets) settingsFile.Set(kSheetSection, key, value);
    return ReadSheetSettings(settingsFile);
}

void WriteSheet(const cad::Drawing& drawing, const SheetSettings& settings, const std::vector<TableRows>& tables,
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
    record.written = true;
    record.capped = sheet.scene.capped;
}

}  // namespace orvik::app::cli
