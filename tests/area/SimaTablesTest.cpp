// SIMA保存 from the drawing's survey records: one number per physical point across tables,
// original numbers, names and heights kept, 画地名 and open lines written; and on the engine,
// SIMA読込 then 座標求積 giving tables that carry their corners. Files are checked with a reader
// of this test's own (the system's CP932 table, field by field), not the program's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <iconv.h>
#endif

#include <algorithm>
#include <string>
#include <vector>

#include "area/CoordinateTableCommand.h"
#include "area/SimaImport.h"
#include "area/SimaTables.h"
#include "tests/support/EngineFixture.h"
#ifdef _WIN32
#include <windows.h>  // last: its near and far macros would break the headers above
#endif

namespace orvik {
namespace {

using testing::EngineFixture;
using Fields = std::vector<std::string>;

#ifdef _WIN32
// CP932 bytes as UTF-8 through Windows' code page 932.
std::string FromCp932(const std::string& bytes) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int wide = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    EXPECT_GT(wide, 0) << "not CP932";
    if (wide <= 0) return {};
    std::wstring units(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), size, units.data(), wide);
    const int length = WideCharToMultiByte(CP_UTF8, 0, units.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, units.data(), wide, out.data(), length, nullptr, nullptr);
    return out;
}
#else
// CP932 bytes as UTF-8 through iconv.
std::string FromCp932(const std::string& bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    std::string in = bytes, out(bytes.size() * 3 + 1, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    EXPECT_NE(done, static_cast<std::size_t>(-1)) << "not CP932";
    out.resize(out.size() - outLeft);
    return out;
}
#endif

// A SIMA file's records: one per CRLF-ended line, split at every comma (the trailing comma
// leaves an empty last field, dropped here).
std::vector<Fields> Records(const std::string& bytes) {
    std::vector<Fields> records;
    const std::string text = FromCp932(bytes);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a line without CRLF";
        if (end == std::string::npos) break;
        Fields fields;
        std::size_t from = start;
        while (from <= end) {
            const std::size_t comma = std::min(text.find(',', from), end);
            fields.push_back(text.substr(from, comma - from));
            from = comma + 1;
        }
        if (fields.size() > 1 && fields.back().empty()) fields.pop_back();
        records.push_back(fields);
        start = end + 2;
    }
    return records;
}

std::vector<Fields> OfCode(const std::vector<Fields>& records, const std::string& code) {
    std::vector<Fields> out;
    for (const Fields& r : records) {
        if (r.front() == code) out.push_back(r);
    }
    return out;
}

SurveyCorner K(const std::string& name, double x, double y) { return {"", name, x, y, std::nullopt}; }

// Two 10 × 10 m tables side by side, of no SIMA file: the shared side's corners (one of them
// 0.4 mm off in the second table) are one point each; K1 … K4 of the second table are new points.
TEST(SimaTables, SharedCornersOnceAcrossTables) {
    const std::vector<SurveyRecord> records = {
        {SurveyKind::Table, "", "", {K("K1", 10, 0), K("K2", 10, 10), K("K3", 0, 10), K("K4", 0, 0)}},
        {SurveyKind::Table, "", "", {K("K1", 10, 10.0004), K("K2", 10, 20), K("K3", 0, 20), K("K4", 0, 10)}},
    };
    const std::vector<Fields> file = Records(WriteSima(SimaOfSurveyRecords(records, "Orvik")));
    EXPECT_EQ(OfCode(file, "A01"), (std::vector<Fields>{{"A01", "1", "K1", "10.000", "0.000", ""},
                                                       {"A01", "2", "K2", "10.000", "10.000", ""},
                                                       {"A01", "3", "K3", "0.000", "10.000", ""},
                                                       {"A01", "4", "K4", "0.000", "0.000", ""},
                                                       {"A01", "5", "K2", "10.000", "20.000", ""},
                                                       {"A01", "6", "K3", "0.000", "20.000", ""}}));
    EXPECT_EQ(OfCode(file, "D00"), (std::vector<Fields>{{"D00", "1", "座標求積表1", "1"}, {"D00", "2", "座標求積表2", "1"}}));
    std::vector<std::string> vertices;
    for (const Fields& b : OfCode(file, "B01")) vertices.push_back(b[1]);
    EXPECT_EQ(vertices, (std::vector<std::string>{"1", "2", "3", "4", "1", "2", "5", "6", "3", "2"}));
}

