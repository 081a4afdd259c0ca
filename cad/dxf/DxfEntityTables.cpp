#include "cad/dxf/DxfEntityTables.h"

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <variant>

namespace orvik::cad::dxf {

std::string RealText(double v) { return FormatReal(v); }
double ToRadians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double ToDegrees(double radians) { return radians * 180.0 / std::numbers::pi; }

namespace {

// How a group's value stands in its field.
enum class As {
    Real,     // a double as written
    Degrees,  // a double in radians, written in degrees
    Int,      // an int
    Bool,     // a bool written 1 or 0, read as any non-zero value
    Bit,      // a bool that is bit 1 of the group's flags
    Text,     // a string or a shared name
    Point,    // a Point3: the group, then +10 (y) and +20 (z)
    Count,    // written as the number of vertices; only read to size the vertex list
    Constant, // written as `constant` (Real or Int by `constantAs`); kept as read otherwise
};

template <class G>
using Member = std::variant<std::monostate, double G::*, int G::*, bool G::*, std::string G::*, Name G::*, Point3 G::*>;

// One group of a table: its code, the field it holds and how.
template <class G>
struct Field {
    Field(int c, Member<G> m, As a = As::Real, bool (*w)(const G&) = nullptr) : code(c), member(m), as(a), written(w) {}
    // A group written as `value` (As::Real or As::Int) and kept as read otherwise.
    static Field Fixed(int c, double value, As valueAs = As::Int)
    {
        Field f(c, {}, As::Constant);
        f.constant = value;
        f.constantAs = valueAs;
        return f;
    }

