// What the writer changes and what it keeps: handles, owners, subclass markers, the APPID
// entry, header variables, extents, changed entities, atomic replacement of the file.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "cad/dxf/DxfFile.h"
#include "cad/dxf/DxfTags.h"
#include "tests/cad/dxf/Oracle.h"

namespace orvik::cad::dxf {
namespace {

// An R2000 drawing with one red line carrying another application's data.
const std::string kR2000 =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$HANDSEED\n  5\n40\n"
    "  9\n$EXTMIN\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  9\n$EXTMAX\n 10\n1.0\n 20\n1.0\n 30\n0.0\n"
    "  9\n$ANGBASE\n 50\n0.0\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n"
    "  0\nTABLE\n  2\nAPPID\n  5\n9\n330\n0\n100\nAcDbSymbolTable\n 70\n2\n"
    "  0\nAPPID\n  5\n12\n330\n9\n100\nAcDbSymbolTableRecord\n100\nAcDbRegAppTableRecord\n  2\nACAD\n 70\n0\n"
    "  0\nAPPID\n  5\n13\n330\n9\n100\nAcDbSymbolTableRecord\n100\nAcDbRegAppTableRecord\n  2\nOTHER\n 70\n0\n"
    "  0\nENDTAB\n"
    "  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n1\n330\n0\n100\nAcDbSymbolTable\n 70\n1\n"
    "  0\nBLOCK_RECORD\n  5\n1F\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n  2\n*Model_Space\n"
    "  0\nENDTAB\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nBLOCKS\n"
    "  0\nBLOCK\n  5\n20\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin\n  2\n*Model_Space\n 70\n0\n"
    " 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\n*Model_Space\n  1\n\n"
    "  0\nENDBLK\n  5\n21\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockEnd\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  5\n30\n330\n1F\n100\nAcDbEntity\n  8\n0\n 62\n1\n100\nAcDbLine\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
    " 11\n10.0\n 21\n20.0\n 31\n0.0\n1001\nOTHER\n1000\nkept\n"
    "  0\nENDSEC\n  0\nEOF\n";

// Splits written text into groups, using a fixed name for any error messages.
Tags Groups(const std::string& text)
{
    return SplitTags(text, "written.dxf").tags;
}

// The groups of the record `type` whose handle is `handle` (after its 0 group).
Tags Record(const Tags& all, const std::string& type, const std::string& handle)
{
    // Matches only when the handle group directly follows the 0 group; the result starts with that
    // handle group, so index 1 is the next group, such as the owner.
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
        if (all[i].code == 0 && all[i].value == type && all[i + 1].code == 5 && all[i + 1].value == handle) {
            std::size_t j = i + 1;
            while (j < all.size() && all[j].code != 0) ++j;
            return Tags(all.begin() + static_cast<std::ptrdiff_t>(i) + 1, all.begin() + static_cast<std::ptrdiff_t>(j));
        }
    return {};
}

// valueIndex picks the nth group after the variable's name, e.g. EXTMAX with 1 gives its 20 (Y)
// group; "<absent>" means the variable was not found.
std::string HeaderText(const Tags& all, const std::string& name, std::size_t valueIndex = 0)
{
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].code == 9 && all[i].value == "$" + name) return all[i + 1 + valueIndex].value;
    return "<absent>";
}

TEST(Writer, NewEntityGetsFreshHandleOwnerSubclassesAndItsApplicationRegistered)
{
    Drawing d = ReadDxf(kR2000, "in.dxf");
    Entity& text = AddText(d, "12", {50, 60, 0}, 2.5);
    text.xdata.push_back(XDataApp{"LT_ORVIK", {XDataItem{1010, std::vector<double>{1.5, 2.5, 3.5}}}});
    const Tags out = Groups(WriteDxf(d));

    // The drawing's $HANDSEED is 40 hex, so a new handle must be at least 0x40.
    ASSERT_GE(std::stoul(text.handle, nullptr, 16), 0x40u) << "new handles start at the seed";
    const Tags rec = Record(out, "TEXT", text.handle);
    ASSERT_FALSE(rec.empty());
    // The owner is 1F, the *Model_Space block record, and AcDbEntity comes right after it.
    EXPECT_EQ(rec[1], (Tag{330, "1F"}));
    EXPECT_EQ(rec[2], (Tag{100, "AcDbEntity"}));
    EXPECT_NE(std::find(rec.begin(), rec.end(), Tag{100, "AcDbText"}), rec.end());
    // A 1010 point is written as three groups, 1010/1020/1030, one per coordinate.
    const Tags xdata{{1001, "LT_ORVIK"}, {1010, "1.5"}, {1020, "2.5"}, {1030, "3.5"}};
    EXPECT_TRUE(std::search(rec.begin(), rec.end(), xdata.begin(), xdata.end()) != rec.end());

    // The seed must move past the handle just used, so the next new entity cannot reuse it.
    EXPECT_GT(std::stoul(HeaderText(out, "HANDSEED"), nullptr, 16), std::stoul(text.handle, nullptr, 16));
    // One APPID entry for LT_ORVIK, the table count raised to 3.
    EXPECT_EQ(std::count(out.begin(), out.end(), Tag{2, "LT_ORVIK"}), 1);
    // The first 2 APPID group is the table's own name, so the next 70 group is the entry count: 2
    // read plus LT_ORVIK makes 3.
    const auto table = std::find(out.begin(), out.end(), Tag{2, "APPID"});
    EXPECT_EQ(*std::find_if(table, out.end(), [](const Tag& t) { return t.code == 70; }), (Tag{70, "3"}));
    // Extents follow the entities.
    EXPECT_EQ(HeaderText(out, "EXTMAX", 0), "50.0");
    EXPECT_EQ(HeaderText(out, "EXTMAX", 1), "60.0");

    // Writing again registers nothing twice.
    Drawing again = ReadDxf(WriteDxf(d), "again.dxf");
    const Tags twice = Groups(WriteDxf(again));
    EXPECT_EQ(std::count(twice.begin(), twice.end(), Tag{2, "LT_ORVIK"}), 1);
}

