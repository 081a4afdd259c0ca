// The prompt line's Japanese: every prompt at which the engine's commands can wait for the user
// has its Japanese text; the commands' own prompts pass as they are.
#include <gtest/gtest.h>

#include <set>

#include "app/PromptText.h"
#include "tests/support/EngineFixture.h"

namespace orvik::app {
namespace {

TEST(PromptText, EveryPromptOfTheEnginesCommandsIsJapanese) {
    // Command texts that stop at each state of BOUNDARY, INSERT, MOVE and LEADER.
    const char* const texts[] = {
        "_-BOUNDARY ",        "_-BOUNDARY A ",       "_-BOUNDARY A B ",       "_-BOUNDARY A I ",
        "_-BOUNDARY A O ",    "_-INSERT ",           "_-INSERT T ",           "_-INSERT T S ",
        "_-INSERT T R ",      "_-INSERT T 0,0 ",     "_-INSERT T 0,0 1 ",     "_-INSERT T 0,0 1 1 ",
        "MOVE ",              "MOVE ALL\r\r",        "MOVE ALL\r\r0,0 ",     "MOVE ALL\r\rD ",    "MOVE W ",  "MOVE W 0,0 ",
        "_LEADER ",           "_LEADER 0,0 ",        "_LEADER 0,0 1,1 ",      "_LEADER 0,0 1,1 F ",
        "_LEADER 0,0 1,1 A ", "_LEADER 0,0 1,1 A\r\r",
    };
    std::set<std::string> prompts;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        testing::EngineFixture f;
        f.doc->Blocks()->Add({0, 0, 0}, "T")->AddLine({0, 0, 0}, {1, 0, 0});
        f.doc->ModelSpace()->AddLine({0, 0, 0}, {1, 0, 0});
        f.doc->SendCommand(text);
        ASSERT_EQ(f.user->Prompts().size(), 1u);  // the text stopped at a prompt, cancelled there
        prompts.insert(f.user->Prompts().back());
    }
    for (const std::string& p : prompts) {
        SCOPED_TRACE(p);
        const std::string japanese = JapanesePrompt(p);
        EXPECT_NE(japanese, p);
        EXPECT_TRUE(japanese.ends_with(": "));
    }
    EXPECT_EQ(prompts.size(), 23u);  // each of the table's prompts was reached
    EXPECT_TRUE(JapanesePrompt("Specify insertion point or [Basepoint/Scale/X/Y/Z/Rotate]: ").starts_with("挿入点を指定"));
    EXPECT_EQ(JapanesePrompt("TEXTを選択 : "), "TEXTを選択 : ");
}

}  // namespace
}  // namespace orvik::app
