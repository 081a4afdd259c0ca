/*
 * Encodes lot and cut records as ordered extended-data groups and decodes them back, taking groups
 * from an XDataGroups in the order the writer added them. Both records share the outline block
 * that AddOutline writes and TakeOutline reads. ArcsOnSides matches a cut's arcs to a triangle's
 * sides, and OutlineId hashes an outline's vertices into a text.
 */
#include "records/LotRecord.h"

#include <bit>
#include <cstdint>
#include <cstdio>

#include "geom/PlaneGeometry.h"
#include "records/XDataGroups.h"

namespace orvik {

namespace {

std::vector<double> PointOf(const TAcadPoint& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
}

// A missing 1010 group, or a point without exactly three coordinates, gives nothing, which the
// callers treat as data of another shape.
std::optional<TAcadPoint> TakePoint(XDataGroups& groups) {
    const auto* v = groups.Take<std::vector<double>>(1010);
    if (!v || v->size() != 3) return std::nullopt;
    return TAcadPoint{(*v)[0], (*v)[1], (*v)[2]};
}

// The order here must match TakeOutline: id, vertex count, then chord area before arc area, both
// under code 1040, so only their position tells them apart.
void AddOutline(host::XData& data, const OutlineOrigin& outline) {
    AddGroup(data, 1000, outline.id);
    AddGroup(data, 1071, std::int32_t{outline.vertexCount});
    AddGroup(data, 1040, outline.chordArea);
    AddGroup(data, 1040, outline.arcArea);
}

std::optional<OutlineOrigin> TakeOutline(XDataGroups& groups) {
    const auto* id = groups.Take<std::string>(1000);
    const auto* count = groups.Take<std::int32_t>(1071);
    const auto* chordArea = groups.Take<double>(1040);
    const auto* arcArea = groups.Take<double>(1040);
    if (!id || !count || !chordArea || !arcArea) return std::nullopt;
    return OutlineOrigin{*id, *count, *chordArea, *arcArea};
}

}  // namespace

host::XData LotRecordData(const LotRecord& r) {
    host::XData data;
    AddGroup(data, 1001, std::string(kLotRecordApp));
    for (const TAcadPoint* p : {&r.corners.p1, &r.corners.p2, &r.corners.p3}) AddGroup(data, 1010, PointOf(*p));
    // Without an outline no arcs are written, even when r.arcs is not empty.
    if (!r.outline) return data;
    AddOutline(data, *r.outline);
    for (const SideArc& arc : r.arcs) {
        AddGroup(data, 1070, static_cast<std::int16_t>(arc.side));
        AddGroup(data, 1040, arc.bulge);
    }
    return data;
}

std::optional<LotRecord> LotRecordOf(const host::XData& data) {
    XDataGroups groups(data);
    if (!groups.Take<std::string>(1001)) return std::nullopt;
    LotRecord record;
    for (TAcadPoint* p : {&record.corners.p1, &record.corners.p2, &record.corners.p3}) {
        const std::optional<TAcadPoint> point = TakePoint(groups);
        if (!point) return std::nullopt;
        *p = *point;
    }
    // Three corners and nothing more is a record without an outline; any group after them must
    // start a full outline block.
    if (groups.AtEnd()) return record;
    record.outline = TakeOutline(groups);
    if (!record.outline) return std::nullopt;
    while (!groups.AtEnd()) {
        const auto* side = groups.Take<std::int16_t>(1070);
        const auto* bulge = groups.Take<double>(1040);
        // Each arc needs both groups and a side from 0 to 2; one bad arc rejects the whole record.
        if (!side || !bulge || *side < 0 || *side > 2) return std::nullopt;
        record.arcs.push_back({*side, *bulge});
    }
    return record;
}

void AttachLotRecord(host::IAcadObject& text, const LotRecord& record) { text.SetXData(LotRecordData(record)); }

host::XData CutRecordData(const CutRecord& r) {
    host::XData data;
    AddGroup(data, 1001, std::string(kCutRecordApp));
    AddOutline(data, r.outline);
    for (const OutlineArc& arc : r.arcs) {
        AddGroup(data, 1010, PointOf(arc.from));
        AddGroup(data, 1010, PointOf(arc.to));
        AddGroup(data, 1040, arc.bulge);
    }
    return data;
}

std::optional<CutRecord> CutRecordOf(const host::XData& data) {
    XDataGroups groups(data);
    if (!groups.Take<std::string>(1001)) return std::nullopt;
    std::optional<OutlineOrigin> outline = TakeOutline(groups);
    if (!outline) return std::nullopt;
    // A cut record needs its outline; it may have no arcs.
    CutRecord record{std::move(*outline), {}};
    while (!groups.AtEnd()) {
        const std::optional<TAcadPoint> from = TakePoint(groups);
        const std::optional<TAcadPoint> to = TakePoint(groups);
        const auto* bulge = groups.Take<double>(1040);
        if (!from || !to || !bulge) return std::nullopt;
        record.arcs.push_back({*from, *to, *bulge});
    }
    return record;
}

std::vector<SideArc> ArcsOnSides(const TAcadTriangle& t, const std::vector<OutlineArc>& arcs) {
    const TAcadPoint* corners[] = {&t.p1, &t.p2, &t.p3};
    std::vector<SideArc> onSides;
    for (const OutlineArc& arc : arcs) {
        for (int side = 0; side < 3; ++side) {
            const TAcadPoint& a = *corners[side];
            const TAcadPoint& b = *corners[(side + 1) % 3];
            // Both directions are tried: an arc from P3 to P2 with bulge 0.5 matches side 1
            // (P2–P3) reversed and is kept with bulge -0.5. Points count as the same within
            // kSameVertex, and an arc that matches several sides is kept once for each.
            if (SamePoint(a, arc.from, kSameVertex) && SamePoint(b, arc.to, kSameVertex))
                onSides.push_back({side, arc.bulge});
            else if (SamePoint(a, arc.to, kSameVertex) && SamePoint(b, arc.from, kSameVertex))
                onSides.push_back({side, -arc.bulge});
        }
    }
    return onSides;
}

std::string OutlineId(const std::vector<TAcadPoint>& outline) {
    // FNV-1a over the vertices' coordinates as the host hands them over (doubles).
    std::uint64_t hash = 14695981039346656037ull;
    for (const TAcadPoint& p : outline) {
        // Only x and y are hashed; z does not change the id.
        for (const Real v : {p.x, p.y}) {
            // Adding 0.0 turns -0.0 into 0.0, so both zeros give the same bits; the bytes go in
            // starting from the least significant one.
            const std::uint64_t bits = std::bit_cast<std::uint64_t>(static_cast<double>(v) + 0.0);
            for (int i = 0; i < 8; ++i) {
                hash ^= (bits >> (8 * i)) & 0xff;
                hash *= 1099511628211ull;
            }
        }
    }
    char text[17];
    // The hash is zero-padded to 16 digits, which together with the terminator fill text[17].
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace orvik
