// The lot record on a number text: what is written reads back, and data of another shape reads
// as no record at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/LotRecord.h"

namespace orvik {
namespace {

// The three corners every record here is built on, shared so that only the outline and arcs differ
// between cases.
const TAcadTriangle kCorners{{0, 12000, 0}, {0, 0, 0}, {16000, 0, 0}};

// Compares with exact equality, because a written record must read back with every value
// unchanged. Outlines are compared only after both sides are known to have one or both to lack
// one, and arcs are matched in order, by side and bulge.
bool SameRecord(const LotRecord& a, const LotRecord& b) {
    auto same = [](const TAcadPoint& p, const TAcadPoint& q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
    if (!same(a.corners.p1, b.corners.p1) || !same(a.corners.p2, b.corners.p2) || !same(a.corners.p3, b.corners.p3))
        return false;
    if (a.outline.has_value() != b.outline.has_value() || a.arcs.size() != b.arcs.size()) return false;
    if (a.outline && (a.outline->id != b.outline->id || a.outline->vertexCount != b.outline->vertexCount ||
                      a.outline->chordArea != b.outline->chordArea || a.outline->arcArea != b.outline->arcArea))
        return false;
    for (std::size_t i = 0; i < a.arcs.size(); ++i)
        if (a.arcs[i].side != b.arcs[i].side || a.arcs[i].bulge != b.arcs[i].bulge) return false;
    return true;
}

TEST(LotRecord, WrittenRecordsReadBack) {
    const OutlineOrigin outline{"cf473d6196b942c5", 4, 192e6, 10699925.98};
    // Three shapes: corners only, an outline with no arcs, and an outline with two arcs given as
    // side index and bulge.
    const LotRecord records[] = {
        {kCorners, std::nullopt, {}},
        {kCorners, outline, {}},
        {kCorners, outline, {{2, 0.125}, {0, -0.5}}},
    };
    for (const LotRecord& r : records) {
        const host::XData data = LotRecordData(r);
        // Group code 1001 is the application-name group of extended data, and it must come first
        // and carry kLotRecordApp.
        EXPECT_EQ(data.types.front(), 1001);
        EXPECT_EQ(data.values.front(), host::XDataValue(std::string(kLotRecordApp)));
        const std::optional<LotRecord> back = LotRecordOf(data);
        ASSERT_TRUE(back);
        EXPECT_TRUE(SameRecord(*back, r)) << data.types.size() << " groups";
    }
}

TEST(LotRecord, OtherShapesAreNoRecord) {
    const host::XData good = LotRecordData({kCorners, OutlineOrigin{"id", 4, 1, 0}, {{1, 0.5}}});
    auto changed = [&](auto edit) {
        host::XData data = good;
        edit(data);
        return data;
    };
    // Each case edits one thing in the good data, whose groups run: 0 the application name, 1 to 3
    // the corners, 4 the outline id, then the vertex count and the chord area, 7 the arc area, and
    // 8 and 9 the arc's side and bulge.
    const std::pair<const char*, host::XData> cases[] = {
        {"nothing", host::XData{}},
        {"two corners", changed([](host::XData& d) { d.types.resize(3), d.values.resize(3); })},
        {"a corner of two values", changed([](host::XData& d) { d.values[2] = std::vector<double>{1, 2}; })},
        {"a real for a corner", changed([](host::XData& d) { d.values[3] = 1.0; })},
        {"the id not a text", changed([](host::XData& d) { d.types[4] = 1040, d.values[4] = 1.0; })},
        {"no arc area", changed([](host::XData& d) { d.types.resize(7), d.values.resize(7); })},
        {"an arc without its bulge", changed([](host::XData& d) { d.types.pop_back(), d.values.pop_back(); })},
        {"a side beyond the third", changed([](host::XData& d) { d.values[8] = std::int16_t{3}; })},
    };
    // The unedited data must read, so each refusal below comes from its own edit alone.
    ASSERT_TRUE(LotRecordOf(good));
    for (const auto& [name, data] : cases) EXPECT_FALSE(LotRecordOf(data)) << name;
}

TEST(LotRecord, OutlineIdFollowsTheVertices) {
    const std::vector<TAcadPoint> square{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    std::vector<TAcadPoint> moved = square;
    moved[2].x += 0.5;
    std::vector<TAcadPoint> negativeZero = square;
    // A negative zero must give the same id as zero, so the sign of a zero coordinate does not
    // reach the id.
    negativeZero[0].x = -0.0;
    // FNV-1a of the IEEE bytes (little-endian) of 0, 0, 10, 0, 10, 10, 0, 10, computed apart.
    EXPECT_EQ(OutlineId(square), "181f3156f8c4cfa5");
    EXPECT_EQ(OutlineId(negativeZero), "181f3156f8c4cfa5");
    // A half-unit shift of one vertex must change the id.
    EXPECT_NE(OutlineId(square), OutlineId(moved));
}

}  // namespace
}  // namespace orvik