TEST(Writer, ChangedEntityKeepsWhatTheModelDoesNotType)
{
    Drawing d = ReadDxf(kR2000, "in.dxf");
    Entity& line = d.entities.at(0);
    std::get<LineGeom>(line.geometry).end = {7, 8, 0};
    line.xdata.push_back(XDataApp{"LT_ORVIK", {XDataItem{1010, std::vector<double>{1, 2, 3}}}});
    // modified makes the writer rebuild the record from the model instead of copying it as read.
    line.modified = true;
    d.header["ANGBASE"] = 90.0;
    const Tags out = Groups(WriteDxf(d));
    const Tags rec = Record(out, "LINE", "30");
    // The other application's xdata stays first, and the new LT_ORVIK data follows it.
    const Tags expected{{5, "30"},     {330, "1F"},       {100, "AcDbEntity"}, {8, "0"},        {62, "1"},
                        {100, "AcDbLine"}, {10, "0.0"},   {20, "0.0"},         {30, "0.0"},     {11, "7.0"},
                        {21, "8.0"},   {31, "0.0"},       {1001, "OTHER"},     {1000, "kept"},  {1001, "LT_ORVIK"},
                        {1010, "1.0"}, {1020, "2.0"},     {1030, "3.0"}};
    EXPECT_EQ(rec, expected);
    EXPECT_EQ(HeaderText(out, "ANGBASE"), "90.0");
}

TEST(Writer, ChangedUntypedRecordKeepsItsFlags)
{
    // A polygon mesh is a POLYLINE the model keeps as groups; a change of layer changes only 8.
    const std::string vertex = "  0\nVERTEX\n  8\n0\n100\nAcDbVertex\n100\nAcDbPolygonMeshVertex\n"
                               " 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n64\n";
    const std::string mesh = "  0\nPOLYLINE\n  5\n31\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbPolygonMesh\n"
                             " 66\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n16\n 71\n2\n 72\n2\n" +
                             vertex + vertex + vertex + vertex + "  0\nSEQEND\n  8\n0\n";
    std::string text = kR2000;
    // rfind finds the ENTITIES section's ENDSEC, the last one in the text, so the mesh lands after
    // the line.
    text.insert(text.rfind("  0\nENDSEC\n"), mesh);
    Drawing d = ReadDxf(text, "in.dxf");
    Entity& polyline = d.entities.at(1);
    // monostate means the model holds no typed geometry for this record, only its groups.
    ASSERT_TRUE(std::holds_alternative<std::monostate>(polyline.geometry));
    polyline.layer = "MESH";
    polyline.modified = true;
    const Tags rec = Record(Groups(WriteDxf(d)), "POLYLINE", "31");
    // Only the layer value changes; the 70 flag value 16 and the 71/72 counts stay as read.
    const Tags head{{8, "MESH"}, {100, "AcDbPolygonMesh"}, {66, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"},
                    {70, "16"}, {71, "2"}, {72, "2"}};
    EXPECT_TRUE(std::search(rec.begin(), rec.end(), head.begin(), head.end()) != rec.end());
}

TEST(Writer, UntouchedDrawingIsWrittenAsRead)
{
    const Drawing d = ReadDxf(kR2000, "in.dxf");
    const Tags in = Groups(kR2000);
    const Tags out = Groups(WriteDxf(d));
    ASSERT_EQ(in.size(), out.size());
    // Tracks the header variable being read; a 0 group ends it, so only EXTMAX's value groups are
    // exempt from comparison.
    std::string variable;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i].code == 9) variable = in[i].value;
        if (in[i].code == 0) variable.clear();
        if (variable == "$EXTMAX" && in[i].code != 9) continue;
        if (!(in[i] == out[i])) ADD_FAILURE() << "group " << i << ": " << in[i].code << " " << in[i].value << " → " << out[i].value;
    }
    // Only the extents moved (the line spans 0,0 – 10,20).
    EXPECT_EQ(HeaderText(out, "EXTMAX", 1), "20.0");
}

