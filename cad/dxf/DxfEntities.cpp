/*
 * Reads an entity record's groups into the drawing model and writes them back. ReadEntityFields
 * takes the common fields and extended data from the groups before the first embedded 0 group, and
 * leaves geometry to ReadGeometry. EntityBody works the other way: an unchanged entity returns its
 * original groups, a new one is built from its typed parts, and a changed one has its typed groups
 * merged into the original body, with extended data and following records reused where they did
 * not change. POLYLINE vertices are the one case where following records are rebuilt, and only
 * when the vertices or the closed flag differ.
 */
#include "cad/dxf/DxfEntities.h"

#include <algorithm>
#include <cstdint>

#include "cad/dxf/DxfTags.h"

namespace orvik::cad::dxf {

namespace {

double Real(const TagView& t) { return RealValue(t.value); }
int Int(const TagView& t) { return static_cast<int>(IntegerValue(t.value)); }

// Index of the first group with `code` in [from, to); `to` itself when none matches, so the result
// can serve directly as an end bound for the next search or copy.
template <typename Range>
std::size_t FirstOf(const Range& tags, int code, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        if (tags[i].code == code) return i;
    return to;
}

// Index of the first embedded 0 group (following VERTEX/ATTRIB/SEQEND records).
template <typename Range>
std::size_t BodyEnd(const Range& tags) { return FirstOf(tags, 0, 0, tags.size()); }

}  // namespace

namespace {

// Exact comparison of the closed flag, vertex count, points and bulges; any difference, however
// small, makes EntityBody rebuild the VERTEX and SEQEND records instead of keeping the original
// ones.
bool SamePolyline(const PolylineGeom& a, const PolylineGeom& b)
{
    if (a.closed != b.closed || a.vertices.size() != b.vertices.size()) return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        if (!(a.vertices[i].point == b.vertices[i].point) || a.vertices[i].bulge != b.vertices[i].bulge) return false;
    return true;
}

// VERTEX and SEQEND records of a polyline written from its vertices.
Tags PolylineTail(const Entity& e, const PolylineGeom& g, const EntityStyle& style,
                  const std::function<std::string()>& newHandle)
{
    // A polyline counts as 3D when any vertex has a nonzero z; this picks the vertex subclass
    // marker here and the vertex flag written by PolylineVertexGroups, so both stay consistent
    // with the head.
    const bool is3d = std::any_of(g.vertices.begin(), g.vertices.end(), [](const auto& v) { return v.point.z != 0; });
    Tags out;
    // Common start of each VERTEX and SEQEND record: each gets its own fresh handle when handles
    // are written, and outside R12 names the polyline's handle as its owner (330) when the
    // polyline has one.
    auto head = [&](const char* type) {
        Put(out, 0, type);
        if (style.handles) Put(out, 5, newHandle());
        if (!style.r12) {
            if (!e.handle.empty()) Put(out, 330, e.handle);
            Put(out, 100, "AcDbEntity");
        }
        Put(out, 8, e.layer);
    };
    for (const auto& v : g.vertices) {
        head("VERTEX");
        if (!style.r12) {
            Put(out, 100, "AcDbVertex");
            Put(out, 100, is3d ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
        }
        const Tags groups = PolylineVertexGroups(v, is3d);
        out.insert(out.end(), groups.begin(), groups.end());
    }
    // SEQEND closes the sequence and carries only these common groups.
    head("SEQEND");
    return out;
}

}  // namespace

std::vector<TagView> ViewsOf(const Tags& tags)
{
    std::vector<TagView> views;
    views.reserve(tags.size());
    for (const Tag& t : tags) views.push_back(TagView{t.code, t.value, 0});
    return views;
}

// Each 1001 group opens a new application; groups before the first one, and codes below 1000, are
// skipped. A point starts from its x group (1010–1013) with y and z zero, and a later 1020–1033
// group fills y (below 1030) or z of the last item when that item is a point. For example 1010
// 1.5, 1020 2, 1030 3 gives one item: code 1010, {1.5, 2, 3}. Reading stops at the first 0 group.
std::vector<XDataApp> ReadXData(Groups groups)
{
    std::vector<XDataApp> apps;
    for (const TagView& t : groups) {
        if (t.code == 0) break;
        if (t.code == 1001) {
            apps.push_back(XDataApp{std::string(t.value), {}});
            continue;
        }
        if (apps.empty() || t.code < 1000) continue;
        auto& items = apps.back().items;
        if (t.code >= 1010 && t.code <= 1013) {
            items.push_back(XDataItem{static_cast<std::int16_t>(t.code), std::vector<double>{Real(t), 0, 0}});
        } else if (t.code >= 1020 && t.code <= 1033) {
            if (!items.empty())
                if (auto* v = std::get_if<std::vector<double>>(&items.back().value); v && v->size() == 3)
                    (*v)[t.code >= 1030 ? 2 : 1] = Real(t);
        } else if (t.code >= 1040 && t.code <= 1042) {
            items.push_back(XDataItem{static_cast<std::int16_t>(t.code), Real(t)});
        } else if (t.code == 1070 || t.code == 1071) {
            // 1070 is 16-bit; a damaged file's larger value keeps 32 bits so it is written as read.
            const std::int64_t v = IntegerValue(t.value);
            if (t.code == 1070 && v >= INT16_MIN && v <= INT16_MAX)
                items.push_back(XDataItem{1070, static_cast<std::int16_t>(v)});
            else
                items.push_back(XDataItem{static_cast<std::int16_t>(t.code), static_cast<std::int32_t>(v)});
        } else {
            // Every other code, including 1000, 1002, 1003, 1004 and 1005, is kept as its text.
            items.push_back(XDataItem{static_cast<std::int16_t>(t.code), std::string(t.value)});
        }
    }
    return apps;
}

// An application equal to one parsed from `original` (same name and items) has its original groups
// copied as they were, so their text, such as the formatting of reals, is kept; any other
// application is written from its items. With several equal applications, std::find picks the
// first, and the copy takes the groups at that same position among the original's 1001 groups.
void AppendXData(Tags& out, const std::vector<XDataApp>& apps, const Tags& original)
{
    const std::vector<XDataApp> before = ReadXData(ViewsOf(original));
    for (const XDataApp& app : apps) {
        auto same = std::find(before.begin(), before.end(), app);
        if (same != before.end()) {
            // Copy that application's original groups.
            std::size_t index = static_cast<std::size_t>(same - before.begin()), seen = 0;
            bool copying = false;
            for (const Tag& t : original) {
                if (t.code == 0) break;
                // A 1001 group turns copying on only for the index-th application, so the copy
                // runs from that 1001 up to the next 1001 or 0 group.
                if (t.code == 1001) copying = (seen++ == index);
                if (copying) out.push_back(t);
            }
            continue;
        }
        Put(out, 1001, app.app);
        for (const XDataItem& item : app.items) {
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, std::string>) {
                        Put(out, item.code, v);
                    } else if constexpr (std::is_same_v<V, std::int16_t> || std::is_same_v<V, std::int32_t>) {
                        PutInt(out, item.code, v);
                    } else if constexpr (std::is_same_v<V, double>) {
                        PutReal(out, item.code, v);
                    } else {
                        // A point item writes three reals at code, code+10 and code+20 (1010 →
                        // 1010, 1020, 1030), with 0 for any missing coordinate.
                        for (std::size_t i = 0; i < 3; ++i)
                            PutReal(out, item.code + static_cast<int>(10 * i), i < v.size() ? v[i] : 0.0);
                    }
                },
                item.value);
        }
    }
}

