// --sheet: the title block's settings of the run, the check of its blank entries, the file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/SheetSettings.h"
#include "records/TableRecord.h"
#include "app/cli/Arguments.h"
#include "cad/Drawing.h"

namespace orvik::app::cli {

// What --sheet did, for the run's report.
struct SheetRecord {
    std::string file;
    std::vector<std::string> missing;  // captions of blank title entries
    bool written = false;
    bool capped = false;  // a block reference was cut at the expansion cap
};

// The defaults, then section Orvik_Sheet of the settings file, then --scale, --paper,
// --orientation and the --set keys of that section, in order. Throws SheetSettingError.
SheetSettings MakeSheetSettings(const Options& o, IniFile settingsFile);

// `settings` (MakeSheetSettings) with the lot's entries the drawing keeps (orvik-gui saved them
// with it) over those of the settings file; a --set key still wins.
SheetSettings WithDrawingEntries(const Options& o, const SheetSettings& settings, const cad::Drawing& drawing);

// Lists the blank title entries on err as a warning (the sheet is made all the same), then
// writes the sheet to `path`. Needs a QGuiApplication. Throws sheet::SheetError after filling
// `record`'s missing entries.
void WriteSheet(const cad::Drawing& drawing, const SheetSettings& settings, const std::vector<TableRecord>& tables,
                SheetRecord& record, std::ostream& err);

}  // namespace orvik::app::cli