// Corners from a SIMA file keep its numbers, names and heights, also where a table of no file
// meets them; a number two different points had goes to the first, the second counts on from
// the highest; 画地名 and 画地番号 are kept; an open line is written open; points and closed
// parcels of no table are not written.
TEST(SimaTables, OriginalIdentityKept) {
    const SurveyCorner p10{"10", "境界杭", 10, 0, 5.25};
    const SurveyCorner p11{"11", "P11", 10, 10, std::nullopt};
    const SurveyCorner other10{"10", "X", 50, 50, 1.0};
    const std::vector<SurveyRecord> records = {
        {SurveyKind::Point, "", "", {p10}},
        {SurveyKind::ClosedParcel, "8", "848-1", {p10, p11, K("K3", 0, 10)}},
        {SurveyKind::Table, "8", "848-1", {p10, p11, K("K3", 0, 10), K("K4", 0, 0)}},
        {SurveyKind::Table, "", "", {K("K1", 10, 0), other10, K("K3", 0, 0)}},
        {SurveyKind::OpenLine, "9", "", {p11, other10}},
    };
    const std::vector<Fields> file = Records(WriteSima(SimaOfSurveyRecords(records, "Orvik")));
    EXPECT_EQ(OfCode(file, "A01"), (std::vector<Fields>{{"A01", "10", "境界杭", "10.000", "0.000", "5.250"},
                                                       {"A01", "11", "P11", "10.000", "10.000", ""},
                                                       {"A01", "12", "K3", "0.000", "10.000", ""},
                                                       {"A01", "13", "K4", "0.000", "0.000", ""},
                                                       {"A01", "14", "X", "50.000", "50.000", "1.000"}}));
    EXPECT_EQ(OfCode(file, "D00"),
              (std::vector<Fields>{{"D00", "8", "848-1", "1"}, {"D00", "10", "座標求積表2", "1"}, {"D00", "9", "", "1"}}));
    std::vector<std::string> vertices;
    for (const Fields& b : OfCode(file, "B01")) vertices.push_back(b[1] + " " + b[2]);
    EXPECT_EQ(vertices, (std::vector<std::string>{"10 境界杭", "11 P11", "12 K3", "13 K4", "10 境界杭",  // closed
                                                  "10 境界杭", "14 X", "13 K4", "10 境界杭",             // closed
                                                  "11 P11", "14 X"}));                                 // open
}

// Two 10 × 10 m parcels of a SIMA file sharing a side, and a boundary line: drawn with their
// 画地名 and point records, then 座標求積 on the first.
SimaFile TwoParcelsAndALine() {
    SimaFile f;
    f.points = {{"21", "N1", 10, 0, 3.5},          {"22", "N2", 10, 10, std::nullopt}, {"23", "N3", 0, 10, std::nullopt},
                {"24", "N4", 0, 0, std::nullopt},  {"25", "N5", 10, 20, std::nullopt}, {"26", "N6", 0, 20, std::nullopt}};
    f.parcels = {{"1", "848-1", {0, 1, 2, 3}, true}, {"2", "848-2", {1, 4, 5, 2}, true}, {"3", "境界", {3, 0}, false}};
    return f;
}

TEST(SimaTables, ImportedParcelTabulatedKeepsItsIdentity) {
    EngineFixture h;
    SimaImportClick(h.ctx, TwoParcelsAndALine());
    ASSERT_TRUE(h.messages.shown.empty());
    // The boundary line N4–N1 shares the first parcel's side: 4 + 3 sides, no closing side of it.
    EXPECT_EQ(h.Live("LINE", "H_HEN").size(), 7u);
    h.user->Point(5000, 5000).Point(30000, 30000);
    CoordinateTableClick(h.ctx);
    ASSERT_TRUE(h.messages.shown.empty()) << h.messages.shown.front().text;
    const auto texts = h.Texts();
    auto count = [&](const std::string& text) {
        return std::count_if(texts.begin(), texts.end(), [&](const cad::TextGeom* t) { return t->text == text; });
    };
    // The table's title and its own point names are the file's: N1 on the drawing and in the table.
    EXPECT_EQ(count("848-1"), 2);
    EXPECT_EQ(count("N1"), 2);
    EXPECT_EQ(count("K1"), 0);

    const std::vector<Fields> file = Records(WriteSima(SimaOfDrawing(*h.doc, "Orvik")));
    EXPECT_EQ(OfCode(file, "D00"), (std::vector<Fields>{{"D00", "3", "境界", "1"}, {"D00", "1", "848-1", "1"}}));
    EXPECT_THAT(OfCode(file, "A01"), ::testing::Contains(Fields{"A01", "21", "N1", "10.000", "0.000", "3.500"}));
    std::vector<std::string> vertices;
    for (const Fields& b : OfCode(file, "B01")) vertices.push_back(b[1]);
    EXPECT_EQ(vertices, (std::vector<std::string>{"24", "21", "21", "22", "23", "24", "21"}));
}

}  // namespace
}  // namespace orvik
