// What the lot records of a table's number texts tell about the table: the arcs of the traced
// outlines that run along the triangles' sides (for the rows 弓形), and the table's area
// against the ground the triangles cover and the outlines they were cut from.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "area/AreaCrossCheck.h"
#include "area/AreaTableLayout.h"
#include "host/Host.h"
#include "records/LotRecord.h"

namespace orvik {

// The arcs the texts' lot records carry, in ascending order of the texts' numbers.
std::vector<TableArc> ArcsOfLots(std::span<const NumberedLot> lots);

// Whether there are texts and every one has a lot record: only then CheckLots can stand for the
// whole table (a drawing annotated before lot records keeps the check of the records' sides).
bool EveryTextHasLot(std::span<const NumberedLot> lots);

// The table's final area (m²) against the coordinates of the texts' triangles: the area their
// union encloses, holes included; what is missing of each traced outline some of whose triangles
// are not listed; and the arcs of those outlines. Names the overlapping triangles, the holes
// with the triangles around them, the arcs, and per outline how many of its triangles are
// missing. The numbers are the texts' (NumberKey).
AreaCrossCheck CheckLots(double tableArea, std::span<const NumberedLot> lots, const AreaTableSettings& settings);

// CheckLots of every number text of the drawing against the table 作成 would make of them all
// (with the settings' arcRows its rows 弓形); nothing when a text has no lot record or there is
// none.
std::optional<AreaCrossCheck> CheckDrawingLots(host::IDocument& doc, const AreaTableSettings& settings);

}  // namespace orvik
