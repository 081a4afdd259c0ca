#include "cad/dxf/DxfEntities.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "cad/dxf/DxfTags.h"

namespace orvik::cad::dxf {

namespace {

double Real(const TagView& t) { return RealValue(t.value); }
int Int(const TagView& t) { return static_cast<int>(IntegerValue(t.value)); }
int Int(const Tag& t) { return static_cast<int>(IntegerValue(t.value)); }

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

Tags MergeTyped(const Tags& body, const Tags& typed, const std::set<int>& modeled)
{
    std::vector<bool> used(typed.size(), false);
    std::vector<std::ptrdiff_t> placedAt(typed.size(), -1);
    Tags out;
    out.reserve(body.size() + typed.size());
    std::map<int, std::size_t> nextOfCode;  // next typed index to try per code
    for (const Tag& t : body) {
        if (!modeled.count(t.code)) {
            out.push_back(t);
            continue;
        }
        std::size_t& k = nextOfCode[t.code];
        while (k < typed.size() && typed[k].code != t.code) ++k;
        if (k < typed.size()) {
            placedAt[k] = static_cast<std::ptrdiff_t>(out.size());
            used[k] = true;
            out.push_back(typed[k]);
            ++k;
        }
    }
    for (std::size_t k = 0; k < typed.size(); ++k) {
        if (used[k]) continue;
        std::ptrdiff_t at = static_cast<std::ptrdiff_t>(out.size());
        for (std::size_t j = k; j-- > 0;)
            if (placedAt[j] >= 0) { at = placedAt[j] + 1; break; }
        out.insert(out.begin() + at, typed[k]);
        for (auto& p : placedAt)
            if (p >= at) ++p;
        placedAt[k] = at;
        used[k] = true;
    }
    return out;
}

namespace {

bool IsLwVertexCode(int code) { return code == 10 || code == 20 || code == 40 || code == 41 || code == 42 || code == 91; }

// LWPOLYLINE vertices: each original vertex keeps its widths and id; positions and bulges
// come from the model.
Tags MergeLwVertices(const Tags& merged, const LwPolylineGeom& g)
{
    const std::size_t first = FirstOf(merged, 10, 0, merged.size());
    std::size_t last = first;
    while (last < merged.size() && IsLwVertexCode(merged[last].code)) ++last;
    std::vector<Tags> groups;
    for (std::size_t i = first; i < last; ++i) {
        if (merged[i].code == 10 || groups.empty()) groups.emplace_back();
        groups.back().push_back(merged[i]);
    }
    Tags out(merged.begin(), merged.begin() + static_cast<std::ptrdiff_t>(first));
    for (std::size_t k = 0; k < g.vertices.size(); ++k) {
        const LwVertex& v = g.vertices[k];
        Tags vt;
        PutReal(vt, 10, v.x);
        PutReal(vt, 20, v.y);
        bool bulgeDone = false;
        if (k < groups.size()) {
            for (const Tag& t : groups[k]) {
                if (t.code == 10 || t.code == 20) continue;
                if (t.code == 42) {
                    PutReal(vt, 42, v.bulge);
                    bulgeDone = true;
                } else {
                    vt.push_back(t);
                }
            }
        }
        if (!bulgeDone && v.bulge != 0) vt.insert(vt.begin() + 2, Tag{42, RealText(v.bulge)});
        out.insert(out.end(), vt.begin(), vt.end());
    }
    out.insert(out.end(), merged.begin() + static_cast<std::ptrdiff_t>(last), merged.end());
    return out;
}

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
    const bool is3d = std::any_of(g.vertices.begin(), g.vertices.end(), [](const auto& v) { return v.point.z != 0; });
    Tags out;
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
            items.push_back(XDataItem{static_cast<std::int16_t>(t.code), std::string(t.value)});
        }
    }
    return apps;
}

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
                        for (std::size_t i = 0; i < 3; ++i)
                            PutReal(out, item.code + static_cast<int>(10 * i), i < v.size() ? v[i] : 0.0);
                    }
                },
                item.value);
        }
    }
}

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
                if (c >= INT16_MIN && c <= INT16_MAX) e.color = static_cast<std::int16_t>(c);
                haveColor = true;
            }
            break;
        default: break;
        }
    }
    e.geometry = ReadGeometry(e.type, tags, e.type == "POLYLINE" ? end : xdata);
    e.xdata = ReadXData(tags.subspan(xdata, end - xdata));
    if (auto* leader = std::get_if<LeaderGeom>(&e.geometry))
        for (const XDataApp& app : e.xdata) {
            if (app.app != "ACAD") continue;
            for (std::size_t i = 0; i + 1 < app.items.size(); ++i)
                if (app.items[i].code == 1070 && app.items[i].value == host::XDataValue(std::int16_t{41}))
                    if (const auto* size = std::get_if<double>(&app.items[i + 1].value)) leader->arrowSize = *size;
        }
}