    int code = 0;
    Member<G> member;
    As as = As::Real;
    bool (*written)(const G&) = nullptr;  // written only when this holds (null: always)
    double constant = 0;
    As constantAs = As::Int;
};

template <class G>
struct Subclass {
    const char* name;
    std::vector<Field<G>> fields;
};

// The groups of one entity type: its subclasses' fields and, for types with a vertex list,
// the list and the groups of one vertex (the first group starts a vertex).
template <class G, class V = std::monostate>
struct Table {
    std::vector<Subclass<G>> subclasses;
    std::vector<V> G::*vertices = nullptr;
    std::vector<Field<V>> vertex{};
    bool verticesModeled = true;  // false: a changed record's vertices are merged on their own
};

bool Aligned(const TextGeom& g) { return g.halign != 0 || g.valign != 0; }
bool Bulging(const LwVertex& v) { return v.bulge != 0; }

const Table<LineGeom>& LineTable()
{
    static const Table<LineGeom> t{.subclasses = {{"AcDbLine",
                                     {{10, &LineGeom::start, As::Point}, {11, &LineGeom::end, As::Point}}}}};
    return t;
}

const Table<CircleGeom>& CircleTable()
{
    static const Table<CircleGeom> t{.subclasses = {{"AcDbCircle",
                                       {{10, &CircleGeom::center, As::Point}, {40, &CircleGeom::radius}}}}};
    return t;
}

const Table<ArcGeom>& ArcTable()
{
    static const Table<ArcGeom> t{.subclasses = {{"AcDbCircle", {{10, &ArcGeom::center, As::Point}, {40, &ArcGeom::radius}}},
                                   {"AcDbArc",
                                    {{50, &ArcGeom::startAngle, As::Degrees}, {51, &ArcGeom::endAngle, As::Degrees}}}}};
    return t;
}

// TEXT has two AcDbText subclasses; the vertical alignment (73) belongs to the second.
const Table<TextGeom>& TextTable()
{
    static const Table<TextGeom> t{.subclasses = {{"AcDbText",
                                     {{10, &TextGeom::insertion, As::Point},
                                      {40, &TextGeom::height},
                                      {1, &TextGeom::text, As::Text},
                                      {50, &TextGeom::rotation, As::Degrees},
                                      {41, &TextGeom::widthFactor},
                                      {51, &TextGeom::oblique, As::Degrees},
                                      {7, &TextGeom::style, As::Text},
                                      {72, &TextGeom::halign, As::Int},
                                      {11, &TextGeom::alignment, As::Point, Aligned}}},
                                    {"AcDbText", {{73, &TextGeom::valign, As::Int}}}}};
    return t;
}

const Table<InsertGeom>& InsertTable()
{
    static const Table<InsertGeom> t{.subclasses = {{"AcDbBlockReference",
                                       {{2, &InsertGeom::block, As::Text},
                                        {10, &InsertGeom::insertion, As::Point},
                                        {41, &InsertGeom::xscale},
                                        {42, &InsertGeom::yscale},
                                        {43, &InsertGeom::zscale},
                                        {50, &InsertGeom::rotation, As::Degrees}}}}};
    return t;
}

const Table<LwPolylineGeom, LwVertex>& LwPolylineTable()
{
    static const Table<LwPolylineGeom, LwVertex> t{
        .subclasses = {{"AcDbPolyline",
                        {{90, {}, As::Count}, {70, &LwPolylineGeom::closed, As::Bit}, {38, &LwPolylineGeom::elevation}}}},
        .vertices = &LwPolylineGeom::vertices,
        .vertex = {{10, &LwVertex::x}, {20, &LwVertex::y}, {42, &LwVertex::bulge, As::Real, Bulging}},
        .verticesModeled = false};
    return t;
}

const Table<LeaderGeom, Point3>& LeaderTable()
{
    static const Table<LeaderGeom, Point3> t{.subclasses = {{"AcDbLeader",
                                               {{3, &LeaderGeom::dimStyle, As::Text},
                                                {71, &LeaderGeom::arrow, As::Bool},
                                                Field<LeaderGeom>::Fixed(72, 0),
                                                Field<LeaderGeom>::Fixed(73, 3),
                                                Field<LeaderGeom>::Fixed(74, 0),
                                                Field<LeaderGeom>::Fixed(75, 0),
                                                Field<LeaderGeom>::Fixed(40, 0, As::Real),
                                                Field<LeaderGeom>::Fixed(41, 0, As::Real),
                                                {76, {}, As::Count}}}},
                                             .vertices = &LeaderGeom::vertices,
                                             .vertex = {{10, &Point3::x}, {20, &Point3::y}, {30, &Point3::z}}};
    return t;
}

// The groups of a POLYLINE's VERTEX record its vertex holds; the flags (70) stand apart: read
// to leave out spline frame points, written as the polyline's kind.
const std::vector<Field<PolylineGeom::Vertex>>& VertexFields()
{
    static const std::vector<Field<PolylineGeom::Vertex>> fields{
        {10, &PolylineGeom::Vertex::point, As::Point},
        {42, &PolylineGeom::Vertex::bulge, As::Real, [](const PolylineGeom::Vertex& v) { return v.bulge != 0; }}};
    return fields;
}

// ---- reading ----

double Real(const TagView& t) { return RealValue(t.value); }
int Int(const TagView& t) { return static_cast<int>(IntegerValue(t.value)); }

// Sets the field `f` holds from `t` when `t` is one of its groups.
template <class G>
bool ReadField(G& g, const Field<G>& f, const TagView& t)
{
    const int offset = t.code - f.code;
    if (offset != 0 && !(f.as == As::Point && (offset == 10 || offset == 20))) return false;
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, double G::*>) {
                g.*member = f.as == As::Degrees ? ToRadians(Real(t)) : Real(t);
            } else if constexpr (std::is_same_v<M, int G::*>) {
                g.*member = Int(t);
            } else if constexpr (std::is_same_v<M, bool G::*>) {
                g.*member = f.as == As::Bit ? (Int(t) & 1) != 0 : Int(t) != 0;
            } else if constexpr (std::is_same_v<M, std::string G::*> || std::is_same_v<M, Name G::*>) {
                g.*member = std::string(t.value);
            } else if constexpr (std::is_same_v<M, Point3 G::*>) {
                double& coord = offset == 0 ? (g.*member).x : offset == 10 ? (g.*member).y : (g.*member).z;
                coord = Real(t);
            }
        },
        f.member);
    return true;
}

template <class G, class V>
G ReadTable(const Table<G, V>& table, Groups tags, std::size_t end)
{
    G g;
    for (std::size_t i = 0; i < end; ++i) {
        const TagView& t = tags[i];
        if constexpr (!std::is_same_v<V, std::monostate>) {
            std::vector<V>& list = g.*table.vertices;
            if (t.code == table.vertex.front().code) {
                list.emplace_back();
                ReadField(list.back(), table.vertex.front(), t);
                continue;
            }
            if (!list.empty() && std::any_of(table.vertex.begin() + 1, table.vertex.end(),
                                             [&](const Field<V>& f) { return ReadField(list.back(), f, t); }))
                continue;
        }
        for (const Subclass<G>& part : table.subclasses)
            for (const Field<G>& f : part.fields) {
                if constexpr (!std::is_same_v<V, std::monostate>)
                    if (f.as == As::Count && f.code == t.code && (g.*table.vertices).empty()) {
                        const std::int64_t n = IntegerValue(t.value);
                        if (n > 0 && static_cast<std::size_t>(n) <= end)
                            (g.*table.vertices).reserve(static_cast<std::size_t>(n));
                    }
                if (!std::holds_alternative<std::monostate>(f.member)) ReadField(g, f, t);
            }
    }
    return g;
}

