// The drawing's named records: XRECORDs under the named-object dictionary, written and read back
// whatever the file's code page, beside other programs' records, which stay as they are; a file
// without an OBJECTS section (R12) keeps none.
#include <gtest/gtest.h>

#include "cad/dxf/DxfFile.h"
#include "cad/dxf/DxfLayout.h"
#include "cad/dxf/DxfNamedRecords.h"

namespace orvik::cad::dxf {
namespace {

// An R2000 file in code page 932 whose dictionary holds another program's XRECORD.
constexpr const char* kR2000 =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_932\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n  3\nOTHER_APP\n350\nD\n"
    "  0\nXRECORD\n  5\nD\n330\nC\n100\nAcDbXrecord\n280\n1\n  1\nkept\n  0\nENDSEC\n  0\nEOF\n";

constexpr const char* kR12 =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n  0\nENDSEC\n  0\nEOF\n";

const NamedRecords kRecords{
    {"ORVIK_LOT", {"Tiban", "123番4", "Tibankuiki", "港区芝公園 \\ 𠮷", "Empty", ""}},
    {"ORVIK_OTHER", {}},
};

TEST(NamedRecords, ComeBackFromEveryFormOfFile) {
    struct Case {
        const char* name;
        Drawing drawing;
    };
    Case cases[] = {{"new drawing", Drawing()}, {"R2000, code page 932", ReadDxf(kR2000, "a.dxf")}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(KeepsNamedRecords(c.drawing));
        c.drawing.namedRecords = kRecords;
        const Drawing back = ReadDxf(WriteDxf(c.drawing), "b.dxf");
        EXPECT_EQ(back.namedRecords, kRecords);
        // Saved again unchanged, they stay.
        EXPECT_EQ(ReadDxf(WriteDxf(back), "c.dxf").namedRecords, kRecords);
    }
}

TEST(NamedRecords, OtherProgramsRecordsStayAsTheyAre) {
    const Drawing read = ReadDxf(kR2000, "a.dxf");
    EXPECT_TRUE(read.namedRecords.empty());
    Drawing d = read;
    d.namedRecords = kRecords;
    const std::string text = WriteDxf(d);
    EXPECT_NE(text.find("  3\nOTHER_APP\n350\nD\n"), std::string::npos);
    EXPECT_NE(text.find("  0\nXRECORD\n  5\nD\n330\nC\n100\nAcDbXrecord\n280\n1\n  1\nkept\n"), std::string::npos);
    // Taken away again, the section is the one read.
    Drawing none = ReadDxf(text, "b.dxf");
    none.namedRecords.clear();
    const std::string objects = layout::Section("OBJECTS");
    EXPECT_EQ(ReadDxf(WriteDxf(none), "c.dxf").passthrough.at(objects), read.passthrough.at(objects));
}

TEST(NamedRecords, AnR12FileKeepsNone) {
    Drawing d = ReadDxf(kR12, "old.dxf");
    EXPECT_FALSE(KeepsNamedRecords(d));
    d.namedRecords = kRecords;
    const std::string text = WriteDxf(d);
    EXPECT_EQ(text.find("ORVIK_LOT"), std::string::npos);
    EXPECT_TRUE(ReadDxf(text, "b.dxf").namedRecords.empty());
}

}  // namespace
}  // namespace orvik::cad::dxf
