// Entity records ↔ the drawing model: typed fields read from an entity's tags, and the tags
// written for a new or changed entity (keeping every group the model does not type).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "cad/Drawing.h"
#include "cad/dxf/DxfEntityTables.h"
#include "cad/dxf/DxfTags.h"

namespace orvik::cad::dxf {

// Views of owned groups, for the readers below.
std::vector<TagView> ViewsOf(const Tags& tags);

// Fills handle, layer, paperSpace, color, geometry and xdata of `e` from `e.type` and
// `groups`, the record's groups after its 0 group (texts decoded). Groups after the first
// embedded 0 group (VERTEX/ATTRIB/SEQEND records) are read only for POLYLINE vertices.
void ReadEntityFields(Entity& e, Groups groups);

// The extended data in `groups` (1001 groups and what follows each) up to a 0 group.
std::vector<XDataApp> ReadXData(Groups groups);

struct EntityStyle {
    bool r12 = false;      // no subclass markers, no owners, no LEADER
    bool handles = true;   // write group 5
    std::string owner;     // 330 for a new entity without one (R2000+)
    // BLOCK_RECORD handle of a block name ("" when there is none): a leader's arrow block.
    std::function<std::string(const std::string&)> blockRecordHandle;
};

// The groups after the 0 group of `e` for writing: the original ones when unchanged, otherwise the
// typed fields merged into the original groups (or made fresh for a new entity). New POLYLINE
// vertices and SEQEND records get handles from `newHandle`.
Tags EntityBody(const Entity& e, const EntityStyle& style, const std::function<std::string()>& newHandle);

// XData tags of `apps`, reusing an application's original tags from `original` when its items
// did not change.
void AppendXData(Tags& out, const std::vector<XDataApp>& apps, const Tags& original);

}  // namespace orvik::cad::dxf
