// The entity kinds the model types, one per alternative of Geometry, each with its DXF type name
// and its table of {group code, field}: the tables drive reading the typed geometry from a
// record's groups, writing a record's typed groups, and the codes a changed record takes from
// its fields. Every function here dispatches over all kinds (see docs/adding-an-entity-kind.md).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cad/Drawing.h"
#include "cad/dxf/DxfTags.h"

namespace orvik::cad::dxf {

using Groups = std::span<const TagView>;

// The typed geometry of a record of `type`: from its groups before `xdata` (a POLYLINE's head
// up to `end`, its VERTEX records after) and its extended data `apps` (a leader's arrow size);
// std::monostate for types the model does not type.
Geometry ReadGeometry(std::string_view type, Groups tags, std::size_t xdata, std::size_t end,
                      const std::vector<XDataApp>& apps);

// Whether records of `type` are followed by records of their own (a POLYLINE's VERTEX records,
// an INSERT's ATTRIB records, then SEQEND).
bool HasFollowers(std::string_view type);

// The group of a record that states its vertex count (LWPOLYLINE 90, LEADER 76) when it
// states one other than the vertices `g` read from the record hold.
struct VertexCountMismatch {
    TagView stated;
    std::size_t present = 0;
};
std::optional<VertexCountMismatch> FindVertexCountMismatch(const Geometry& g, Groups tags);

// The typed groups of one subclass of a record, in the order a writer puts them.
struct Part {
    const char* subclass;  // R2000+ subclass marker before the part
    Tags tags;
};

// The typed groups of a record of geometry `g`, split by subclass.
std::vector<Part> TypedParts(const Geometry& g);

// The groups before the XData of a changed record of geometry `g`: its `typed` groups (layer and
// paper space, then TypedParts) merged into its original `body`, every group the kind does not
// type kept in its place.
Tags MergeChanged(const Geometry& g, const Tags& body, const Tags& typed);

// What an R12 file holds instead of a kind R12 does not know (LWPOLYLINE, LEADER): the same
// linework as an old-style polyline. Nothing for the kinds R12 knows.
std::optional<PolylineGeom> R12Polyline(const Geometry& g);

// The groups of one VERTEX record of a POLYLINE after its subclass markers: its point, its
// bulge and flags by the polyline's kind.
Tags PolylineVertexGroups(const PolylineGeom::Vertex& v, bool is3d);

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
