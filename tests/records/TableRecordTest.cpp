// The table record: every cell typed, written as extended data and read back as it was; data
// of another shape is no record.
#include <gtest/gtest.h>

#include "records/TableRecord.h"

namespace orvik {
namespace {

const std::string kNone;

TableRecord Example() {
    return {TableKind::Coordinate,
            {{std::string("点名"), std::string("X"), std::string("倍面積")},
             {std::string("K1"), TableNumber{-12.345, 3}, TableNumber{0.0001, 4}},
             {std::string("弓形"), std::string("弦3.000"), TableNumber{-2.5, 4}},
             {kNone, std::string("倍面積"), TableNumber{200.1197, 4}},
             {kNone, std::string("地積"), TableNumber{100, 0}},
             {kNone, std::string("地積"), TableNumber{100.05, 2}}},
            2,
            "※注"};
}

TEST(TableRecord, ReadsBackWhatWasWritten) {
    const TableRecord table = Example();
    const host::XData data = TableRecordData(table);
    EXPECT_EQ(std::get<std::string>(data.values.front()), kTableRecordApp);
    EXPECT_EQ(TableRecordOf(data), table);
    // The last total of a label, as the table shows it.
    ASSERT_TRUE(TotalOf(table, "地積"));
    EXPECT_EQ(NumberText(*TotalOf(table, "地積")), "100.05");
    EXPECT_EQ(NumberText(*TotalOf(table, "倍面積")), "200.1197");
    EXPECT_FALSE(TotalOf(table, "弦3.000"));  // a body row is no total
    EXPECT_FALSE(TotalOf(table, "面積"));
    EXPECT_EQ(NumberText({-0.00001, 2}), "0.00");  // no sign on nothing
}

TEST(TableRecord, DataOfAnotherShapeIsNoRecord) {
    const host::XData good = TableRecordData(Example());
    struct Case {
        const char* name;
        std::size_t group;  // the group changed
        host::XDataValue value;
    };
    const Case cases[] = {
        {"unknown kind", 1, std::int16_t{7}},
        {"no columns", 2, std::int16_t{0}},
        {"negative body rows", 3, std::int32_t{-1}},
        {"decimals beyond 15", 10, std::int16_t{16}},
        {"a text where a number's decimals stand", 10, std::string("4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::XData bad = good;
        bad.values.at(c.group) = c.value;
        EXPECT_FALSE(TableRecordOf(bad));
    }
    host::XData cut = good;  // a row cut short
    cut.types.pop_back();
    cut.values.pop_back();
    EXPECT_FALSE(TableRecordOf(cut));
    host::XData bodyBeyondRows = TableRecordData({TableKind::Area, {{std::string("No.")}}, 5, ""});
    EXPECT_FALSE(TableRecordOf(bodyBeyondRows));
    EXPECT_FALSE(TableRecordOf(host::XData{}));
}

}  // namespace
}  // namespace orvik