void ReadPolylineVertices(PolylineGeom& g, Groups tags, std::size_t from)
{
    for (std::size_t i = from; i < tags.size(); ++i) {
        if (tags[i].code != 0 || tags[i].value != "VERTEX") continue;
        PolylineGeom::Vertex v;
        int flags = 0;
        std::size_t j = i + 1;
        for (; j < tags.size() && tags[j].code != 0; ++j) {
            const TagView& t = tags[j];
            if (t.code == 70) flags = Int(t);
            for (const auto& f : VertexFields()) ReadField(v, f, t);
        }
        if ((flags & 16) == 0) g.vertices.push_back(v);  // spline frame points are not linework
        i = j - 1;
    }
}

Geometry ReadPolyline(Groups tags, std::size_t end)
{
    int flags = 0;
    for (std::size_t i = 0; i < end; ++i)
        if (tags[i].code == 70) flags = Int(tags[i]);
    if (flags & (16 | 64)) return std::monostate{};  // meshes stay groups
    PolylineGeom g;
    g.closed = (flags & 1) != 0;
    ReadPolylineVertices(g, tags, end);
    return g;
}

// ---- writing ----

template <class G>
void WriteField(Tags& out, const G& g, const Field<G>& f, std::size_t vertices)
{
    if (f.written && !f.written(g)) return;
    if (f.as == As::Count) return PutInt(out, f.code, static_cast<long long>(vertices));
    if (f.as == As::Constant)
        return f.constantAs == As::Real ? PutReal(out, f.code, f.constant)
                                        : PutInt(out, f.code, static_cast<long long>(f.constant));
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, double G::*>) {
                PutReal(out, f.code, f.as == As::Degrees ? ToDegrees(g.*member) : g.*member);
            } else if constexpr (std::is_same_v<M, int G::*>) {
                PutInt(out, f.code, g.*member);
            } else if constexpr (std::is_same_v<M, bool G::*>) {
                PutInt(out, f.code, g.*member ? 1 : 0);
            } else if constexpr (std::is_same_v<M, std::string G::*>) {
                Put(out, f.code, g.*member);
            } else if constexpr (std::is_same_v<M, Name G::*>) {
                Put(out, f.code, (g.*member).str());
            } else if constexpr (std::is_same_v<M, Point3 G::*>) {
                PutPoint(out, f.code, g.*member);
            }
        },
        f.member);
}

template <class G, class V>
std::vector<Part> WriteTable(const Table<G, V>& table, const G& g)
{
    std::size_t count = 0;
    if constexpr (!std::is_same_v<V, std::monostate>) count = (g.*table.vertices).size();
    std::vector<Part> parts;
    for (const Subclass<G>& sub : table.subclasses) {
        Part p{sub.name, {}};
        for (const Field<G>& f : sub.fields) WriteField(p.tags, g, f, count);
        parts.push_back(std::move(p));
    }
    if constexpr (!std::is_same_v<V, std::monostate>)
        for (const V& v : g.*table.vertices)
            for (const Field<V>& f : table.vertex) WriteField(parts.back().tags, v, f, 0);
    return parts;
}

// A POLYLINE head: its dummy 10 group, the flags (closed, 3D) and the subclass by its kind.
std::vector<Part> PolylineParts(const PolylineGeom& g)
{
    const bool is3d = std::any_of(g.vertices.begin(), g.vertices.end(), [](const auto& v) { return v.point.z != 0; });
    Part p{is3d ? "AcDb3dPolyline" : "AcDb2dPolyline", {}};
    PutInt(p.tags, 66, 1);
    PutPoint(p.tags, 10, Point3{});
    PutInt(p.tags, 70, (g.closed ? 1 : 0) | (is3d ? 8 : 0));
    return {std::move(p)};
}

}  // namespace

Tags PolylineVertexGroups(const PolylineGeom::Vertex& v, bool is3d)
{
    Tags out;
    for (const auto& f : VertexFields()) WriteField(out, v, f, 0);
    PutInt(out, 70, is3d ? 32 : 0);
    return out;
}

namespace {

// ---- modeled codes ----

template <class G, class V>
std::set<int> ModeledBy(const Table<G, V>& table)
{
    std::set<int> codes{8, 67};
    auto add = [&](const auto& f) {
        if (f.as == As::Constant) return;
        codes.insert(f.code);
        if (f.as == As::Point) codes.insert({f.code + 10, f.code + 20});
    };
    for (const Subclass<G>& sub : table.subclasses)
        for (const Field<G>& f : sub.fields) add(f);
    if (table.verticesModeled)
        for (const Field<V>& f : table.vertex) add(f);
    return codes;
}

}  // namespace

