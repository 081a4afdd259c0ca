// The survey record on a text: what is written reads back (heights or none, empty numbers), and
// data of another shape reads as no record at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/SurveyRecord.h"

namespace orvik {
namespace {

bool SameRecord(const SurveyRecord& a, const SurveyRecord& b) {
    if (a.kind != b.kind || a.parcelNumber != b.parcelNumber || a.parcelName != b.parcelName ||
        a.corners.size() != b.corners.size())
        return false;
    for (std::size_t i = 0; i < a.corners.size(); ++i) {
        const SurveyCorner& p = a.corners[i];
        const SurveyCorner& q = b.corners[i];
        if (p.number != q.number || p.name != q.name || p.x != q.x || p.y != q.y || p.height != q.height) return false;
    }
    return true;
}

TEST(SurveyRecord, WrittenRecordsReadBack) {
    const SurveyRecord records[] = {
        {SurveyKind::Point, "", "", {{"7", "境界杭", -35000.125, 12000.5, 5.25}}},
        {SurveyKind::OpenLine, "2", "", {{"1", "A", 0, 0, std::nullopt}, {"2", "B", 1, 1, 0.0}}},
        {SurveyKind::Table, "1", "848-1", {{"", "K1", 10, 0, std::nullopt}, {"3", "P3", 0, 10, -1.5}}},
        {SurveyKind::ClosedParcel, "", "", {}},
    };
    for (const SurveyRecord& r : records) {
        const std::optional<SurveyRecord> back = SurveyRecordOf(SurveyRecordData(r));
        ASSERT_TRUE(back);
        EXPECT_TRUE(SameRecord(*back, r));
    }
}

// Each damage of a valid record's groups makes it no record.
TEST(SurveyRecord, DataOfAnotherShapeIsNoRecord) {
    const host::XData valid = SurveyRecordData({SurveyKind::Table, "1", "P", {{"1", "K1", 1, 2, 3.0}}});
    auto without = [&](std::size_t at) {
        host::XData d = valid;
        d.types.erase(d.types.begin() + static_cast<std::ptrdiff_t>(at));
        d.values.erase(d.values.begin() + static_cast<std::ptrdiff_t>(at));
        return d;
    };
    auto retyped = [&](std::size_t at, host::XDataValue value) {
        host::XData d = valid;
        d.values[at] = std::move(value);
        return d;
    };
    const host::XData damaged[] = {
        host::XData{},
        without(1),                             // no kind
        retyped(1, std::int16_t{9}),            // an unknown kind
        without(4),                             // no opening brace
        without(valid.types.size() - 1),        // no closing brace
        retyped(7, std::string("1")),           // X as text
        retyped(9, std::int16_t{0}),            // no height, yet a height follows
    };
    for (const host::XData& d : damaged) EXPECT_FALSE(SurveyRecordOf(d));
}

}  // namespace
}  // namespace orvik