TEST(Writer, ErasedEntitiesAndBlocksAreLeftOut)
{
    Drawing d = ReadDxf(kR2000, "in.dxf");
    // An erased entity stays in the model but is left out of the output.
    d.entities.at(0).erased = true;
    const Tags out = Groups(WriteDxf(d));
    EXPECT_TRUE(Record(out, "LINE", "30").empty());
}

TEST(Writer, NewDrawingIsR2018AndReadsBack)
{
    Drawing d;
    AddLine(d, {0, 0, 0}, {1, 1, 0});
    const std::string text = WriteDxf(d);
    const Tags out = Groups(text);
    // A drawing built without a source file is written as AC1032.
    EXPECT_EQ(HeaderText(out, "ACADVER"), "AC1032");
    const Drawing back = ReadDxf(text, "new.dxf");
    ASSERT_EQ(back.entities.size(), 1u);
    EXPECT_EQ(std::get<LineGeom>(back.entities[0].geometry).end, (Point3{1, 1, 0}));
    EXPECT_NE(const_cast<Drawing&>(back).FindLayer("0"), nullptr);
}

TEST(AtomicSave, FailedSaveLeavesTheOldFileAndNoTemporary)
{
    const auto dir = testing::ScratchDir();
    const auto file = dir / "drawing.dxf";
    std::ofstream(file) << "old content";
    Drawing d;
    // 2000 lines produce far more than 4096 bytes, so the limit set below is hit partway through
    // the write.
    for (int i = 0; i < 2000; ++i) AddLine(d, {0, 0, 0}, {double(i), 1, 0});
#ifndef _WIN32
    // A file-size limit (POSIX) makes the write of the temporary file fail half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(SaveDxf(d, file), DxfError);
    // The limit is restored before the checks, so later writes in this process succeed.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(testing::ReadBytes(file), "old content");
    // Only drawing.dxf remains: the temporary file was removed after the failed write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
#endif
    // And a save that can succeed replaces it.
    SaveDxf(d, file);
    EXPECT_EQ(LoadDxf(file).entities.size(), 2000u);
    // A missing parent folder must surface as a DxfError.
    EXPECT_THROW(SaveDxf(d, dir / "no-such-folder" / "x.dxf"), DxfError);
}

}  // namespace
}  // namespace orvik::cad::dxf

namespace orvik::cad::dxf {
namespace {

TEST(Writer, LeaderCarriesItsArrowAsAStyleOverride)
{
    Drawing d;
    d.AddBlock("_DOT", {0, 0, 0});
    Entity e;
    e.type = "LEADER";
    e.geometry = LeaderGeom{{{0, 0, 0}, {5, 5, 0}}, true, 1.25, "_DOT", "Standard"};
    d.Add(e);
    const std::string text = WriteDxf(d);
    // The expected text stops at the 1005 group, because the handle value that follows depends on
    // handle allocation.
    EXPECT_NE(text.find("1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n41\n1040\n1.25\n1070\n341\n1005\n"), std::string::npos);
    const Drawing back = ReadDxf(text, "leader.dxf");
    const auto& leader = std::get<LeaderGeom>(back.entities.at(0).geometry);
    EXPECT_EQ(leader.arrowSize, 1.25);
    EXPECT_EQ(leader.vertices.size(), 2u);
}

}  // namespace
}  // namespace orvik::cad::dxf

namespace orvik::cad::dxf {
namespace {

TEST(Writer, CommentsBetweenSectionsStayInPlace)
{
    // substr drops the final 8 characters ("  0\nEOF\n"), so the comment goes in after the last
    // ENDSEC and before EOF.
    const std::string in = "999\ndxfrw 0.6.3\n" + kR2000.substr(0, kR2000.size() - 8) + "999\nlast words\n  0\nEOF\n";
    const std::string out = WriteDxf(ReadDxf(in, "commented.dxf"));
    // rfind with position 0 checks only for a match at the very start, so the leading comment must
    // stay first.
    EXPECT_EQ(out.rfind("999\ndxfrw 0.6.3\n  0\nSECTION\n", 0), 0u);
    EXPECT_NE(out.find("ENDSEC\n999\nlast words\n  0\nEOF\n"), std::string::npos);
}

}  // namespace
}  // namespace orvik::cad::dxf
