// The tables of a drawing as it is now: the table record (records/TableRecord.h) of every area
// and coordinate table placed in it, so that what the sheet, the workbook and the CSV show is
// what the drawing holds, after undo and redo, whoever drew it.
#pragma once

#include <memory>
#include <vector>

#include "host/Host.h"
#include "records/TableRecord.h"

namespace orvik {

// The texts of model space that carry extended data of the application, in drawing order.
std::vector<std::shared_ptr<host::IText>> TextsCarrying(host::IDocument& doc, const char* app);

// The table records of the texts of model space, in drawing order (the last placed last).
std::vector<TableRecord> DrawingTables(host::IDocument& doc);

}  // namespace orvik
