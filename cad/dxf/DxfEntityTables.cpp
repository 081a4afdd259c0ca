/*
 * Maps each geometry alternative to how its entity's groups are read, written and merged. Most
 * kinds are described by a declarative group table and share TableKind's reading, writing, merging
 * and vertex-count check; TEXT, LWPOLYLINE and LEADER override parts of it, and POLYLINE is
 * handled by hand because its vertices are separate VERTEX records. The public functions at the
 * end dispatch either by visiting a Geometry value or, when only a type name is known, by walking
 * every named kind through AnyNamedKind. Each table and field list is built once, on first use, as
 * a function-local static.
 */
#include "cad/dxf/DxfEntityTables.h"

#include <numbers>
#include <type_traits>
#include <utility>

#include "cad/dxf/DxfMerge.h"
#include "cad/dxf/DxfTable.h"

namespace orvik::cad::dxf {

std::string RealText(double v) { return FormatReal(v); }
double ToRadians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double ToDegrees(double radians) { return radians * 180.0 / std::numbers::pi; }

namespace {

// ---- the group tables ----

bool Aligned(const TextGeom& g) { return g.halign != 0 || g.valign != 0; }
// Condition attached to the 42 group: true only for a nonzero bulge. Aligned plays the same part
// for TEXT's 11 group, true when either alignment is nonzero.
bool Bulging(const LwVertex& v) { return v.bulge != 0; }

const table::Table<LineGeom>& LineTable()
{
    static const table::Table<LineGeom> t{.subclasses = {{"AcDbLine",
                                     {{10, &LineGeom::start, table::As::Point}, {11, &LineGeom::end, table::As::Point}}}}};
    return t;
}

const table::Table<CircleGeom>& CircleTable()
{
    static const table::Table<CircleGeom> t{.subclasses = {{"AcDbCircle",
                                       {{10, &CircleGeom::center, table::As::Point}, {40, &CircleGeom::radius}}}}};
    return t;
}

const table::Table<ArcGeom>& ArcTable()
{
    // ARC spreads its fields over two subclasses: center and radius under AcDbCircle, as in
    // CIRCLE, and the two angles under AcDbArc.
    static const table::Table<ArcGeom> t{.subclasses = {{"AcDbCircle", {{10, &ArcGeom::center, table::As::Point}, {40, &ArcGeom::radius}}},
                                   {"AcDbArc",
                                    {{50, &ArcGeom::startAngle, table::As::Degrees}, {51, &ArcGeom::endAngle, table::As::Degrees}}}}};
    return t;
}

// TEXT has two AcDbText subclasses; the vertical alignment (73) belongs to the second.
const table::Table<TextGeom>& TextTable()
{
    // Group 11 carries the Aligned condition, so it is tied to a nonzero halign or valign; the 73
    // group sits in a second subclass that has the same AcDbText name.
    static const table::Table<TextGeom> t{.subclasses = {{"AcDbText",
                                     {{10, &TextGeom::insertion, table::As::Point},
                                      {40, &TextGeom::height},
                                      {1, &TextGeom::text, table::As::Text},
                                      {50, &TextGeom::rotation, table::As::Degrees},
                                      {41, &TextGeom::widthFactor},
                                      {51, &TextGeom::oblique, table::As::Degrees},
                                      {7, &TextGeom::style, table::As::Text},
                                      {72, &TextGeom::halign, table::As::Int},
                                      {11, &TextGeom::alignment, table::As::Point, Aligned}}},
                                    {"AcDbText", {{73, &TextGeom::valign, table::As::Int}}}}};
    return t;
}

const table::Table<InsertGeom>& InsertTable()
{
    static const table::Table<InsertGeom> t{.subclasses = {{"AcDbBlockReference",
                                       {{2, &InsertGeom::block, table::As::Text},
                                        {10, &InsertGeom::insertion, table::As::Point},
                                        {41, &InsertGeom::xscale},
                                        {42, &InsertGeom::yscale},
                                        {43, &InsertGeom::zscale},
                                        {50, &InsertGeom::rotation, table::As::Degrees}}}}};
    return t;
}

const table::Table<LwPolylineGeom, LwVertex>& LwPolylineTable()
{
    // Group 90 is a count field with no member; each vertex is its 10, 20 and an optional 42
    // group, the 42 tied to Bulging.
    static const table::Table<LwPolylineGeom, LwVertex> t{
        .subclasses = {{"AcDbPolyline",
                        {{90, {}, table::As::Count}, {70, &LwPolylineGeom::closed, table::As::Bit}, {38, &LwPolylineGeom::elevation}}}},
        .vertices = &LwPolylineGeom::vertices,
        .vertex = {{10, &LwVertex::x}, {20, &LwVertex::y}, {42, &LwVertex::bulge, table::As::Real, Bulging}},
        .verticesModeled = false};
    return t;
}

const table::Table<LeaderGeom, Point3>& LeaderTable()
{
    // Groups 72 to 75, 40 and 41 hold fixed values rather than members (73 is 3, the rest 0); 76
    // is the vertex count, and each vertex is a 10/20/30 triple.
    static const table::Table<LeaderGeom, Point3> t{.subclasses = {{"AcDbLeader",
                                               {{3, &LeaderGeom::dimStyle, table::As::Text},
                                                {71, &LeaderGeom::arrow, table::As::Bool},
                                                table::Field<LeaderGeom>::Fixed(72, 0),
                                                table::Field<LeaderGeom>::Fixed(73, 3),
                                                table::Field<LeaderGeom>::Fixed(74, 0),
                                                table::Field<LeaderGeom>::Fixed(75, 0),
                                                table::Field<LeaderGeom>::Fixed(40, 0, table::As::Real),
                                                table::Field<LeaderGeom>::Fixed(41, 0, table::As::Real),
                                                {76, {}, table::As::Count}}}},
                                             .vertices = &LeaderGeom::vertices,
                                             .vertex = {{10, &Point3::x}, {20, &Point3::y}, {30, &Point3::z}}};
    return t;
}

// The groups of a POLYLINE's VERTEX record its vertex holds; the flags (70) stand apart: read
// to leave out spline frame points, written as the polyline's kind.
const std::vector<table::Field<PolylineGeom::Vertex>>& VertexFields()
{
    static const std::vector<table::Field<PolylineGeom::Vertex>> fields{
        {10, &PolylineGeom::Vertex::point, table::As::Point},
        {42, &PolylineGeom::Vertex::bulge, table::As::Real, [](const PolylineGeom::Vertex& v) { return v.bulge != 0; }}};
    return fields;
}

// Scans from `from` for each 0 VERTEX group and reads its groups up to the next 0 group; other
// embedded records, such as SEQEND, are passed over. The last 70 in a record decides whether the
// vertex is kept. Every group goes through each vertex field, so only the fields listed in
// VertexFields change the vertex.
void ReadPolylineVertices(PolylineGeom& g, Groups tags, std::size_t from)
{
    for (std::size_t i = from; i < tags.size(); ++i) {
        if (tags[i].code != 0 || tags[i].value != "VERTEX") continue;
        PolylineGeom::Vertex v;
        int flags = 0;
        std::size_t j = i + 1;
        for (; j < tags.size() && tags[j].code != 0; ++j) {
            const TagView& t = tags[j];
            if (t.code == 70) flags = table::Int(t);
            for (const auto& f : VertexFields()) table::ReadField(v, f, t);
        }
        if ((flags & 16) == 0) g.vertices.push_back(v);  // spline frame points are not linework
        // j is the next 0 group or the end; the loop's ++i lands on it, so that group is itself
        // checked as a possible VERTEX.
        i = j - 1;
    }
}

// The head's flags come from groups before `end`, the last 70 winning. For example 70 = 1 gives a
// closed polyline, while 70 = 17 or 65 gives std::monostate because bit 16 or 64 is set. Vertices
// are read from `end` onward.
Geometry ReadPolyline(Groups tags, std::size_t end)
{
    int flags = 0;
    for (std::size_t i = 0; i < end; ++i)
        if (tags[i].code == 70) flags = table::Int(tags[i]);
    if (flags & (16 | 64)) return std::monostate{};  // meshes stay groups
    PolylineGeom g;
    g.closed = (flags & 1) != 0;
    ReadPolylineVertices(g, tags, end);
    return g;
}

// A POLYLINE head: its dummy 10 group, the flags (closed, 3D) and the subclass by its kind.
std::vector<Part> PolylineParts(const PolylineGeom& g)
{
    const bool is3d = std::any_of(g.vertices.begin(), g.vertices.end(), [](const auto& v) { return v.point.z != 0; });
    Part p{is3d ? "AcDb3dPolyline" : "AcDb2dPolyline", {}};
    PutInt(p.tags, 66, 1);
    PutPoint(p.tags, 10, Point3{});
    // 70 is 1 for closed plus 8 when any vertex has a nonzero z: a closed 3D polyline writes 9, an
    // open flat one 0. Groups 66 = 1 and a 10 at the origin are written as constants.
    PutInt(p.tags, 70, (g.closed ? 1 : 0) | (is3d ? 8 : 0));
    return {std::move(p)};
}

// ---- the kinds ----
//
// One Kind per alternative of Geometry: its DXF type name and how its records are read, written
// and merged when changed. Every dispatch below visits Geometry, so a new alternative does not
// compile until it has a Kind here.

template <class G>
struct Kind;

// A kind read and written by its group table alone; `K` gives the table (K::GroupTable()).
template <class K, class G>
struct TableKind {
    // Reads only groups before the extended data; the end bound and the applications are not used
    // by table kinds.
    static G Read(Groups tags, std::size_t xdata, std::size_t, const std::vector<XDataApp>&)
    {
        return table::ReadTable(K::GroupTable(), tags, xdata);
    }
    static std::vector<Part> Parts(const G& g) { return table::WriteTable(K::GroupTable(), g); }
    // The codes this kind's table types, computed once per kind and passed to MergeTyped as the
    // modeled codes.
    static const std::set<int>& Modeled()
    {
        static const std::set<int> codes = table::ModeledBy(K::GroupTable());
        return codes;
    }
    static Tags Merge(const G&, const Tags& body, const Tags& typed) { return MergeTyped(body, typed, Modeled()); }
    static std::optional<PolylineGeom> AsR12Polyline(const G&) { return std::nullopt; }
    // A count code of 0 means the table has no count field and nothing is checked. Otherwise the
    // first count group before any 0 or 1001 group is compared with the vertices held: a 90 of 4
    // with 3 vertices yields a mismatch carrying that tag and 3; a negative count always
    // mismatches; no count group at all yields nothing.
    static std::optional<VertexCountMismatch> CountMismatch(const G& g, Groups tags)
    {
        const int code = table::CountCode(K::GroupTable());
        if (code == 0) return std::nullopt;
        const std::size_t present = (g.*K::GroupTable().vertices).size();
        for (const TagView& t : tags) {
            if (t.code == 0 || t.code == 1001) break;
            if (t.code != code) continue;
            const std::int64_t stated = IntegerValue(t.value);
            if (stated >= 0 && static_cast<std::uint64_t>(stated) == present) return std::nullopt;
            return VertexCountMismatch{t, present};
        }
        return std::nullopt;
    }
    static constexpr bool kFollowers = false;  // records of its own after it (VERTEX, ATTRIB, SEQEND)
};

// Records the model keeps as groups only.
template <>
struct Kind<std::monostate> {
    // There is no Read or kName here: AnyNamedKind skips this kind, and ReadGeometry's default
    // value stands for it.
    static std::vector<Part> Parts(const std::monostate&) { return {}; }
    static Tags Merge(const std::monostate&, const Tags& body, const Tags& typed)
    {
        // A record without typed geometry carries only layer and paper space as typed groups, so
        // only 8 and 67 are merged.
        static const std::set<int> layerAndSpace{8, 67};
        return MergeTyped(body, typed, layerAndSpace);
    }
    static std::optional<PolylineGeom> AsR12Polyline(const std::monostate&) { return std::nullopt; }
    static std::optional<VertexCountMismatch> CountMismatch(const std::monostate&, Groups) { return std::nullopt; }
};

template <>
struct Kind<LineGeom> : TableKind<Kind<LineGeom>, LineGeom> {
    static constexpr std::string_view kName = "LINE";
    static const auto& GroupTable() { return LineTable(); }
};

template <>
struct Kind<CircleGeom> : TableKind<Kind<CircleGeom>, CircleGeom> {
    static constexpr std::string_view kName = "CIRCLE";
    static const auto& GroupTable() { return CircleTable(); }
};

template <>
struct Kind<ArcGeom> : TableKind<Kind<ArcGeom>, ArcGeom> {
    static constexpr std::string_view kName = "ARC";
    static const auto& GroupTable() { return ArcTable(); }
};

template <>
struct Kind<TextGeom> : TableKind<Kind<TextGeom>, TextGeom> {
    static constexpr std::string_view kName = "TEXT";
    static const auto& GroupTable() { return TextTable(); }
    // Without a second alignment point (11) it is the first.
    static TextGeom Read(Groups tags, std::size_t xdata, std::size_t, const std::vector<XDataApp>&)
    {
        // When no 11, 21 or 31 group appears before the extended data, alignment takes the
        // insertion point so the two agree.
        TextGeom g = table::ReadTable(TextTable(), tags, xdata);
        if (std::none_of(tags.begin(), tags.begin() + static_cast<std::ptrdiff_t>(xdata),
                         [](const TagView& t) { return t.code == 11 || t.code == 21 || t.code == 31; }))
            g.alignment = g.insertion;
        return g;
    }
    static Tags Merge(const TextGeom&, const Tags& body, const Tags& typed)
    {
        // The vertical alignment is handled after the generic merge, since TEXT has two subclass
        // markers with the same name.
        Tags out = MergeTyped(body, typed, Modeled());
        KeepVerticalAlignmentInSecondSubclass(out);
        return out;
    }
};

template <>
struct Kind<InsertGeom> : TableKind<Kind<InsertGeom>, InsertGeom> {
    static constexpr std::string_view kName = "INSERT";
    static constexpr bool kFollowers = true;
    static const auto& GroupTable() { return InsertTable(); }
};

template <>
struct Kind<LwPolylineGeom> : TableKind<Kind<LwPolylineGeom>, LwPolylineGeom> {
    static constexpr std::string_view kName = "LWPOLYLINE";
    static const auto& GroupTable() { return LwPolylineTable(); }
    static Tags Merge(const LwPolylineGeom& g, const Tags& body, const Tags& typed)
    {
        // Unlike the other table kinds, this merge also receives the geometry itself, not only its
        // typed groups.
        return MergeLwPolyline(body, typed, Modeled(), g);
    }
    static std::optional<PolylineGeom> AsR12Polyline(const LwPolylineGeom& lw)
    {
        // R12 has no LWPOLYLINE: each vertex becomes a POLYLINE vertex at z = elevation with its
        // bulge, and the closed flag is kept; (1, 2) with elevation 5 gives (1, 2, 5).
        PolylineGeom g;
        for (const auto& v : lw.vertices) g.vertices.push_back({{v.x, v.y, lw.elevation}, v.bulge});
        g.closed = lw.closed;
        return g;
    }
};

template <>
struct Kind<LeaderGeom> : TableKind<Kind<LeaderGeom>, LeaderGeom> {
    static constexpr std::string_view kName = "LEADER";
    static const auto& GroupTable() { return LeaderTable(); }
    // The arrow size comes from the dimension-style override (ACAD, 1070 41 then the size).
    static LeaderGeom Read(Groups tags, std::size_t xdata, std::size_t, const std::vector<XDataApp>& apps)
    {
        // Each ACAD item that is a 1070 of 41 followed by a real sets arrowSize, the last such
        // pair winning; this is the form WithLeaderStyle writes in its DSTYLE override.
        LeaderGeom g = table::ReadTable(LeaderTable(), tags, xdata);
        for (const XDataApp& app : apps) {
            if (app.app != "ACAD") continue;
            for (std::size_t i = 0; i + 1 < app.items.size(); ++i)
                if (app.items[i].code == 1070 && app.items[i].value == host::XDataValue(std::int16_t{41}))
                    if (const auto* size = std::get_if<double>(&app.items[i + 1].value)) g.arrowSize = *size;
        }
        return g;
    }
    static std::optional<PolylineGeom> AsR12Polyline(const LeaderGeom& leader)
    {
        // A leader becomes an open polyline through its vertices, with every bulge 0.
        PolylineGeom g;
        for (const auto& v : leader.vertices) g.vertices.push_back({v, 0});
        return g;
    }
};

// Only the head's flags are typed; the vertices are VERTEX records after the head.
template <>
struct Kind<PolylineGeom> {
    static constexpr std::string_view kName = "POLYLINE";
    static constexpr bool kFollowers = true;
    static Geometry Read(Groups tags, std::size_t, std::size_t end, const std::vector<XDataApp>&)
    {
        return ReadPolyline(tags, end);
    }
    static std::vector<Part> Parts(const PolylineGeom& g) { return PolylineParts(g); }
    static Tags Merge(const PolylineGeom&, const Tags& body, Tags typed)
    {
        // Only layer, paper space and flags are typed for the head. After KeepFlagsButClosed works
        // on the flags, the filter drops the 66 and dummy 10 groups that PolylineParts made,
        // leaving only 8, 67 and 70 as typed groups.
        static const std::set<int> modeled{8, 67, 70};
        typed = KeepFlagsButClosed(body, std::move(typed));
        typed.erase(std::remove_if(typed.begin(), typed.end(), [&](const Tag& t) { return !modeled.count(t.code); }),
                    typed.end());
        return MergeTyped(body, typed, modeled);
    }
    static std::optional<PolylineGeom> AsR12Polyline(const PolylineGeom&) { return std::nullopt; }
    static std::optional<VertexCountMismatch> CountMismatch(const PolylineGeom&, Groups) { return std::nullopt; }
};

// Calls `f` with std::type_identity<G> for each named kind (every alternative of Geometry but
// std::monostate) until it returns true; whether one did.
template <class F>
bool AnyNamedKind(F&& f)
{
    // Folds over indices 1 to N−1 of Geometry, skipping alternative 0, std::monostate; `||` stops
    // at the first call that returns true.
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (f(std::type_identity<std::variant_alternative_t<I + 1, Geometry>>{}) || ...);
    }(std::make_index_sequence<std::variant_size_v<Geometry> - 1>{});
}

// Decays the `const G&` that the std::visit lambdas see to G, so the right specialization is
// picked.
template <class G>
using KindOf = Kind<std::decay_t<G>>;

}  // namespace

