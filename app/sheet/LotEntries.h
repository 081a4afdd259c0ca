// The title entries that describe the lot (地番, 地番区域, 申請人, a typed 地積, …) kept with the
// drawing: its named record "ORVIK_LOT", saved in the DXF with it. The surveyor's entries (the
// page, 作成者) stay in the settings file.
#pragma once

#include "app/SheetSettings.h"
#include "cad/Drawing.h"

namespace orvik::app::sheet {

inline constexpr char kLotEntriesRecord[] = "ORVIK_LOT";

// `settings` with the lot's entries of the drawing; blank where the drawing has none.
SheetSettings WithDrawingLotEntries(const SheetSettings& settings, const cad::Drawing& drawing);

// Keeps the lot's entries of `settings` with the drawing (none: the record goes). True when
// that changed the drawing.
bool KeepLotEntries(cad::Drawing& drawing, const SheetSettings& settings);

}  // namespace orvik::app::sheet
