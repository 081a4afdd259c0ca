// The group codes of every entity type the model types, each written once as a table of
// {group code, field}: the tables drive reading the typed geometry from a record's groups,
// writing a record's typed groups, and the set of codes a changed record takes from its fields.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cad/Drawing.h"
#include "cad/dxf/DxfTags.h"

namespace orvik::cad::dxf {

using Groups = std::span<const TagView>;

// The typed geometry of a record of `type` from its groups before `end` (a POLYLINE's VERTEX
// records come after `end`); std::monostate for types the model does not type.
Geometry ReadGeometry(const std::string& type, Groups tags, std::size_t end);

// The group of a record that states its vertex count (LWPOLYLINE 90, LEADER 76) when it
// states one other than the vertices `g` read from the record hold.
struct VertexCountMismatch {
    TagView stated;
    std::size_t present = 0;
};
std::optional<VertexCountMismatch> FindVertexCountMismatch(const std::string& type, const Geometry& g, Groups tags);

// The typed groups of one subclass of a record, in the order a writer puts them.
struct Part {
    const char* subclass;  // R2000+ subclass marker before the part
    Tags tags;
};

// The typed groups of `e`, split by subclass.
std::vector<Part> TypedParts(const Entity& e);

// The groups of one VERTEX record of a POLYLINE after its subclass markers: its point, its
// bulge and flags by the polyline's kind.
Tags PolylineVertexGroups(const PolylineGeom::Vertex& v, bool is3d);

// Codes whose values come from the typed fields of a record of `type` (layer and paper space
// included); its other groups are kept as read.
const std::set<int>& ModeledCodes(const std::string& type);

// Group code ↔ typed field helpers shared by the tables, the entity bodies and header code.
std::string RealText(double v);
double ToRadians(double degrees);
double ToDegrees(double radians);

inline void Put(Tags& out, int code, std::string value) { out.push_back(Tag{code, std::move(value)}); }
inline void PutReal(Tags& out, int code, double v) { Put(out, code, RealText(v)); }
inline void PutInt(Tags& out, int code, long long v) { Put(out, code, std::to_string(v)); }
inline void PutPoint(Tags& out, int base, const Point3& p)
{
    PutReal(out, base, p.x);
    PutReal(out, base + 10, p.y);
    PutReal(out, base + 20, p.z);
}

}  // namespace orvik::cad::dxf
