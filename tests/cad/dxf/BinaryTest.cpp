// Binary DXF: every value type both ways, files as ezdxf writes them read and written back
// byte for byte, a changed drawing saved as binary that ezdxf reads, and damaged files refused
// with the byte offset of the damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cad/dxf/DxfBinary.h"
#include "cad/dxf/DxfFile.h"
#include "tests/cad/dxf/Oracle.h"

namespace orvik::cad::dxf {
namespace {

using namespace std::string_literals;
using testing::FirstDifference;
using testing::Python;
using testing::ReadBytes;
using testing::ScratchDir;

// 22 bytes with an embedded zero, so the length is given; built from the literal alone the string
// would stop before that zero.
const std::string kSentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

struct GroupCase {
    const char* name;
    // 1 or 2: the width of each group code in bytes.
    int codeBytes;
    std::string text;    // one group as DXF text
    std::string binary;  // the same group in binary form
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class BinaryGroup : public ::testing::TestWithParam<GroupCase> {};

TEST_P(BinaryGroup, ConvertsBothWays)
{
    // Files start with "0 SECTION": its first bytes tell the width of the group codes.
    const GroupCase& c = GetParam();
    // The s literals keep embedded zeros: the section group takes 10 bytes with two-byte codes and
    // 9 with one-byte codes.
    const std::string section = c.codeBytes == 2 ? "\0\0SECTION\0"s : "\0SECTION\0"s;
    const std::string text = "0\nSECTION\n" + c.text;
    EXPECT_EQ(TextToBinary(text, c.codeBytes), kSentinel + section + c.binary);
    const BinaryAsText read = BinaryToText(kSentinel + section + c.binary, "groups.dxf");
    EXPECT_EQ(read.text, text);
    EXPECT_EQ(read.codeBytes, c.codeBytes);
    // One offset per group: 22 for 0 SECTION, right after the sentinel, then 32 or 31 for the
    // case's group.
    EXPECT_EQ(read.offsets, (std::vector<std::size_t>{22, 22 + section.size()}));
}

// Every string value ends in a zero byte; a chunk's text is its bytes as hex digits, two per byte,
// and an empty chunk is an empty value.
INSTANTIATE_TEST_SUITE_P(
    ValueTypes, BinaryGroup,
    ::testing::Values(
        GroupCase{"String", 2, "1\n地番\n", "\x01\0地番\0"s},
        GroupCase{"StringOneByteCode", 1, "8\n0\n", "\x08" "0\0"s},
        GroupCase{"Int16Negative", 2, "62\n-256\n", "\x3E\0\x00\xFF"s},
        GroupCase{"Int16OneByteCode", 1, "70\n32767\n", "\x46\xFF\x7F"s},
        GroupCase{"Int32", 2, "90\n-2\n", "\x5A\0\xFE\xFF\xFF\xFF"s},
        GroupCase{"Int64", 2, "160\n4294967296\n", "\xA0\0\0\0\0\0\x01\0\0\0"s},
        GroupCase{"Flag", 2, "290\n1\n", "\x22\x01\x01"s},
        GroupCase{"Real", 2, "40\n0.1\n", "\x28\0\x9A\x99\x99\x99\x99\x99\xB9\x3F"s},
        GroupCase{"RealNegativeZero", 2, "10\n-0.0\n", "\x0A\0\0\0\0\0\0\0\0\x80"s},
        GroupCase{"Handle", 2, "5\n1F\n", "\x05\0001F\0"s},
        GroupCase{"Chunk", 2, "310\n00FF10\n", "\x36\x01\x03\x00\xFF\x10"s},
        GroupCase{"EmptyChunk", 2, "310\n\n", "\x36\x01\x00"s},
        // Old files escape the codes of extended data with 255.
        GroupCase{"ExtendedLongOneByteCode", 1, "1071\n999999\n", "\xFF\x2F\x04\x3F\x42\x0F\x00"s},
        GroupCase{"ExtendedChunkOneByteCode", 1, "1004\nFE01\n", "\xFF\xEC\x03\x02\xFE\x01"s},
        GroupCase{"ExtendedRealTwoByteCode", 2, "1040\n1.5\n", "\x10\x04\0\0\0\0\0\0\xF8\x3F"s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BinaryGroup, TextValuesAreReadAsWritersWriteThem)
{
    // Right-aligned codes, CR LF, blanks and '+' around numbers, an integral real for an integer.
    const std::string text = "  0\r\nLINE\r\n 10\r\n +1.5 \r\n 70\r\n1.0\r\n";
    EXPECT_EQ(TextToBinary(text, 2), kSentinel + "\0\0LINE\0\x0A\0\0\0\0\0\0\0\xF8\x3F\x46\0\x01\0"s);
}

// Several CRs before the LF end a line as one does, and CRs around a name go with its blanks,
// so that no value ends in a CR, which the binary form could not give back (fuzzers' finds).
TEST(BinaryGroup, CarriageReturnsBeforeALineFeedEndTheLine)
{
    const std::string text = "  0\r\r\nSECTION\r\n  2\r\nENTITIES\r \r\r\n  0\r\nLINE\r\r\n  8\r\n0\r\n 10\r\n0\r\n"
                             " 20\r\n0\r\n 11\r\n1\r\n 21\r\n1\r\n  0\r\nENDSEC\r\r\r\n  0\r\nEOF\r\n";
    // No HEADER section or layer table: a file holding only ENTITIES still loads.
    const Drawing read = ReadDxf(text, "crs.dxf");
    ASSERT_EQ(read.entities.size(), 1u);
    EXPECT_EQ(read.entities[0].type, "LINE");
}

struct UnwritableCase {
    const char* name;
    std::string text;
    const char* reason;
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class Unwritable : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(Unwritable, IsRefusedWithTheLine)
{
    try {
        TextToBinary("0\nSECTION\n" + GetParam().text, 2);
        FAIL() << "written";
    } catch (const DxfError& e) {
        EXPECT_EQ(e.line(), 4u) << e.what();
        EXPECT_NE(e.reason().find(GetParam().reason), std::string::npos) << e.what();
    }
}

// A string with a zero byte cannot be written, since binary strings end at their first zero byte;
// code 80 has no binary value type, so no form can be chosen for it.
INSTANTIATE_TEST_SUITE_P(
    Values, Unwritable,
    ::testing::Values(UnwritableCase{"Int16TooLarge", "62\n70000\n", "16-bit integer"},
                      UnwritableCase{"FlagNegative", "290\n-1\n", "one-byte flag"},
                      UnwritableCase{"IntegerNotNumber", "90\nred\n", "32-bit integer"},
                      UnwritableCase{"RealNotNumber", "40\n1,5\n", "not a real"},
                      UnwritableCase{"ChunkOddDigits", "310\nABC\n", "binary chunk"},
                      UnwritableCase{"ChunkNotHex", "310\nZZ\n", "hexadecimal"},
                      UnwritableCase{"CodeWithoutType", "80\n1\n", "no known binary type"},
                      UnwritableCase{"StringWithZeroByte", "1\na\0b\n"s, "zero byte"}),
    [](const auto& info) { return std::string(info.param.name); });

// A binary file of hand-made groups: "0 SECTION 2 ENTITIES", then `body`.
std::string Entities(const std::string& body) { return kSentinel + "\0\0SECTION\0\x02\0ENTITIES\0"s + body; }

struct DamagedCase {
    const char* name;
    std::string bytes;
    std::size_t offset;  // of the group the error names
    const char* reason;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class Damaged : public ::testing::TestWithParam<DamagedCase> {};

// The file name is checked, and the reason must quote the byte offset in the form "at byte N:".
TEST_P(Damaged, IsRefusedWithTheByteOffset)
{
    const DamagedCase& c = GetParam();
    const auto file = ScratchDir() / "damaged.dxf";
    std::ofstream(file, std::ios::binary) << c.bytes;
    try {
        LoadDxf(file);
        FAIL() << "loaded without error";
    } catch (const DxfError& e) {
        EXPECT_EQ(e.file(), file);
        EXPECT_NE(e.reason().find("at byte " + std::to_string(c.offset) + ":"), std::string::npos) << e.what();
        EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
    }
}

// Where the first group after "0 SECTION 2 ENTITIES" starts.
constexpr std::size_t kBody = 22 + 10 + 11;

// In a two-byte file the first group after "0 SECTION 2 ENTITIES" starts at kBody, 43; after the
// 7-byte LINE group the damaged one starts at kBody + 7. The escaped-code case uses one-byte
// codes, so its section group ends at 22 + 9 = 31. In UnknownVersion, 22 + 10 + 9 + 11 skips the
// sentinel and the SECTION, HEADER and $ACADVER groups, naming the value group as the text reader
// names the value line.
INSTANTIATE_TEST_SUITE_P(
    Files, Damaged,
    ::testing::Values(
        DamagedCase{"OnlyTheSentinel", kSentinel, 22, "truncated"},
        DamagedCase{"CodeCutOff", Entities("\0"s), kBody, "group code needs 2 bytes"},
        DamagedCase{"EscapedCodeCutOff", kSentinel + "\0SECTION\0\xFF\x2F"s, 31, "group code needs 2 bytes"},
        DamagedCase{"RealCutOff", Entities("\0\0LINE\0\x0A\0\0\0\0"s), kBody + 7, "needs 8 bytes, the file ends after 3"},
        DamagedCase{"Int16CutOff", Entities("\0\0LINE\0\x3E\0\x01"s), kBody + 7, "needs 2 bytes"},
        DamagedCase{"StringWithoutTerminator", Entities("\0\0LINE\0\x08\0Layer"s), kBody + 7, "no terminating zero"},
        DamagedCase{"StringWithLineBreak", Entities("\0\0TEXT\0\x01\0a\nb\0"s), kBody + 7, "line break"},
        DamagedCase{"ChunkLongerThanTheRest", Entities("\0\0LINE\0\x36\x01\x10\x01\x02"s), kBody + 7,
                    "needs 16 bytes, the file ends after 2"},
        DamagedCase{"ChunkLengthCutOff", Entities("\0\0LINE\0\x36\x01"s), kBody + 7, "length"},
        DamagedCase{"CodeWithoutType", Entities("\0\0LINE\0\xC8\0\0\0"s), kBody + 7, "group code 200 has no known value type"},
        DamagedCase{"CodeBeyondAll", Entities("\0\0LINE\0\xFF\xFF\0\0"s), kBody + 7, "group code 65535"},
        DamagedCase{"RealNotFinite", Entities("\0\0LINE\0\x0A\0\0\0\0\0\0\0\xF8\x7F"s), kBody + 7, "not a finite number"},
        // The text reader's own errors name the offset of their group.
        DamagedCase{"CutInsideASection", Entities("\0\0LINE\0\x08\0" "0\0"s), kBody + 7, "truncated"},
        DamagedCase{"UnknownVersion",
                    kSentinel + "\0\0SECTION\0\x02\0HEADER\0\x09\0$ACADVER\0\x01\0AC1099\0\0\0ENDSEC\0\0\0EOF\0"s,
                    22 + 10 + 9 + 11, "unknown DXF version"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BinaryAudit, FindingsNameByteOffsetsNotLines)
{
    // Two LINEs with handle 1F: the second one's handle group starts at byte 66.
    const std::string line = "\0\0LINE\0\x05\0" "1F\0\x08\0" "0\0"s;
    DxfAudit audit;
    const Drawing d = ReadDxf(Entities(line + line + "\0\0ENDSEC\0\0\0EOF\0"s), "twice.dxf", &audit);
    ASSERT_EQ(d.entities.size(), 2u);
    const auto renumbered = std::find_if(audit.findings.begin(), audit.findings.end(),
                                         [](const AuditFinding& f) { return f.code == AuditCode::HandleRenumbered; });
    ASSERT_NE(renumbered, audit.findings.end()) << FormatAudit(audit);
    EXPECT_NE(renumbered->text.find("(byte 66)"), std::string::npos) << renumbered->text;
    // Binary findings name bytes only, never a line.
    EXPECT_EQ(renumbered->text.find("(line"), std::string::npos) << renumbered->text;
}

struct ProducerCase {
    const char* version;
    const char* encoding;  // "" = ezdxf's default for the version
};

void PrintTo(const ProducerCase& c, std::ostream* os) { *os << c.version << ' ' << c.encoding; }

class BinaryProducer : public ::testing::TestWithParam<ProducerCase> {
protected:
    void SetUp() override
    {
        // Without ezdxf the tests are skipped; an ASSERT failing here ends the test before its
        // body runs.
        SKIP_WITHOUT_EZDXF();
        dir_ = ScratchDir();
        original_ = dir_ / "original.dxf";
        std::vector<std::string> args{GetParam().version, original_.string()};
        // The encoding is passed only when set; otherwise make_binary.py uses its default for the
        // version.
        if (*GetParam().encoding) args.push_back(GetParam().encoding);
        const auto made = Python("make_binary.py", args);
        ASSERT_EQ(made.status, 0) << made.output;
    }

    // The file's groups as DXF text, for a group-by-group comparison.
    std::filesystem::path AsText(const std::filesystem::path& binary) const
    {
        // Named after the binary's stem inside the scratch directory, so original and saved give
        // original.txt and saved.txt side by side.
        const auto text = dir_ / (binary.stem().string() + ".txt");
        std::ofstream(text, std::ios::binary) << BinaryToText(ReadBytes(binary), binary).text;
        return text;
    }

    std::filesystem::path dir_;
    std::filesystem::path original_;
};

// The bytes from the end of the header on: the header's extents and handle seed are the writer's.
std::string AfterHeader(const std::string& bytes)
{
    const BinaryAsText groups = BinaryToText(bytes, "file.dxf");
    // Counting the text's lines up to its first "\nENDSEC\n", two per group, gives the index of
    // that ENDSEC group, whose offset starts the returned bytes. For 0 SECTION 2 HEADER 0 ENDSEC,
    // four newlines precede the match, so group 2, the ENDSEC, is where the cut falls.
    const std::size_t end = groups.text.find("\nENDSEC\n");
    const std::size_t group = static_cast<std::size_t>(std::count(groups.text.begin(), groups.text.begin() + end, '\n')) / 2;
    return bytes.substr(groups.offsets.at(group));
}

TEST_P(BinaryProducer, LoadsWithNamesTextsAndExtendedData)
{
    const Drawing d = LoadDxf(original_);
    ASSERT_EQ(d.entities.size(), 3u);
    EXPECT_EQ(d.entities[0].type, "LINE");
    EXPECT_EQ(d.entities[0].layer, "地番");
    EXPECT_EQ(std::get<LineGeom>(d.entities[0].geometry).end, (Point3{10, 5, 0}));
    ASSERT_EQ(d.entities[0].xdata.size(), 1u);
    EXPECT_EQ(d.entities[0].xdata[0].app, "OTHER_APP");
    EXPECT_EQ(std::get<std::string>(d.entities[0].xdata[0].items.at(0).value), "筆界");
    EXPECT_EQ(std::get<TextGeom>(d.entities[1].geometry).text, "地番 12-3");
    EXPECT_EQ(std::get<CircleGeom>(d.entities[2].geometry).radius, 1.0 / 3);  // every bit of the real
}

TEST_P(BinaryProducer, SavedUnchangedGivesBackTheSameBytes)
{
    const auto saved = dir_ / "saved.dxf";
    SaveDxf(LoadDxf(original_), saved);
    const std::string bytes = ReadBytes(saved);
    ASSERT_TRUE(IsBinaryDxf(bytes));
    // HANDSEED, EXTMIN and EXTMAX may differ, being the writer's; every other group must match.
    EXPECT_EQ(FirstDifference(AsText(original_), AsText(saved), {"HANDSEED", "EXTMIN", "EXTMAX"}), "");
    // EXPECT_TRUE prints only the message on failure instead of both byte strings.
    EXPECT_TRUE(AfterHeader(bytes) == AfterHeader(ReadBytes(original_))) << "tables, blocks, entities or objects differ";

    const auto again = dir_ / "again.dxf";
    SaveDxf(LoadDxf(saved), again);
    // Saving is stable: a saved file saves again to the very same bytes.
    EXPECT_TRUE(ReadBytes(again) == bytes) << "a second save changed the file";
}

TEST_P(BinaryProducer, ChangedDrawingIsSavedAsBinaryThatEzdxfReads)
{
    Drawing d = LoadDxf(original_);
    // Both new entities go on the layer the file already holds.
    AddLine(d, {1, 2, 0}, {3, 4, 0}, "地番");
    AddText(d, "追加 1-2", {5, 6, 0}, 2.5, "地番");
    const auto saved = dir_ / "changed.dxf";
    SaveDxf(d, saved);
    ASSERT_TRUE(IsBinaryDxf(ReadBytes(saved)));

    const auto before = Python("read_back.py", {original_.string()});
    const auto after = Python("read_back.py", {saved.string()});
    ASSERT_EQ(before.status, 0) << before.output;
    ASSERT_EQ(after.status, 0) << after.output;
    // ezdxf finds as many faults as in its own file, the entities it wrote unchanged, then the new ones.
    const std::size_t beforeEnd = before.output.find('\n') + 1, afterEnd = after.output.find('\n') + 1;
    EXPECT_EQ(after.output.substr(0, afterEnd), before.output.substr(0, beforeEnd));
    const std::string entities = before.output.substr(beforeEnd);
    // The original entities come first and unchanged, so only the rest of the second output is
    // new.
    ASSERT_EQ(after.output.substr(afterEnd, entities.size()), entities);
    const std::string added = after.output.substr(afterEnd + entities.size());
    // The new LINE opens the added part; the TEXT follows on a later line with its string.
    EXPECT_EQ(added.rfind("LINE ", 0), 0u) << added;
    EXPECT_NE(added.find("\nTEXT "), std::string::npos) << added;
    EXPECT_NE(added.find("追加 1-2"), std::string::npos) << added;

    const Drawing back = LoadDxf(saved);
    // Three read from ezdxf's file plus the two added, the text last.
    ASSERT_EQ(back.entities.size(), 5u);
    EXPECT_EQ(std::get<TextGeom>(back.entities[4].geometry).text, "追加 1-2");
}

INSTANTIATE_TEST_SUITE_P(Ezdxf, BinaryProducer,
                         ::testing::Values(ProducerCase{"R12", "cp932"}, ProducerCase{"R2000", "cp932"},
                                           ProducerCase{"R2018", ""}),
                         [](const auto& info) {
                             // Test names such as R2000_cp932, and plain R2018 when no encoding is
                             // given.
                             return std::string(info.param.version) + (*info.param.encoding ? "_" : "") +
                                    info.param.encoding;
                         });

}  // namespace
}  // namespace orvik::cad::dxf
