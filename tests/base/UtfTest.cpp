/*
 * Checks Utf8Steps, which walks a UTF-8 byte string one step at a time, each step giving a code
 * point, its byte length and a malformed flag. One table drives the test, and for each row
 * IsValidUtf8 and ToUtf16 must agree with what the steps found.
 */
#include "base/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvik::base {
namespace {

struct StepsCase {
    const char* name;
    std::string bytes;
    std::vector<char32_t> codePoints;  // U+FFFD for each byte of a malformed sequence
    std::u16string utf16;
};

const StepsCase kStepsCases[] = {
    {"empty", "", {}, u""},
    {"ascii", "A1", {U'A', U'1'}, u"A1"},
    {"two, three and four bytes", "é求🗾", {U'é', U'求', U'🗾'}, u"é求🗾"},
    {"stray continuation byte", "a\x80" "b", {U'a', 0xFFFD, U'b'}, u"a\uFFFDb"},
    {"sequence cut short at the end", "a\xE6\xB1", {U'a', 0xFFFD, 0xFFFD}, u"a\uFFFD\uFFFD"},
    {"overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}, u"\uFFFD\uFFFD"},
    {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}, u"\uFFFD\uFFFD\uFFFD"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
};

TEST(Utf8StepsTest, ReadsEveryCodePointAndEachMalformedByteOnce) {
    for (const StepsCase& c : kStepsCases) {
        SCOPED_TRACE(c.name);
        std::vector<char32_t> codePoints;
        std::size_t bytes = 0;
        bool malformed = false;
        for (const Utf8Step& step : Utf8Steps(c.bytes)) {
            codePoints.push_back(step.cp);
            bytes += step.length;
            malformed = malformed || step.malformed;
        }
        EXPECT_EQ(codePoints, c.codePoints);
        // Summed step lengths equal the input size, so no byte is skipped or read twice; a
        // malformed sequence costs one U+FFFD per byte, as the four-byte row beyond U+10FFFF shows
        // with four.
        EXPECT_EQ(bytes, c.bytes.size());
        const bool hasReplacement = c.utf16.find(u'\uFFFD') != std::u16string::npos;
        // The table's valid rows hold no U+FFFD of their own, so a replacement in the UTF-16 marks
        // exactly the malformed rows.
        EXPECT_EQ(malformed, hasReplacement);
        EXPECT_EQ(IsValidUtf8(c.bytes), !hasReplacement);
        EXPECT_EQ(ToUtf16(c.bytes), c.utf16);
    }
}

}  // namespace
}  // namespace orvik::base
