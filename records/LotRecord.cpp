#include "records/LotRecord.h"

#include <bit>
#include <cstdint>
#include <cstdio>

#include "records/XDataGroups.h"

namespace orvik {

namespace {

std::vector<double> PointOf(const TAcadPoint& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
}

std::optional<TAcadPoint> TakePoint(XDataGroups& groups) {
    const auto* v = groups.Take<std::vector<double>>(1010);
    if (!v || v->size() != 3) return std::nullopt;
    return TAcadPoint{(*v)[0], (*v)[1], (*v)[2]};
}

}  // namespace

host::XData LotRecordData(const LotRecord& r) {
    host::XData data;
    auto add = [&](std::int16_t code, host::XDataValue value) { AddGroup(data, code, std::move(value)); };
    add(1001, std::string(kLotRecordApp));
    for (const TAcadPoint* p : {&r.corners.p1, &r.corners.p2, &r.corners.p3}) add(1010, PointOf(*p));
    if (!r.outline) return data;
    add(1000, r.outline->id);
    add(1071, std::int32_t{r.outline->vertexCount});
    add(1040, r.outline->chordArea);
    add(1040, r.outline->arcArea);
    for (const SideArc& arc : r.arcs) {
        add(1070, static_cast<std::int16_t>(arc.side));
        add(1040, arc.bulge);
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
    if (groups.AtEnd()) return record;
    const auto* id = groups.Take<std::string>(1000);
    const auto* count = groups.Take<std::int32_t>(1071);
    const auto* chordArea = groups.Take<double>(1040);
    const auto* arcArea = groups.Take<double>(1040);
    if (!id || !count || !chordArea || !arcArea) return std::nullopt;
    record.outline = OutlineOrigin{*id, *count, *chordArea, *arcArea};
    while (!groups.AtEnd()) {
        const auto* side = groups.Take<std::int16_t>(1070);
        const auto* bulge = groups.Take<double>(1040);
        if (!side || !bulge || *side < 0 || *side > 2) return std::nullopt;
        record.arcs.push_back({*side, *bulge});
    }
    return record;
}

void AttachLotRecord(host::IAcadObject& text, const LotRecord& record) { text.SetXData(LotRecordData(record)); }

std::string OutlineId(const std::vector<TAcadPoint>& outline) {
    // FNV-1a over the vertices' coordinates as the host hands them over (doubles).
    std::uint64_t hash = 14695981039346656037ull;
    for (const TAcadPoint& p : outline) {
        for (const Real v : {p.x, p.y}) {
            const std::uint64_t bits = std::bit_cast<std::uint64_t>(static_cast<double>(v) + 0.0);
            for (int i = 0; i < 8; ++i) {
                hash ^= (bits >> (8 * i)) & 0xff;
                hash *= 1099511628211ull;
            }
        }
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace orvik