Tags PolylineVertexGroups(const PolylineGeom::Vertex& v, bool is3d)
{
    Tags out;
    for (const auto& f : VertexFields()) table::WriteField(out, v, f, 0);
    // The vertex flag 70 is 32 for the vertices of a 3D polyline and 0 otherwise, in step with the
    // 8 that PolylineParts puts in the head.
    PutInt(out, 70, is3d ? 32 : 0);
    return out;
}

Geometry ReadGeometry(std::string_view type, Groups tags, std::size_t xdata, std::size_t end,
                      const std::vector<XDataApp>& apps)
{
    // Stays std::monostate, the first alternative, when no named kind's kName equals `type`, so
    // unknown records are kept as groups.
    Geometry g;
    AnyNamedKind([&](auto kind) {
        using K = Kind<typename decltype(kind)::type>;
        if (type != K::kName) return false;
        g = K::Read(tags, xdata, end, apps);
        return true;
    });
    return g;
}

bool HasFollowers(std::string_view type)
{
    // True only for INSERT and POLYLINE, the kinds that set kFollowers.
    return AnyNamedKind([&](auto kind) {
        using K = Kind<typename decltype(kind)::type>;
        return K::kFollowers && type == K::kName;
    });
}

std::optional<VertexCountMismatch> FindVertexCountMismatch(const Geometry& geometry, Groups tags)
{
    return std::visit([&](const auto& g) { return KindOf<decltype(g)>::CountMismatch(g, tags); }, geometry);
}

std::vector<Part> TypedParts(const Geometry& geometry)
{
    return std::visit([](const auto& g) { return KindOf<decltype(g)>::Parts(g); }, geometry);
}

Tags MergeChanged(const Geometry& geometry, const Tags& body, const Tags& typed)
{
    return std::visit([&](const auto& g) { return KindOf<decltype(g)>::Merge(g, body, typed); }, geometry);
}

std::optional<PolylineGeom> R12Polyline(const Geometry& geometry)
{
    // Gives a polyline only for LWPOLYLINE and LEADER; every other kind returns nothing.
    return std::visit([](const auto& g) { return KindOf<decltype(g)>::AsR12Polyline(g); }, geometry);
}

}  // namespace orvik::cad::dxf
