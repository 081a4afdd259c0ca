// SIMA coordinate files: hand-written fixtures read, written and read back; malformed records
// named by their line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "area/SimaFile.h"

namespace orvik {
namespace {

using ::testing::HasSubstr;

// Written by hand from the layout of the SIMA common format (CP932, comma-separated):
//   G00,01,<作業名>,   Z00,座標ﾃﾞｰﾀ,,   A00,   A01,<点番号>,<点名>,<X>,<Y>,<Z>,   A99,
//   Z00,区画ﾃﾞｰﾀ,   D00,<画地番号>,<画地名>,1,   B01,<点番号>,<点名>, (one per vertex)   D99,
//   Z99 (written by some)
// A 20 × 10 m lot (X north 100 … 110, Y east 200 … 220), corners K1 … K4 clockwise and K1 again
// (a closed 画地), one without height, and a boundary mark 境界杭 of no parcel. The kanji are
// CP932 bytes.
const std::string kLot =
    "G00,01,\x8C\xBB\x8F\xEA,\r\n"                  // 現場
    "Z00,\x8D\xC0\x95\x57\xC3\xDE\xB0\xC0,,\r\n"    // 座標ﾃﾞｰﾀ
    "A00,\r\n"
    "A01,1,K1,110.000,200.000,5.250,\r\n"
    "A01,2,K2,110.000,220.000,,\r\n"
    "A01,3,K3,100.000,220.000,5.100,\r\n"
    "A01,4,K4,100.000,200.000,5.000,\r\n"
    "A01,5,\x8B\xAB\x8A\x45\x8D\x59,105.500,225.125,0.000,\r\n"  // 境界杭
    "A99,\r\n"
    "Z00,\x8B\xE6\x89\xE6\xC3\xDE\xB0\xC0,\r\n"     // 区画ﾃﾞｰﾀ
    "D00,1,\x89\xE6\x92\x6E" "1,1,\r\n"             // 画地1
    "B01,1,K1,\r\n"
    "B01,2,K2,\r\n"
    "B01,3,K3,\r\n"
    "B01,4,K4,\r\n"
    "B01,1,K1,\r\n"
    "D99,\r\n"
    "Z99\r\n";

std::string WithLineFeeds(std::string text) {
    std::string out;
    for (char c : text) {
        if (c != '\r') out += c;
    }
    return out;
}

void ExpectTheLot(const SimaFile& f) {
    EXPECT_EQ(f.title, "現場");
    ASSERT_EQ(f.points.size(), 5u);
    EXPECT_EQ(f.points[0].number, "1");
    EXPECT_EQ(f.points[0].name, "K1");
    EXPECT_DOUBLE_EQ(f.points[0].x, 110);
    EXPECT_DOUBLE_EQ(f.points[0].y, 200);
    EXPECT_EQ(f.points[0].z, 5.25);
    EXPECT_FALSE(f.points[1].z);
    EXPECT_EQ(f.points[4].name, "境界杭");
    EXPECT_DOUBLE_EQ(f.points[4].y, 225.125);
    ASSERT_EQ(f.parcels.size(), 1u);
    EXPECT_EQ(f.parcels[0].number, "1");
    EXPECT_EQ(f.parcels[0].name, "画地1");
    EXPECT_EQ(f.parcels[0].vertices, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_TRUE(f.parcels[0].closed);
}

TEST(SimaFile, ReadsCrlfAndLfAlike) {
    SCOPED_TRACE("CRLF");
    ExpectTheLot(ReadSima(kLot));
    SCOPED_TRACE("LF");
    ExpectTheLot(ReadSima(WithLineFeeds(kLot)));
}

// The parcel section first, its vertices naming points given further down; a closing vertex
// that repeats the first is dropped; blank lines and records of other kinds are passed over.
TEST(SimaFile, ReadsRecordsOutOfOrder) {
    const std::string file =
        "Z00,\x8B\xE6\x89\xE6\xC3\xDE\xB0\xC0,\n"
        "D00,1,\x89\xE6\x92\x6E" "1,1,\n"
        "B01,1,K1,\n"
        "B01,2,K2,\n"
        "B01,3,K3,\n"
        "B01,4,K4,\n"
        "B01,1,K1,\n"
        "D99,\n"
        "\n"
        "C00,1,2,3,\n"
        "A00,\n"
        "A01,5,\x8B\xAB\x8A\x45\x8D\x59,105.500,225.125,0.000,\n"
        "A01,4,K4,100.000,200.000,5.000,\n"
        "A01,3,K3,100.000,220.000,5.100,\n"
        "A01,2,K2,110.000,220.000,,\n"
        "A01,1,K1,110.000,200.000,5.250,\n"
        "A99,\n"
        "G00,01,\x8C\xBB\x8F\xEA,\n";
    const SimaFile f = ReadSima(file);
    ASSERT_EQ(f.parcels.size(), 1u);
    std::vector<std::string> names;
    for (std::size_t v : f.parcels[0].vertices) names.push_back(f.points[v].name);
    EXPECT_EQ(names, (std::vector<std::string>{"K1", "K2", "K3", "K4"}));
    EXPECT_EQ(f.title, "現場");
}

// A file as they come from the field: fields padded with blanks, A99,END, a point given twice
// at the same place, a route section (F00 … F99 with B01 records of its own) and C records
// between the sections, an open 3-point boundary line, a 2-point one, a vertex named by its
// 点名 alone, and a DOS end-of-file byte after the last record.
TEST(SimaFile, ReadsTheVariantsOfFilesFromTheField) {
    const std::string file =
        "G00,,\x8C\xBB\x8F\xEA,\r\n"                                  // 1 現場, no version
        "A00,\r\n"                                                    // 2
        "A01, 1 ,K1 , 110.000 , 200.000 ,,\r\n"                       // 3
        "A01,2,K2,110.000,220.000,5.5,\r\n"                           // 4
        "A01,3,K3,100.000,220.000,,\r\n"                              // 5
        "A01,2,K2,110.000,220.000,5.50,\r\n"                          // 6 the same point again
        "A99,END\r\n"                                                 // 7
        "F00,1,\x93\xB9\x98\x48,\r\n"                                 // 8 道路 (a route)
        "B01,1,K1,\r\n"                                               // 9
        "B01,7,K7,\r\n"                                               // 10 no such point: not read
        "F99,\r\n"                                                    // 11
        "C00,1,2,\r\nC01,3,\r\n"                                      // 12, 13
        "D00,1,848-1,1,\r\n"                                          // 14 open: 3 points
        "B01,1,K1,\r\nB01,,K2,\r\nB01,3,K3,\r\n"                      // 15 … 17
        "D99,\r\n"                                                    // 18
        "D00,2,,1,\r\nB01,3,K3,\r\nB01,1,K1,\r\nD99,\r\n"             // 19 … 22 open: 2 points
        "\x1A";
    const SimaFile f = ReadSima(file);
    EXPECT_EQ(f.title, "現場");
    ASSERT_EQ(f.points.size(), 3u);
    EXPECT_EQ(f.points[0].number, "1");
    EXPECT_EQ(f.points[0].name, "K1");
    EXPECT_EQ(f.points[1].z, 5.5);
    ASSERT_EQ(f.parcels.size(), 2u);
    EXPECT_EQ(f.parcels[0].name, "848-1");
    EXPECT_EQ(f.parcels[0].vertices, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_FALSE(f.parcels[0].closed);
    EXPECT_EQ(f.parcels[1].vertices, (std::vector<std::size_t>{2, 0}));
    EXPECT_FALSE(f.parcels[1].closed);
    EXPECT_EQ(f.notes, (std::vector<std::string>{
                           "lines 8-11: F00 … F99 (路線) not used here, passed over",
                           "lines 12-13: C00 … C01 not used here, passed over",
                           "line 14: 画地 1 848-1 is open (its last point is not its first): drawn as a line, not an area",
                           "line 19: 画地 2 is open (its last point is not its first): drawn as a line, not an area",
                       }));
}

// Written and read again: closed parcels closed, open ones open, with their numbers, names and
// heights.
TEST(SimaFile, OpenAndClosedParcelsSurviveTheRoundTrip) {
    SimaFile f;
    f.title = "t";
    f.points = {{"7", "A", 0, 0, 1.5}, {"9", "B", 0, 10, std::nullopt}, {"12", "C", 10, 10, 2.0}};
    f.parcels = {{"3", "848-1", {0, 1, 2}, true}, {"4", "line", {2, 0}, false}};
    const SimaFile back = ReadSima(WriteSima(f));
    ASSERT_EQ(back.parcels.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.parcels[i].number, f.parcels[i].number);
        EXPECT_EQ(back.parcels[i].name, f.parcels[i].name);
        EXPECT_EQ(back.parcels[i].vertices, f.parcels[i].vertices);
        EXPECT_EQ(back.parcels[i].closed, f.parcels[i].closed);
    }
    ASSERT_EQ(back.points.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.points[i].number, f.points[i].number);
        EXPECT_EQ(back.points[i].z, f.points[i].z);
    }
}

TEST(SimaFile, MalformedRecordsAreNamedByTheirLine) {
    const std::string points = "A00,\nA01,1,K1,0,0,\nA01,2,K2,0,10,\nA01,3,K3,10,10,\nA99,\n";
    struct Case {
        std::string file;
        const char* message;
    };
    const Case cases[] = {
        {points + "D00,1,P,1,\nB01,1,K1,\nB01,2,K2,\nB01,9,K9,\nD99,\n", "line 9: B01 names point 9, which no A01 gives"},
        {points + "D00,1,P,1,\nB01,1,K1,\nB01,2,K2,\nB01,1,K1,\nD99,\n", "line 6: D00 is closed with 2 vertices"},
        {points + "D00,1,P,1,\nB01,1,K1,\nD99,\n", "line 6: D00 has 1 vertices; a line needs two"},
        {points + "D00,1,P,1,\nB01,,K9,\nB01,2,K2,\nD99,\n", "line 7: B01 names point K9 by its name alone, which 0 A01 give"},
        {points + "A01,4,K1,5,5,\nD00,1,P,1,\nB01,,K1,\nB01,2,K2,\nD99,\n", "line 8: B01 names point K1 by its name alone, which 2"},
        {points + "D00,1,P,1,\nB01,,,\nB01,2,K2,\nD99,\n", "line 7: B01 has no point number and no point name"},
        {points + "D00,1,P,1,\nB01,1,K1,\nB01,2,K2,\nB01,3,K3,\n", "line 6: D00 is not closed by a D99"},
        {points + "D00,1,P,1,\nB01,1,K1,\nD00,2,Q,1,\n", "line 8: D00 before the D99 of the parcel of line 6"},
        {points + "B01,1,K1,\n", "line 6: B01 outside a parcel"},
        {points + "D99,\n", "line 6: D99 closes no parcel"},
        {"A00,\nA01,1,K1,0,\n", "line 2: A01 has no Y"},
        {"A00,\nA01,1,K1,0,1O.5,\n", "line 2: A01 has a Y that is not a number: \"1O.5\""},
        {"A00,\nA01,1,K1,0,1,z,\n", "line 2: A01 has a Z that is not a number"},
        {"A00,\nA01,,K1,0,1,\n", "line 2: A01 has no point number"},
        {"A00,\r\nA01,1,K1,0,1,\r\nA01,1,K9,5,5,\r\n", "line 3: A01 gives point 1 other coordinates than line 2"},
        {"A00,\r\nA01,1,K1,0,1,2,\r\nA01,1,K1,0,1,\r\n", "line 3: A01 gives point 1 other coordinates than line 2"},
        {points + "D00,1,P,1,\nB01,1,K1,\nA01,4,K4,0,0,\n", "line 8: A01 inside the parcel of line 6"},
        {"G00,01,x,\nhello\n", "line 2: not a SIMA record: \"hello\""},
        // Control characters are shown, not left invisible (a 0x1A ends the file before them).
        {"G00,01,x,\nD99\x04,\n\x1A\x01", "line 2: not a SIMA record: \"D99\\x04,\""},
        {"A00,\nA01,1,K1,0,1\t2,\n", "has a Y that is not a number: \"1\\x092\""},
        {"A00,\nA01,1,\x82,0,1,\n", "line 2: not CP932"},  // a lead byte with no trail
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            ReadSima(c.file);
            ADD_FAILURE() << "read without an error";
        } catch (const SimaError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

TEST(SimaFile, WritesTheLayoutInCp932) {
    SimaFile f;
    f.title = "現場";
    f.points = {{"1", "K1", 110, 200, 5.25}, {"2", "境界杭", -35000.1234, 12.5, std::nullopt}, {"3", "K3", 0, 0, std::nullopt}};
    f.parcels = {{"1", "画地1", {0, 1, 2}, true}, {"2", "境界", {1, 2}, false}};
    EXPECT_EQ(WriteSima(f),
              "G00,01,\x8C\xBB\x8F\xEA,\r\n"
              "Z00,\x8D\xC0\x95\x57\xC3\xDE\xB0\xC0,,\r\n"
              "A00,\r\n"
              "A01,1,K1,110.000,200.000,5.250,\r\n"
              "A01,2,\x8B\xAB\x8A\x45\x8D\x59,-35000.1234,12.500,,\r\n"
              "A01,3,K3,0.000,0.000,,\r\n"
              "A99,\r\n"
              "Z00,\x8B\xE6\x89\xE6\xC3\xDE\xB0\xC0,\r\n"
              "D00,1,\x89\xE6\x92\x6E" "1,1,\r\n"
              "B01,1,K1,\r\n"
              "B01,2,\x8B\xAB\x8A\x45\x8D\x59,\r\n"
              "B01,3,K3,\r\n"
              "B01,1,K1,\r\n"
              "D99,\r\n"
              "D00,2,\x8B\xAB\x8A\x45,1,\r\n"  // 境界
              "B01,2,\x8B\xAB\x8A\x45\x8D\x59,\r\n"
              "B01,3,K3,\r\n"
              "D99,\r\n");
}

TEST(SimaFile, RoundTripKeepsPointsAndParcels) {
    const SimaFile first = ReadSima(WithLineFeeds(kLot));
    const SimaFile second = ReadSima(WriteSima(first));
    ExpectTheLot(second);
    EXPECT_EQ(WriteSima(second), WriteSima(first));
}

TEST(SimaFile, NamesTheFileCannotHoldAreRefused) {
    const struct {
        const char* name;
        const char* message;
    } cases[] = {{"K\xF0\x9F\x98\x80", "no CP932"}, {"K1,K2", "comma or a line break"}, {"K1\n", "comma or a line break"}};
    for (const auto& c : cases) {
        SimaFile f;
        f.points = {{"1", c.name, 0, 0, std::nullopt}};
        try {
            WriteSima(f);
            ADD_FAILURE() << c.name;
        } catch (const SimaError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

}  // namespace
}  // namespace orvik
