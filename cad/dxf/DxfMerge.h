// A changed record's typed groups merged into its original ones, so that the groups the model
// does not type keep their values and places.
#pragma once

#include <set>

#include "cad/Drawing.h"

namespace orvik::cad::dxf {

// Replaces the values of groups with codes in `modeled` in `body` by the `typed` groups,
// occurrence by occurrence; modeled groups without a typed counterpart are dropped, typed
// groups without an original one are inserted after the typed group that precedes them.
Tags MergeTyped(const Tags& body, const Tags& typed, const std::set<int>& modeled);

// `typed` with its flags (70) taking only the closed bit from the model, the other bits from
// the first flags of `body`.
Tags KeepFlagsButClosed(const Tags& body, Tags typed);

// An LWPOLYLINE's body: head groups merged as MergeTyped does (flags but the closed bit kept);
// each original vertex keeps its widths and id, positions and bulges come from `g`.
Tags MergeLwPolyline(const Tags& body, Tags typed, const std::set<int>& modeled, const LwPolylineGeom& g);

// TEXT has two AcDbText subclasses; the vertical alignment (73) belongs to the second.
void KeepVerticalAlignmentInSecondSubclass(Tags& tags);

}  // namespace orvik::cad::dxf
