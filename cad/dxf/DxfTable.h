// The machinery of the entity tables: a table lists the groups of one entity kind as
// {group code, field, how it is held}; the same table reads a record's groups into the kind's
// geometry, writes them back and names the codes a changed record takes from its fields.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <variant>
#include <vector>

#include "cad/dxf/DxfEntityTables.h"

namespace orvik::cad::dxf::table {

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

// ---- reading ----

inline double Real(const TagView& t) { return RealValue(t.value); }
inline int Int(const TagView& t) { return static_cast<int>(IntegerValue(t.value)); }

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

// The group code of a table's vertex count, or 0 when it has none.
template <class G, class V>
int CountCode(const Table<G, V>& table)
{
    for (const Subclass<G>& sub : table.subclasses)
        for (const Field<G>& f : sub.fields)
            if (f.as == As::Count) return f.code;
    return 0;
}

}  // namespace orvik::cad::dxf::table
