/*
 * Merges a changed record's typed groups into its original groups. MergeTyped walks the original
 * body. It keeps groups whose codes are not modeled, and puts each modeled one's typed counterpart
 * in its place. Typed groups left over are inserted after their nearest placed predecessor.
 * MergeLwPolyline strips vertex groups from the typed list, keeps the original flag bits except
 * the closed bit, merges the head, and then rebuilds the vertex run with MergeLwVertices.
 * KeepVerticalAlignmentInSecondSubclass moves a TEXT's 73 group past the second AcDbText marker.
 */
#include "cad/dxf/DxfMerge.h"

#include <algorithm>
#include <map>

#include "cad/dxf/DxfEntityTables.h"

namespace orvik::cad::dxf {

namespace {

int Int(const Tag& t) { return static_cast<int>(IntegerValue(t.value)); }

std::size_t FirstOf(const Tags& tags, int code)
{
    // Returns tags.size() when the code is absent; callers compare against the size.
    return static_cast<std::size_t>(std::find_if(tags.begin(), tags.end(), [&](const Tag& t) { return t.code == code; }) - tags.begin());
}

// 10/20 position, 40/41 widths, 42 bulge, 91 vertex id.
bool IsLwVertexCode(int code) { return code == 10 || code == 20 || code == 40 || code == 41 || code == 42 || code == 91; }

// LWPOLYLINE vertices: each original vertex keeps its widths and id; positions and bulges
// come from the model.
Tags MergeLwVertices(const Tags& merged, const LwPolylineGeom& g)
{
    // The vertex run starts at the first 10 and stops at the first code that is not a vertex code.
    // Without a 10, the run is empty and all vertices go after the whole body.
    const std::size_t first = FirstOf(merged, 10);
    std::size_t last = first;
    while (last < merged.size() && IsLwVertexCode(merged[last].code)) ++last;
    std::vector<Tags> groups;
    for (std::size_t i = first; i < last; ++i) {
        // Each 10 opens one original vertex's groups.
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
        // A model vertex past the original count gets only its position and its bulge; original
        // vertices past the model's count are dropped.
        if (k < groups.size()) {
            for (const Tag& t : groups[k]) {
                if (t.code == 10 || t.code == 20) continue;
                // An original bulge is replaced in place, even by 0.
                if (t.code == 42) {
                    PutReal(vt, 42, v.bulge);
                    bulgeDone = true;
                } else {
                    vt.push_back(t);
                }
            }
        }
        // Index 2 is just after 10 and 20; a new vertex with bulge 0.5 becomes 10, 20, 42.
        if (!bulgeDone && v.bulge != 0) vt.insert(vt.begin() + 2, Tag{42, RealText(v.bulge)});
        out.insert(out.end(), vt.begin(), vt.end());
    }
    // Groups after the vertex run keep their order.
    out.insert(out.end(), merged.begin() + static_cast<std::ptrdiff_t>(last), merged.end());
    return out;
}

}  // namespace

Tags MergeTyped(const Tags& body, const Tags& typed, const std::set<int>& modeled)
{
    std::vector<bool> used(typed.size(), false);
    std::vector<std::ptrdiff_t> placedAt(typed.size(), -1);
    Tags out;
    out.reserve(body.size() + typed.size());
    // This is a cursor per code, so the n-th body group of a code takes the n-th typed group of
    // that code. For example, body [8 A, 62 1, 10 x] with modeled {8,10} and typed [8 B, 10 y, 20
    // z] gives [8 B, 62 1, 10 y], then 20 z after 10 y.
    std::map<int, std::size_t> nextOfCode;  // next typed index to try per code
    for (const Tag& t : body) {
        if (!modeled.count(t.code)) {
            out.push_back(t);
            continue;
        }
        std::size_t& k = nextOfCode[t.code];
        while (k < typed.size() && typed[k].code != t.code) ++k;
        // When the typed groups of this code are used up, the body group is dropped.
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
        // The nearest earlier typed group already placed decides the spot; with none, the group is
        // appended at the end.
        for (std::size_t j = k; j-- > 0;)
            if (placedAt[j] >= 0) { at = placedAt[j] + 1; break; }
        out.insert(out.begin() + at, typed[k]);
        // Positions at or after the insertion move by one, so later lookups stay correct.
        for (auto& p : placedAt)
            if (p >= at) ++p;
        placedAt[k] = at;
        used[k] = true;
    }
    return out;
}

Tags MergeLwPolyline(const Tags& body, Tags typed, const std::set<int>& modeled, const LwPolylineGeom& g)
{
    // Vertex groups are removed before the head merge, because MergeLwVertices writes them from
    // the model.
    typed.erase(std::remove_if(typed.begin(), typed.end(), [](const Tag& t) { return IsLwVertexCode(t.code); }), typed.end());
    return MergeLwVertices(MergeTyped(body, KeepFlagsButClosed(body, std::move(typed)), modeled), g);
}

Tags KeepFlagsButClosed(const Tags& body, Tags typed)
{
    // Only the body's first 70 counts, and without one the typed flags stay as they are. For
    // example, body 70 = 128 and model 1 give (128 & ~1) | 1 = 129.
    const std::size_t f = FirstOf(body, 70);
    for (Tag& t : typed)
        if (t.code == 70 && f < body.size()) t.value = std::to_string((Int(body[f]) & ~1) | (Int(t) & 1));
    return typed;
}

// TEXT has two AcDbText subclasses; the vertical alignment (73) belongs to the second.
void KeepVerticalAlignmentInSecondSubclass(Tags& tags)
{
    const Tag marker{100, "AcDbText"};
    const auto first = std::find(tags.begin(), tags.end(), marker);
    if (first == tags.end()) return;
    const auto second = std::find(first + 1, tags.end(), marker);
    const auto valign = std::find_if(tags.begin(), tags.end(), [](const Tag& t) { return t.code == 73; });
    // This changes nothing unless there are two markers and a 73 before the second one.
    if (second == tags.end() || valign == tags.end() || valign > second) return;
    const Tag moved = *valign;
    const auto at = tags.erase(valign);
    // The second marker still lies after the erased spot, so 73 goes right after it: [100
    // AcDbText, 73 2, 100 AcDbText] becomes [100 AcDbText, 100 AcDbText, 73 2].
    tags.insert(std::find(at, tags.end(), marker) + 1, moved);
}

}  // namespace orvik::cad::dxf
