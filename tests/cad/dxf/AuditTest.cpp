// Damaged or odd files that the reader repairs or reads under an assumption: each one loads,
// names what was done with its code, and saves as a sound file.
#include <gtest/gtest.h>

#include <algorithm>

#include "cad/dxf/DxfFile.h"
#include "cad/dxf/DxfTags.h"

namespace orvik::cad::dxf {
namespace {

// Builders for text DXF: each group is a right-aligned code line then a value line, and each piece
// ends in a newline so the pieces join directly.
std::string Header(const std::string& body) { return "  0\nSECTION\n  2\nHEADER\n" + body + "  0\nENDSEC\n"; }
std::string Version(const std::string& v) { return "  9\n$ACADVER\n  1\n" + v + "\n"; }
std::string CodePage(const std::string& p) { return "  9\n$DWGCODEPAGE\n  3\n" + p + "\n"; }
std::string Entities(const std::string& body) { return "  0\nSECTION\n  2\nENTITIES\n" + body + "  0\nENDSEC\n"; }
// Every Line carries handle 1F, so two of them in one file make a duplicate handle; each runs from
// (1, 2) to (3, 4).
std::string Line(const std::string& layer) { return "  0\nLINE\n  5\n1F\n  8\n" + layer + "\n 10\n1.0\n 20\n2.0\n 11\n3.0\n 21\n4.0\n"; }
// A LAYER table holding only layer 0; cases leave it out to get LayerTableMissing.
const std::string kLayers =
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n"
    "  0\nENDTAB\n  0\nENDSEC\n";
const std::string kEof = "  0\nEOF\n";
// A closed outline of five vertices whose group 90 states `count`.
std::string Outline(const std::string& count)
{
    // Handle 2B, layer 0, flag 70 = 1; group 90 takes the caller's count as given, so it can
    // disagree with the five vertices written below.
    std::string out = "  0\nLWPOLYLINE\n  5\n2B\n100\nAcDbEntity\n  8\n0\n100\nAcDbPolyline\n 90\n" + count + "\n 70\n1\n";
    // Vertices (0, 0), (10, 1), (20, 0), (30, 1), (40, 0): x steps by 10, y alternates.
    for (int i = 0; i < 5; ++i) out += " 10\n" + std::to_string(i * 10) + ".0\n 20\n" + std::to_string(i % 2) + ".0\n";
    return out;
}

struct AuditCase {
    const char* name;
    std::string bytes;
    std::vector<AuditCode> codes;  // exactly these, in this order
};

void PrintTo(const AuditCase& c, std::ostream* os) { *os << c.name; }

class Audit : public ::testing::TestWithParam<AuditCase> {};

// Repairs must not be needed again when the saved file is read a second time, while
// Utf8UnderCodePage must be found again exactly when it was found first, since such bytes are
// written back as read.
TEST_P(Audit, ReportsItsCodesAndSavesASoundFile)
{
    const AuditCase& c = GetParam();
    DxfAudit audit;
    const Drawing d = ReadDxf(c.bytes, "audit.dxf", &audit);
    std::vector<AuditCode> codes;
    for (const AuditFinding& f : audit.findings) {
        codes.push_back(f.code);
        EXPECT_FALSE(f.text.empty());
        // A finding is one line: FormatAudit ends each with a newline, as the expected strings
        // further down show.
        EXPECT_EQ(f.text.find('\n'), std::string::npos);
    }
    EXPECT_EQ(codes, c.codes) << FormatAudit(audit);
    // What was saved reads back without anything left to repair but the assumptions.
    DxfAudit again;
    ReadDxf(WriteDxf(d), "saved.dxf", &again);
    EXPECT_FALSE(again.Has(AuditCode::HeaderAfterEndsec));
    EXPECT_FALSE(again.Has(AuditCode::EofMissing));
    EXPECT_EQ(again.Has(AuditCode::Utf8UnderCodePage), audit.Has(AuditCode::Utf8UnderCodePage));
    EXPECT_FALSE(again.Has(AuditCode::VertexCountMismatch));
    EXPECT_FALSE(again.Has(AuditCode::HeaderVariableRepeated));
}

// Header variables after a stray ENDSEC, as old dxflib writers put them.
const std::string kDxflibHeader = "  0\nSECTION\n  2\nHEADER\n" + Version("AC1009") +
                                  "  9\n$HANDSEED\n  5\nFFFF\n  0\nENDSEC\n  9\n$DIMASZ\n 40\n2.5\n  0\nENDSEC\n";

// A byte above 127 needs an encoding: with no code page, or one the reader does not take, one is
// assumed and named; plain ASCII or a known code page gives no finding. UTF-8 bytes give
// Utf8UnderCodePage whether a code page is stated or not. The last case shows a missing EOF is
// named before a missing layer table.
INSTANTIATE_TEST_SUITE_P(
    Cases, Audit,
    ::testing::Values(
        AuditCase{"Clean", Header(Version("AC1015") + CodePage("ANSI_1252")) + kLayers + Entities(Line("0")) + kEof, {}},
        AuditCase{"CleanCp932", Header(Version("AC1015") + CodePage("ANSI_932")) + kLayers + Entities(Line("\x8B\x81\x90\xCF")) + kEof, {}},
        AuditCase{"AsciiWithoutCodePage", Header(Version("AC1009")) + kLayers + Entities(Line("0")) + kEof, {}},
        AuditCase{"NoCodePage", Header(Version("AC1015")) + kLayers + Entities(Line("caf\xE9")) + kEof, {AuditCode::EncodingAssumed}},
        AuditCase{"UnknownCodePage", Header(Version("AC1015") + CodePage("KLINGON")) + kLayers + Entities(Line("caf\xE9")) + kEof,
                  {AuditCode::EncodingAssumed}},
        AuditCase{"EbcdicCodePage", Header(Version("AC1015") + CodePage("ANSI_1025")) + kLayers + Entities(Line("caf\xE9")) + kEof,
                  {AuditCode::EncodingAssumed}},
        AuditCase{"Utf8UnderAnsi1252", Header(Version("AC1015") + CodePage("ANSI_1252")) + kLayers + Entities(Line("地番")) + kEof,
                  {AuditCode::Utf8UnderCodePage}},
        AuditCase{"Utf8WithoutCodePage", Header(Version("AC1009")) + kLayers + Entities(Line("地番")) + kEof, {AuditCode::Utf8UnderCodePage}},
        AuditCase{"UnknownSection", Header(Version("AC1015")) + kLayers + "  0\nSECTION\n  2\nMYDATA\n999\nnote\n  0\nENDSEC\n" + Entities(Line("0")) + kEof,
                  {AuditCode::UnknownSectionKept}},
        AuditCase{"NoLayerTable", Header(Version("AC1015")) + Entities(Line("0")) + kEof, {AuditCode::LayerTableMissing}},
        AuditCase{"HeaderAfterStrayEndsec", kDxflibHeader + kLayers + Entities(Line("0")) + kEof, {AuditCode::HeaderAfterEndsec}},
        AuditCase{"DuplicateEntityHandle", Header(Version("AC1015")) + kLayers + Entities(Line("0") + Line("0")) + kEof,
                  {AuditCode::HandleRenumbered}},
        AuditCase{"VertexCountTooLarge", Header(Version("AC1015")) + kLayers + Entities(Outline("2147483647")) + kEof,
                  {AuditCode::VertexCountMismatch}},
        AuditCase{"VertexCountNegative", Header(Version("AC1015")) + kLayers + Entities(Outline("-5")) + kEof,
                  {AuditCode::VertexCountMismatch}},
        AuditCase{"VertexCountRight", Header(Version("AC1015")) + kLayers + Entities(Outline("5")) + kEof, {}},
        AuditCase{"HeaderVariableTwice", Header(Version("AC1015") + "  9\n$DIMASZ\n 40\n2.5\n" + Version("AC1015")) + kLayers +
                                             Entities(Line("0")) + kEof,
                  {AuditCode::HeaderVariableRepeated}},
        AuditCase{"NoEof", Header(Version("AC1015")) + kLayers + Entities(Line("0")), {AuditCode::EofMissing}},
        AuditCase{"NoEofNoLayers", Header(Version("AC1015")) + Entities(Line("0")), {AuditCode::EofMissing, AuditCode::LayerTableMissing}}));

// The $DIMASZ given after the stray ENDSEC is kept, and the saved file closes each section once
// and ends in EOF.
TEST(Audit, StrayEndsecKeepsTheLaterVariablesAndDropsTheEndsec)
{
    const Drawing d = ReadDxf(kDxflibHeader + kLayers + Entities(Line("0")) + kEof, "dxflib.dxf");
    ASSERT_TRUE(d.header.count("DIMASZ"));
    EXPECT_EQ(std::get<double>(d.header.at("DIMASZ")), 2.5);
    const TagFile saved = SplitTags(WriteDxf(d), "saved.dxf");
    const auto endsecs = std::count(saved.tags.begin(), saved.tags.end(), Tag{0, "ENDSEC"});
    const auto sections = std::count(saved.tags.begin(), saved.tags.end(), Tag{0, "SECTION"});
    EXPECT_EQ(endsecs, sections);
    EXPECT_TRUE(saved.endsWithEof);
}

// Under a stated code page, UTF-8 in the layer name stays as read, and the two \U+ escapes in the
// text read as the same two characters the layer name holds; an unchanged text is written back
// with its escapes.
TEST(Audit, Utf8UnderCodePageKeepsItsBytesAndDecodesEscapes)
{
    const std::string bytes = Header(Version("AC1018") + CodePage("ANSI_1252")) + kLayers +
                              Entities(Line("地番") + "  0\nTEXT\n  5\n20\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n1.0\n  1\n\\U+5730\\U+756A 12\n") + kEof;
    const Drawing d = ReadDxf(bytes, "gdal.dxf");
    ASSERT_EQ(d.entities.size(), 2u);
    EXPECT_EQ(d.entities[0].layer, "地番");
    EXPECT_EQ(std::get<TextGeom>(d.entities[1].geometry).text, "地番 12");
    const std::string written = WriteDxf(d);
    EXPECT_NE(written.find("  8\n地番\n"), std::string::npos);
    EXPECT_NE(written.find("  1\n\\U+5730\\U+756A 12\n"), std::string::npos);  // kept as read
}

// New and changed texts of such a file: every character beyond ASCII as an escape, for readers
// that believe the code page; names stay UTF-8 as read.
TEST(Audit, Utf8UnderCodePageWritesNewTextsWithEscapes)
{
    const std::string bytes = Header(Version("AC1018") + CodePage("ANSI_1252")) + kLayers +
                              Entities(Line("地番") + "  0\nTEXT\n  5\n20\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n1.0\n  1\n地番 12\n") + kEof;
    Drawing d = ReadDxf(bytes, "gdal.dxf");
    ASSERT_EQ(d.entities.size(), 2u);
    AddText(d, "宅地 café", {0, 5, 0}, 1.0, "地番");
    std::get<TextGeom>(d.entities[1].geometry).text = "地番 13";
    // Setting modified marks the text as changed; without it, the test above shows it would be
    // written back as read.
    d.entities[1].modified = true;
    const std::string written = WriteDxf(d);
    // Each character beyond ASCII becomes \U+ with four upper-case hex digits, the é of café as
    // well as the CJK characters.
    EXPECT_NE(written.find("  1\n\\U+5B85\\U+5730 caf\\U+00E9\n"), std::string::npos) << written;
    EXPECT_NE(written.find("  1\n\\U+5730\\U+756A 13\n"), std::string::npos);
    // Both texts have a space and digits after the two characters, so this escaped pair right
    // before a newline could only be an escaped name.
    EXPECT_EQ(written.find("\\U+5730\\U+756A\n"), std::string::npos) << "names are not escaped";
    const Drawing again = ReadDxf(written, "again.dxf");
    ASSERT_EQ(again.entities.size(), 3u);
    EXPECT_EQ(std::get<TextGeom>(again.entities[2].geometry).text, "宅地 café");
    EXPECT_EQ(again.entities[2].layer, "地番");
}

TEST(Audit, TakenEntityHandleIsRenumberedAboveEveryHandle)
{
    // Handles in the file: 1F twice and 2A, with a $HANDSEED of 30.
    const std::string bytes = Header(Version("AC1015") + "  9\n$HANDSEED\n  5\n30\n") + kLayers +
                              Entities(Line("0") + Line("0") + "  0\nCIRCLE\n  5\n2A\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n1.0\n") + kEof;
    Drawing d = ReadDxf(bytes, "duplicates.dxf");
    ASSERT_EQ(d.entities.size(), 3u);
    EXPECT_EQ(d.entities[0].handle, "1F");
    EXPECT_EQ(d.entities[1].handle, "30");  // the seed: above 2A, the highest handle of the file
    // The renumbering is a repair made while reading, so the entity is not flagged as changed.
    EXPECT_FALSE(d.entities[1].modified);
    // New handles start above the one given out in the repair, so none collides with 30.
    EXPECT_GT(std::stoull(d.NewHandle(), nullptr, 16), 0x30ull);
    const Drawing back = ReadDxf(WriteDxf(d), "saved.dxf");
    EXPECT_EQ(back.entities[1].handle, "30");
}

// The line names the record, the place and both counts; the saved record states the vertices it holds.
TEST(Audit, WrongVertexCountIsNamedAndWrittenRight)
{
    DxfAudit audit;
    const Drawing d = ReadDxf(Header(Version("AC1015")) + kLayers + Entities(Outline("2147483647")) + kEof, "count.dxf", &audit);
    ASSERT_EQ(audit.findings.size(), 1u);
    EXPECT_EQ(FormatAudit(audit),
              "VERTEX_COUNT_MISMATCH: LWPOLYLINE 2B (line 49) states 2147483647 vertices in group 90 and has 5; "
              "written with 5\n");
    const TagFile saved = SplitTags(WriteDxf(d), "saved.dxf");
    // Exactly one group 90 in the saved file, holding the real count.
    EXPECT_EQ(std::count(saved.tags.begin(), saved.tags.end(), Tag{90, "5"}), 1);
    EXPECT_EQ(std::count_if(saved.tags.begin(), saved.tags.end(), [](const Tag& t) { return t.code == 90; }), 1);
}

TEST(Audit, RepeatedHeaderVariableKeepsTheLaterValueWrittenOnce)
{
    DxfAudit audit;
    const std::string twice = "  9\n$DIMASZ\n 40\n2.5\n  9\n$DIMASZ\n 40\n4.0\n";
    const Drawing d = ReadDxf(Header(Version("AC1015") + twice) + kLayers + Entities(Line("0")) + kEof, "twice.dxf", &audit);
    EXPECT_EQ(FormatAudit(audit),
              "HEADER_VARIABLE_REPEATED: $DIMASZ given again (line 13, first at line 9): the later value kept\n");
    EXPECT_EQ(std::get<double>(d.header.at("DIMASZ")), 4.0);
    const TagFile saved = SplitTags(WriteDxf(d), "saved.dxf");
    EXPECT_EQ(std::count(saved.tags.begin(), saved.tags.end(), Tag{9, "$DIMASZ"}), 1);
    EXPECT_EQ(std::get<double>(ReadDxf(WriteDxf(d), "saved.dxf").header.at("DIMASZ")), 4.0);
}

TEST(Audit, CustomPropertiesRepeatUnflaggedAndAllAreSaved)
{
    // Drawing custom properties are tag/value pairs, one $CUSTOMPROPERTYTAG and one
    // $CUSTOMPROPERTY each; every pair is kept, in order, also once the drawing changed.
    const std::string pairs = "  9\n$CUSTOMPROPERTYTAG\n  1\n施主\n  9\n$CUSTOMPROPERTY\n  1\n山田\n"
                              "  9\n$CUSTOMPROPERTYTAG\n  1\n地番\n  9\n$CUSTOMPROPERTY\n  1\n12-3\n";
    DxfAudit audit;
    Drawing d = ReadDxf(Header(Version("AC1032") + pairs) + kLayers + Entities(Line("0")) + kEof, "props.dxf", &audit);
    EXPECT_EQ(FormatAudit(audit), "");
    // AddLine changes the drawing, which the pairs must survive.
    AddLine(d, {0, 0, 0}, {1, 1, 0});
    const TagFile saved = SplitTags(WriteDxf(d), "saved.dxf");
    const Tags expected{{9, "$CUSTOMPROPERTYTAG"}, {1, "施主"}, {9, "$CUSTOMPROPERTY"}, {1, "山田"},
                        {9, "$CUSTOMPROPERTYTAG"}, {1, "地番"}, {9, "$CUSTOMPROPERTY"}, {1, "12-3"}};
    // std::search needs all eight tags next to each other and in this order.
    const auto at = std::search(saved.tags.begin(), saved.tags.end(), expected.begin(), expected.end());
    EXPECT_NE(at, saved.tags.end()) << "the custom properties were not saved as read";
}

// Unlike NoEof, where only the final EOF is missing after a closed section, this file stops inside
// ENTITIES with no ENDSEC and is refused rather than repaired.
TEST(Audit, FileCutInsideASectionIsStillRefused)
{
    const std::string bytes = Header(Version("AC1015")) + "  0\nSECTION\n  2\nENTITIES\n" + Line("0");
    try {
        ReadDxf(bytes, "cut.dxf");
        FAIL() << "a file cut inside a section loaded";
    } catch (const DxfError& e) {
        EXPECT_NE(e.reason().find("without \"0 EOF\""), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace orvik::cad::dxf