// The common fields come only from groups before the extended data; the first 5 and the first 62
// win, while 8 and 67 take the last one. ReadGeometry gets the whole range plus both bounds, so a
// POLYLINE can read its vertices past `end`.
void ReadEntityFields(Entity& e, Groups tags)
{
    const std::size_t end = BodyEnd(tags);
    const std::size_t xdata = FirstOf(tags, 1001, 0, end);
    bool haveHandle = false, haveColor = false;
    for (std::size_t i = 0; i < xdata; ++i) {
        const TagView& t = tags[i];
        switch (t.code) {
        case 5:
            if (!haveHandle) e.handle = t.value, haveHandle = true;
            break;
        case 8: e.layer = t.value; break;
        case 67: e.paperSpace = Int(t) != 0; break;
        case 62:
            if (!haveColor) {
                const std::int64_t c = IntegerValue(t.value);
                // A color outside the 16-bit range leaves e.color as it was, yet still counts as
                // the first 62, so later 62 groups are ignored.
                if (c >= INT16_MIN && c <= INT16_MAX) e.color = static_cast<std::int16_t>(c);
                haveColor = true;
            }
            break;
        default: break;
        }
    }
    e.xdata = ReadXData(tags.subspan(xdata, end - xdata));
    // e.xdata is filled first because a LEADER reads its arrow size from it.
    e.geometry = ReadGeometry(e.type.str(), tags, xdata, end, e.xdata);
}

