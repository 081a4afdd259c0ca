// Entity records ↔ the drawing model: typed fields read from an entity's tags, and the tags
// written for a new or changed entity (keeping every group the model does not type).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cad/Drawing.h"

namespace orvik::cad::dxf {

// Fills handle, owner, layer, paperSpace, geometry and xdata of `e` from `e.type` and `e.tags`.
// Tags after the first embedded 0 group (VERTEX/ATTRIB/SEQEND records) are read only for
// POLYLINE vertices.
void ReadEntityFields(Entity& e);

// The extended data in `tags` (1001 groups and what follows each).
std::vector<XDataApp> ReadXData(const Tag* begin, const Tag* end);
inline std::vector<XDataApp> ReadXData(const Tags& tags) { return ReadXData(tags.data(), tags.data() + tags.size()); }

struct EntityStyle {
    bool r12 = false;      // no subclass markers, no owners, no LEADER
    bool handles = true;   // write group 5
    std::string owner;     // 330 for a new entity without one (R2000+)
    // BLOCK_RECORD handle of a block name ("" when there is none): a leader's arrow block.
    std::function<std::string(const std::string&)> blockRecordHandle;
};

// The groups after the 0 group of `e` for writing: `e.tags` when unchanged, otherwise the
// typed fields merged into the original groups (or made fresh for a new entity). New POLYLINE
// vertices and SEQEND records get handles from `newHandle`.
Tags EntityBody(const Entity& e, const EntityStyle& style, const std::function<std::string()>& newHandle);

// XData tags of `apps`, reusing an application's original tags from `original` when its items
// did not change.
void AppendXData(Tags& out, const std::vector<XDataApp>& apps, const Tags& original);

// Replaces the values of groups with codes in `modeled` in `body` by the `typed` groups,
// occurrence by occurrence; modeled groups without a typed counterpart are dropped, typed
// groups without an original one are inserted after the typed group that precedes them.
Tags MergeTyped(const Tags& body, const Tags& typed, const std::set<int>& modeled);

// Group code ↔ typed field helpers shared by the tables and header code.
std::string RealText(double v);
double ToRadians(double degrees);
double ToDegrees(double radians);

}  // namespace orvik::cad::dxf