namespace {

// TEXT has two AcDbText subclasses; the vertical alignment (73) belongs to the second.
void KeepVerticalAlignmentInSecondSubclass(Tags& tags)
{
    const Tag marker{100, "AcDbText"};
    const auto first = std::find(tags.begin(), tags.end(), marker);
    if (first == tags.end()) return;
    const auto second = std::find(first + 1, tags.end(), marker);
    const auto valign = std::find_if(tags.begin(), tags.end(), [](const Tag& t) { return t.code == 73; });
    if (second == tags.end() || valign == tags.end() || valign > second) return;
    const Tag moved = *valign;
    const auto at = tags.erase(valign);
    tags.insert(std::find(at, tags.end(), marker) + 1, moved);
}

// A leader's arrow size and block as the dimension-style override other CADs read
// (application ACAD, "DSTYLE": 41 = DIMASZ, 341 = DIMLDRBLK).
std::vector<XDataApp> WithLeaderStyle(const Entity& e, const EntityStyle& style)
{
    std::vector<XDataApp> apps = e.xdata;
    const auto* g = std::get_if<LeaderGeom>(&e.geometry);
    if (!g || style.r12 || std::any_of(apps.begin(), apps.end(), [](const XDataApp& a) { return a.app == "ACAD"; }))
        return apps;
    XDataApp acad{"ACAD", {{1000, std::string("DSTYLE")}, {1002, std::string("{")}, {1070, std::int16_t{41}}, {1040, g->arrowSize}}};
    if (!g->arrowBlock.empty() && style.blockRecordHandle)
        if (std::string h = style.blockRecordHandle(g->arrowBlock); !h.empty()) {
            acad.items.push_back({1070, std::int16_t{341}});
            acad.items.push_back({1005, h});
        }
    acad.items.push_back({1002, std::string("}")});
    apps.insert(apps.begin(), std::move(acad));
    return apps;
}

}  // namespace

Tags EntityBody(const Entity& e, const EntityStyle& style, const std::function<std::string()>& newHandle)
{
    if (!e.modified) return OriginalTags(e);
    const Tags original = OriginalTags(e);
    const std::vector<XDataApp> xdataOut = WithLeaderStyle(e, style);
    std::vector<Part> parts = TypedParts(e);
    Tags common;
    if (e.paperSpace) PutInt(common, 67, 1);
    Put(common, 8, e.layer);

    Tags out;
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
        if (const auto* g = std::get_if<PolylineGeom>(&e.geometry)) {
            Tags tail = PolylineTail(e, *g, style, newHandle);
            out.insert(out.end(), tail.begin(), tail.end());
        }
        return out;
    }

    const std::size_t end = BodyEnd(original);
    const std::size_t xdata = FirstOf(original, 1001, 0, end);
    Tags typed = common;
    for (const Part& p : parts) typed.insert(typed.end(), p.tags.begin(), p.tags.end());
    const Tags body(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(xdata));
    const std::set<int>& modeled = ModeledCodes(e.type);
    if (std::holds_alternative<LwPolylineGeom>(e.geometry) || std::holds_alternative<PolylineGeom>(e.geometry)) {
        // Only the closed bit of the flags is modeled.
        const std::size_t f = FirstOf(body, 70, 0, body.size());
        for (Tag& t : typed)
            if (t.code == 70 && f < body.size()) t.value = std::to_string((Int(body[f]) & ~1) | (Int(t) & 1));
    }
    if (const auto* lw = std::get_if<LwPolylineGeom>(&e.geometry)) {
        typed.erase(std::remove_if(typed.begin(), typed.end(), [](const Tag& t) { return IsLwVertexCode(t.code); }),
                    typed.end());
        out = MergeLwVertices(MergeTyped(body, typed, modeled), *lw);
    } else if (std::holds_alternative<PolylineGeom>(e.geometry)) {
        // Only the flags of the head are typed; the 10 group of a POLYLINE head is a dummy.
        typed.erase(std::remove_if(typed.begin(), typed.end(), [&](const Tag& t) { return !modeled.count(t.code); }),
                    typed.end());
        out = MergeTyped(body, typed, modeled);
    } else {
        out = MergeTyped(body, typed, modeled);
        if (e.type == "TEXT") KeepVerticalAlignmentInSecondSubclass(out);
    }
    const Tags originalXData(original.begin() + static_cast<std::ptrdiff_t>(xdata), original.begin() + static_cast<std::ptrdiff_t>(end));
    AppendXData(out, xdataOut, originalXData);

    const Tags tail(original.begin() + static_cast<std::ptrdiff_t>(end), original.end());
    if (const auto* g = std::get_if<PolylineGeom>(&e.geometry)) {
        Entity before;
        before.type = e.type;
        ReadEntityFields(before, ViewsOf(original));
        const auto* was = std::get_if<PolylineGeom>(&before.geometry);
        if (!was || !SamePolyline(*was, *g)) {
            Tags fresh = PolylineTail(e, *g, style, newHandle);
            out.insert(out.end(), fresh.begin(), fresh.end());
            return out;
        }
    }
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

}  // namespace orvik::cad::dxf