Geometry ReadGeometry(const std::string& type, Groups tags, std::size_t end)
{
    if (type == "LINE") return ReadTable(LineTable(), tags, end);
    if (type == "CIRCLE") return ReadTable(CircleTable(), tags, end);
    if (type == "ARC") return ReadTable(ArcTable(), tags, end);
    if (type == "TEXT") {
        TextGeom g = ReadTable(TextTable(), tags, end);
        if (std::none_of(tags.begin(), tags.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const TagView& t) { return t.code == 11 || t.code == 21 || t.code == 31; }))
            g.alignment = g.insertion;
        return g;
    }
    if (type == "INSERT") return ReadTable(InsertTable(), tags, end);
    if (type == "LWPOLYLINE") return ReadTable(LwPolylineTable(), tags, end);
    if (type == "LEADER") return ReadTable(LeaderTable(), tags, end);
    if (type == "POLYLINE") return ReadPolyline(tags, end);
    return std::monostate{};
}

namespace {

// The group code of a table's vertex count, or 0 when it has none.
template <class G, class V>
int CountCode(const Table<G, V>& table)
{
    for (const Subclass<G>& sub : table.subclasses)
        for (const Field<G>& f : sub.fields)
            if (f.as == As::Count) return f.code;
    return 0;
}

}  // namespace

std::optional<VertexCountMismatch> FindVertexCountMismatch(const std::string& type, const Geometry& g, Groups tags)
{
    std::size_t present = 0;
    int code = 0;
    if (const auto* lw = std::get_if<LwPolylineGeom>(&g); lw && type == "LWPOLYLINE") {
        present = lw->vertices.size();
        code = CountCode(LwPolylineTable());
    } else if (const auto* leader = std::get_if<LeaderGeom>(&g); leader && type == "LEADER") {
        present = leader->vertices.size();
        code = CountCode(LeaderTable());
    } else {
        return std::nullopt;
    }
    for (const TagView& t : tags) {
        if (t.code == 0 || t.code == 1001) break;
        if (t.code != code) continue;
        const std::int64_t stated = IntegerValue(t.value);
        if (stated >= 0 && static_cast<std::uint64_t>(stated) == present) return std::nullopt;
        return VertexCountMismatch{t, present};
    }
    return std::nullopt;
}

std::vector<Part> TypedParts(const Entity& e)
{
    return std::visit(
        [](const auto& g) -> std::vector<Part> {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, LineGeom>) return WriteTable(LineTable(), g);
            else if constexpr (std::is_same_v<G, CircleGeom>) return WriteTable(CircleTable(), g);
            else if constexpr (std::is_same_v<G, ArcGeom>) return WriteTable(ArcTable(), g);
            else if constexpr (std::is_same_v<G, TextGeom>) return WriteTable(TextTable(), g);
            else if constexpr (std::is_same_v<G, InsertGeom>) return WriteTable(InsertTable(), g);
            else if constexpr (std::is_same_v<G, LwPolylineGeom>) return WriteTable(LwPolylineTable(), g);
            else if constexpr (std::is_same_v<G, LeaderGeom>) return WriteTable(LeaderTable(), g);
            else if constexpr (std::is_same_v<G, PolylineGeom>) return PolylineParts(g);
            else return {};
        },
        e.geometry);
}

const std::set<int>& ModeledCodes(const std::string& type)
{
    static const std::set<int> none{8, 67};
    static const std::set<int> line = ModeledBy(LineTable());
    static const std::set<int> circle = ModeledBy(CircleTable());
    static const std::set<int> arc = ModeledBy(ArcTable());
    static const std::set<int> text = ModeledBy(TextTable());
    static const std::set<int> insert = ModeledBy(InsertTable());
    static const std::set<int> lwpolyline = ModeledBy(LwPolylineTable());
    static const std::set<int> leader = ModeledBy(LeaderTable());
    static const std::set<int> polyline{8, 67, 70};  // only the head's flags are typed
    if (type == "LINE") return line;
    if (type == "CIRCLE") return circle;
    if (type == "ARC") return arc;
    if (type == "TEXT") return text;
    if (type == "INSERT") return insert;
    if (type == "LWPOLYLINE") return lwpolyline;
    if (type == "LEADER") return leader;
    if (type == "POLYLINE") return polyline;
    return none;
}

}  // namespace orvik::cad::dxf