namespace {

// A leader's arrow size and block as the dimension-style override other CADs read
// (application ACAD, "DSTYLE": 41 = DIMASZ, 341 = DIMLDRBLK).
std::vector<XDataApp> WithLeaderStyle(const Entity& e, const EntityStyle& style)
{
    std::vector<XDataApp> apps = e.xdata;
    const auto* g = std::get_if<LeaderGeom>(&e.geometry);
    // Nothing is added for other geometry, for R12, or when an ACAD application is already
    // present; in that last case the existing ACAD groups are written as they are and no override
    // is added.
    if (!g || style.r12 || std::any_of(apps.begin(), apps.end(), [](const XDataApp& a) { return a.app == "ACAD"; }))
        return apps;
    XDataApp acad{"ACAD", {{1000, std::string("DSTYLE")}, {1002, std::string("{")}, {1070, std::int16_t{41}}, {1040, g->arrowSize}}};
    // The 341 entry is added only when the leader names an arrow block and the callback returns a
    // non-empty BLOCK_RECORD handle for it.
    if (!g->arrowBlock.empty() && style.blockRecordHandle)
        if (std::string h = style.blockRecordHandle(g->arrowBlock); !h.empty()) {
            acad.items.push_back({1070, std::int16_t{341}});
            acad.items.push_back({1005, h});
        }
    acad.items.push_back({1002, std::string("}")});
    // The override goes first among the applications.
    apps.insert(apps.begin(), std::move(acad));
    return apps;
}

}  // namespace

Tags EntityBody(const Entity& e, const EntityStyle& style, const std::function<std::string()>& newHandle)
{
    if (!e.modified) return OriginalTags(e);
    const Tags original = OriginalTags(e);
    const std::vector<XDataApp> xdataOut = WithLeaderStyle(e, style);
    std::vector<Part> parts = TypedParts(e.geometry);
    Tags common;
    if (e.paperSpace) PutInt(common, 67, 1);
    Put(common, 8, e.layer);

    Tags out;
    // New entity: handle, owner and AcDbEntity head, then layer and paper space, then each part
    // behind its subclass marker; R12 leaves out owner and markers.
    if (original.empty()) {
        if (style.handles && !e.handle.empty()) Put(out, 5, e.handle);
        if (!style.r12) {
            Put(out, 330, style.owner);
            Put(out, 100, "AcDbEntity");
        }
        out.insert(out.end(), common.begin(), common.end());
        for (const Part& p : parts) {
            if (!style.r12) Put(out, 100, p.subclass);
            out.insert(out.end(), p.tags.begin(), p.tags.end());
        }
        AppendXData(out, xdataOut, {});
        // A new POLYLINE also needs its VERTEX and SEQEND records, all with new handles.
        if (const auto* g = std::get_if<PolylineGeom>(&e.geometry)) {
            Tags tail = PolylineTail(e, *g, style, newHandle);
            out.insert(out.end(), tail.begin(), tail.end());
        }
        return out;
    }

    const std::size_t end = BodyEnd(original);
    const std::size_t xdata = FirstOf(original, 1001, 0, end);
    // Unlike the new-entity path, no subclass markers are added to `typed`.
    Tags typed = common;
    for (const Part& p : parts) typed.insert(typed.end(), p.tags.begin(), p.tags.end());
    // Only the groups before the extended data are merged; extended data and following records are
    // handled separately below.
    const Tags body(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(xdata));
    out = MergeChanged(e.geometry, body, typed);
    const Tags originalXData(original.begin() + static_cast<std::ptrdiff_t>(xdata), original.begin() + static_cast<std::ptrdiff_t>(end));
    AppendXData(out, xdataOut, originalXData);

    const Tags tail(original.begin() + static_cast<std::ptrdiff_t>(end), original.end());
    if (const auto* g = std::get_if<PolylineGeom>(&e.geometry)) {
        // The original polyline is re-read into a scratch entity, with its type set first because
        // ReadEntityFields dispatches on it, to decide whether the vertex records can be kept.
        Entity before;
        before.type = e.type;
        ReadEntityFields(before, ViewsOf(original));
        const auto* was = std::get_if<PolylineGeom>(&before.geometry);
        // When the original does not read as a polyline or its vertices differ, fresh
        // VERTEX/SEQEND records with new handles replace the whole original tail.
        if (!was || !SamePolyline(*was, *g)) {
            Tags fresh = PolylineTail(e, *g, style, newHandle);
            out.insert(out.end(), fresh.begin(), fresh.end());
            return out;
        }
    }
    // Otherwise the original following records, such as an INSERT's ATTRIBs and SEQEND or
    // unchanged vertices, are copied as they were.
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

}  // namespace orvik::cad::dxf
