/*
 * Tests IniFile, an INI document read from bytes and written back. Get looks values up by section
 * and key without regard to case. Set edits single lines, so ToBytes reproduces every byte it did
 * not touch. The encoding found on reading (UTF-8 with or without BOM, UTF-16 LE or BE, CP932) is
 * kept on writing until a value needs characters it cannot hold. Damaged input must never match a
 * lookup and must be replaced, so that values set afterwards read back. The last test runs 2000
 * random byte strings through that same read, set and reread cycle.
 */
#include "app/IniFile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace orvik::app {
namespace {

// Spaces around keys and values are trimmed, and one pair of quotes is removed. Only the first of
// two equal keys counts, and a key is looked up only in the first section of its name. Lines
// before any section, and comment lines, belong to no key.
TEST(IniFile, ReadsValuesAsTheProfileFunctionsDo) {
    const IniFile ini = IniFile::FromBytes(
        "; comment=1\r\n"
        "loose=outside\r\n"
        "[Form]\r\n"
        "  Top =  12  \r\n"
        "[lt_orvik]\r\n"
        "KAKUDO=\"90.0\"\r\n"
        "M_Layer=a=b;c,d\\e\r\n"
        "nokey\r\n"
        "Empty=\r\n"
        "Kakudo=second\r\n"
        "[Form]\r\n"
        "Left=7\r\n");
    // A value of nullopt means the lookup must find nothing.
    struct Case { const char* section; const char* key; std::optional<std::string> value; };
    const Case cases[] = {
        {"Form", "Top", "12"},
        {"FORM", "top", "12"},
        {"LT_Orvik", "Kakudo", "90.0"},       // quotes removed, first of two wins
        {"LT_Orvik", "M_Layer", "a=b;c,d\\e"},  // no escapes, lists or inline comments
        {"LT_Orvik", "Empty", ""},
        {"LT_Orvik", "nokey", std::nullopt},
        {"Form", "Left", std::nullopt},        // a repeated section is not merged
        {"Form", "loose", std::nullopt},
        {"", "loose", std::nullopt},
        {"LT_Orvik", "; comment", std::nullopt},
        {"Missing", "Top", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini.Get(c.section, c.key), c.value) << c.section << "/" << c.key;
    }
}

// Only the matched line is rewritten, with the file's spelling of the key and without its spaces
// or trailing comment. A new key goes after the section's last key, ahead of the blank line. A new
// section goes at the end, and the file's unterminated last line gets the file's own \n line end.
TEST(IniFile, SettingKeepsEveryOtherByte) {
    const std::string original =
        "; written by hand\n"
        "[Other]\n"
        "Top=99\n"
        "\n"
        "[form]\n"
        "top = 5 ; old\n"
        "Width=100\n"
        "\n"
        "[Tail]\n"
        "x=1";
    IniFile ini = IniFile::FromBytes(original);
    ini.Set("Form", "Top", "6");
    ini.Set("Form", "Left", "7");
    ini.Set("LT_Orvik", "Kakudo", "180.0");
    ini.Set("Tail", "x", "1");  // unchanged value: line left as it was
    EXPECT_EQ(ini.ToBytes(),
              "; written by hand\n"
              "[Other]\n"
              "Top=99\n"
              "\n"
              "[form]\n"
              "top=6\n"
              "Width=100\n"
              "Left=7\n"
              "\n"
              "[Tail]\n"
              "x=1\n"
              "[LT_Orvik]\n"
              "Kakudo=180.0\n");
}

// A new document uses UTF-8 and CRLF. A value is cut at its first line break, so "Injected=1"
// never becomes a key. The byte that is not UTF-8 is written as U+FFFD.
TEST(IniFile, NewDocumentIsUtf8WithWindowsLineEnds) {
    IniFile ini;
    ini.Set("LT_Orvik", "M_Layer", "文字");
    ini.Set("LT_Orvik", "Bad", "line\r\nInjected=1");
    ini.Set("LT_Orvik", "Raw", "a\x81" "b");
    EXPECT_EQ(ini.Encoding(), base::TextEncoding::Utf8);
    EXPECT_EQ(ini.ToBytes(), "[LT_Orvik]\r\nM_Layer=文字\r\nBad=line\r\nRaw=a\xEF\xBF\xBD" "b\r\n");
    EXPECT_EQ(IniFile::FromBytes(ini.ToBytes()).Get("LT_Orvik", "Injected"), std::nullopt);
}

// Each case must come back byte for byte when nothing is set, and must stay in its encoding after
// a changed value and a new key are added.
TEST(IniFile, DetectsAndKeepsEncodings) {
    using namespace std::string_literals;
    struct Case { std::string bytes; base::TextEncoding encoding; };
    const Case cases[] = {
        {"[S]\r\nK=文字\r\n", base::TextEncoding::Utf8},
        {"\xEF\xBB\xBF[S]\r\nK=文字\r\n", base::TextEncoding::Utf8Bom},
        {"\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\x87\x65\x57\x5B\r\0\n\0"s, base::TextEncoding::Utf16LE},
        {"\xFE\xFF\0[\0S\0]\0\n\0K\0=\x65\x87\x5B\x57"s, base::TextEncoding::Utf16BE},
        {"[S]\r\nK=\x95\xB6\x8E\x9A\r\n", base::TextEncoding::Cp932},
    };
    for (const Case& c : cases) {
        IniFile ini = IniFile::FromBytes(c.bytes);
        EXPECT_EQ(ini.Encoding(), c.encoding);
        EXPECT_EQ(ini.Get("S", "K"), "文字") << static_cast<int>(c.encoding);
        EXPECT_EQ(ini.ToBytes(), c.bytes) << static_cast<int>(c.encoding);
        ini.Set("S", "K", "層");
        ini.Set("S", "New", "1");
        const IniFile again = IniFile::FromBytes(ini.ToBytes());
        EXPECT_EQ(again.Encoding(), c.encoding);
        EXPECT_EQ(again.Get("S", "K"), "層");
        EXPECT_EQ(again.Get("S", "New"), "1");
    }
}

// The emoji has no CP932 form, so the whole document switches to UTF-8. The comment is converted,
// and the undecodable byte becomes U+FFFD.
TEST(IniFile, Cp932DocumentTakingAValueItCannotHoldBecomesUtf8) {
    IniFile ini = IniFile::FromBytes("; \x95\xB6\x8E\x9A\r\n[S]\r\nK=\x95\xB6\r\nJunk=\x81\r\n");
    ASSERT_EQ(ini.Encoding(), base::TextEncoding::Cp932);
    ini.Set("S", "K", "😀");
    EXPECT_EQ(ini.Encoding(), base::TextEncoding::Utf8);
    EXPECT_EQ(ini.ToBytes(), "; 文字\r\n[S]\r\nK=😀\r\nJunk=\xEF\xBF\xBD\r\n");
}

// Every case must hide K from Get. After Set, the written bytes must give K=2 on a new read,
// whatever damage surrounded it.
TEST(IniFile, DamagedInputNeverMatchesAndIsReplacedOnWrite) {
    using namespace std::string_literals;
    struct Case { std::string bytes; };
    const Case cases[] = {
        {"\x81[S]\nK=1\n"},                         // undecodable byte before the section
        {"[S]\nK=\x81\x20\n"},                      // undecodable value
        {"[S]\nK\0=1\n"s},                          // NUL ends the line's meaning
        {"\0\0\0\xFF\xFE\xFD"s},                    // binary garbage
        {"\xFF\xFE[\0S\0]\0\n\0K\0=\0\x00\xD8\n\0"s}, // unpaired surrogate
        {"\xFF\xFE[\0S\0]\0\n\0K\0=\0\x31"s},         // odd length
        {"K=1\nno section\n"},
        {""},
    };
    for (const Case& c : cases) {
        IniFile ini = IniFile::FromBytes(c.bytes);
        EXPECT_EQ(ini.Get("S", "K"), std::nullopt) << testing::PrintToString(c.bytes);
        ini.Set("S", "K", "2");
        const IniFile again = IniFile::FromBytes(ini.ToBytes());
        EXPECT_EQ(again.Get("S", "K"), "2") << testing::PrintToString(c.bytes);
    }
}

// In UTF-16, an odd final byte is left out of reading but reported by EndsInStrayByte. The second
// case has even length, so it reports none.
TEST(IniFile, AStrayByteAfterTheLastLineEndKeepsEveryCompleteLine) {
    using namespace std::string_literals;
    for (const std::string& bytes : {"\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\x31\0\r\0\n\0\x41"s,
                                     "\xFE\xFF\0[\0S\0]\0\n\0K\0=\0\x31\0\n\0"s}) {
        const IniFile ini = IniFile::FromBytes(bytes);
        EXPECT_EQ(ini.Get("S", "K"), "1") << testing::PrintToString(bytes);
        EXPECT_EQ(ini.EndsInStrayByte(), bytes.size() % 2 == 1);
    }
}

// Found by fuzzing: a section header on the last line, cut by a stray byte, still names its
// section, so that a key set in it lands there rather than in a second section of that name
// that the header would hide once written. A document nothing was added to keeps every byte.
TEST(IniFile, AStrayByteCuttingTheLastLineLeavesItsSectionAndItsBytes) {
    using namespace std::string_literals;
    // The stray byte cuts no character of the header, so [S] is still a section, and ToBytes
    // returns the document unchanged. Set then ends the header line and adds K there, dropping the
    // stray byte.
    const std::string header = "\xFF\xFE[\0S\0]\0\x41"s;
    IniFile ini = IniFile::FromBytes(header);
    EXPECT_TRUE(ini.EndsInStrayByte());
    EXPECT_TRUE(ini.HasSection("S"));
    EXPECT_EQ(ini.ToBytes(), header);
    ini.Set("S", "K", "1");
    EXPECT_EQ(ini.ToBytes(), "\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\x31\0\r\0\n\0"s);
    EXPECT_EQ(IniFile::FromBytes(ini.ToBytes()).Get("S", "K"), "1");

    // A key line whose last code unit is incomplete does not read as K, yet its bytes are still
    // written out unchanged.
    const std::string key = "\xFF\xFE[\0S\0]\0\n\0K\0=\0\x31"s;  // the value lost its last byte
    const IniFile cut = IniFile::FromBytes(key);
    EXPECT_EQ(cut.Get("S", "K"), std::nullopt);
    EXPECT_EQ(cut.ToBytes(), key);
    EXPECT_EQ(IniFile::FromBytes(cut.ToBytes()).Get("S", "K"), std::nullopt);
}

// The damaged line is rewritten in place, so the file holds one K, not an unreadable K and a
// second readable one.
TEST(IniFile, ReplacesADamagedValueInsteadOfAddingASecondKey) {
    IniFile ini = IniFile::FromBytes("[S]\r\nK=\x81\r\nZ=1\r\n");
    ini.Set("S", "K", "ok");
    EXPECT_EQ(ini.ToBytes(), "[S]\r\nK=ok\r\nZ=1\r\n");
}

// FirstUnreadableLine gives the 1-based number and the text of the first line that is not blank, a
// comment, a header, or key=value inside a section; count receives how many such lines there are.
// "[S" is unreadable, and the K=1 after it then has no section, which makes 2.
TEST(IniFile, FirstUnreadableLineAndHowManyThereAre) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t line;  // 0: none
        std::size_t count;
    };
    const std::vector<Case> cases{
        {"Clean", "; note\r\n\r\n[S]\r\nK=1\r\n  \r\n[T]\r\n", 0, 0},
        {"KeyBeforeAnySection", "K=1\r\n[S]\r\nK=2\r\n", 1, 1},
        {"LineWithoutEquals", "[S]\r\nK=1\r\nnonsense\r\nmore\r\n", 3, 2},
        {"EmptyKey", "[S]\r\n=5\r\n", 2, 1},
        {"Undecodable", "[S]\r\nK=\x81\r\n", 2, 1},
        {"SectionWithoutItsBracket", "[S\r\nK=1\r\n", 1, 2},
    };
    for (const Case& c : cases) {
        // Starts at 99 so that a count of zero shows it was written.
        std::size_t count = 99;
        const auto line = IniFile::FromBytes(c.bytes).FirstUnreadableLine(&count);
        EXPECT_EQ(line ? line->number : 0, c.line) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
    EXPECT_EQ(IniFile::FromBytes("[S]\r\nK=1\r\nwhat?\r\n").FirstUnreadableLine()->text, "what?");
    // Section names match without regard to case, and only header lines count as sections.
    EXPECT_TRUE(IniFile::FromBytes("[s]\r\n").HasSection("S"));
    EXPECT_FALSE(IniFile::FromBytes("S=1\r\n").HasSection("S"));
}

TEST(IniFile, RandomBytesReadAndTakeNewValues) {
    // Bytes drawn mostly from the characters that give INI files their structure, so that the
    // damaged files look like real ones; each gets the fixed encodings' marks in turn.
    using namespace std::string_literals;
    // The alphabet holds the structural characters, BOM and byte-order-mark bytes, NUL and bytes
    // that cannot be decoded. The fixed seed repeats the same 2000 inputs on every run.
    const std::string alphabet = "[]=;\r\n \"KS\x81\x95\xB6\xFF\xFE\xEF\xBB\xBF\0\xD8\x0A"s;
    const std::string marks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    std::mt19937 random(12345);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = marks[round % 4];
        const int length = static_cast<int>(random() % 64);
        for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
        IniFile ini = IniFile::FromBytes(bytes);
        (void)ini.Get("S", "K");
        ini.Set("S", "K", "値");
        ini.Set("T", "K", "2");
        const IniFile again = IniFile::FromBytes(ini.ToBytes());
        EXPECT_EQ(again.Get("S", "K"), "値") << testing::PrintToString(bytes);
        EXPECT_EQ(again.Get("T", "K"), "2") << testing::PrintToString(bytes);
    }
}

}  // namespace
}  // namespace orvik::app
