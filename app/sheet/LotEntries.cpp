/*
 * Moves the lot entries between the drawing's named record kLotEntriesRecord and the sheet
 * settings, in both directions.
 */
#include "app/sheet/LotEntries.h"

#include <string>
#include <vector>

namespace orvik::app::sheet {

SheetSettings WithDrawingLotEntries(const SheetSettings& settings, const cad::Drawing& drawing) {
    const auto record = drawing.namedRecords.find(kLotEntriesRecord);
    return WithLotEntryTexts(settings, record == drawing.namedRecords.end() ? std::vector<std::string>{} : record->second);
}

bool KeepLotEntries(cad::Drawing& drawing, const SheetSettings& settings) {
    const std::vector<std::string> texts = LotEntryTexts(settings);
    const auto record = drawing.namedRecords.find(kLotEntriesRecord);
    const bool had = record != drawing.namedRecords.end();
    // Nothing changes when the record already holds exactly these texts, or when there is no
    // record and no texts, so an untouched drawing is not reported as changed.
    if (had ? record->second == texts : texts.empty()) return false;
    if (texts.empty()) {
        // Empty texts reach this line only when `had` is true, so `record` is a valid iterator to
        // erase.
        drawing.namedRecords.erase(record);
    } else {
        drawing.namedRecords[kLotEntriesRecord] = texts;
    }
    return true;
}

}  // namespace orvik::app::sheet
