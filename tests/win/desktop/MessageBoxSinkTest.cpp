/*
 * Table-driven checks of the two mappings between the host's message-box vocabulary and Win32.
 * MessageBoxStyle combines one MB_ button flag with the MB_ICON flag for the icon; the None icon
 * adds no bits. MessageBoxAnswer turns MessageBox's return value back into an answer, and a zero
 * result falls back to No for YesNo and to Ok for Ok.
 */
#include <gtest/gtest.h>

#include "win/desktop/MessageBoxSink.h"

namespace orvik::win {
namespace {

using host::MessageAnswer;
using host::MessageButtons;
using host::MessageIcon;

TEST(MessageBoxStyle, IconAndButtons) {
    struct Case {
        MessageIcon icon;
        MessageButtons buttons;
        UINT style;
    };
    const Case cases[] = {
        {MessageIcon::None, MessageButtons::Ok, MB_OK},
        {MessageIcon::Stop, MessageButtons::Ok, MB_OK | MB_ICONHAND},
        {MessageIcon::Question, MessageButtons::YesNo, MB_YESNO | MB_ICONQUESTION},
        {MessageIcon::Information, MessageButtons::Ok, MB_OK | MB_ICONASTERISK},
        {MessageIcon::Stop, MessageButtons::YesNo, MB_YESNO | MB_ICONHAND},
        {MessageIcon::None, MessageButtons::YesNo, MB_YESNO},
    };
    // The streamed enum values identify which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxStyle(c.icon, c.buttons), c.style)
            << static_cast<int>(c.icon) << " " << static_cast<int>(c.buttons);
}

TEST(MessageBoxAnswer, FromWhatTheBoxReturned) {
    struct Case {
        int result;
        MessageButtons buttons;
        MessageAnswer answer;
    };
    // Zero is what MessageBox returns when it fails, so the expected answer there depends only on
    // the buttons.
    const Case cases[] = {
        {IDOK, MessageButtons::Ok, MessageAnswer::Ok},
        {IDYES, MessageButtons::YesNo, MessageAnswer::Yes},
        {IDNO, MessageButtons::YesNo, MessageAnswer::No},
        {0, MessageButtons::YesNo, MessageAnswer::No},  // the box could not be shown
        {0, MessageButtons::Ok, MessageAnswer::Ok},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxAnswer(c.result, c.buttons), c.answer) << c.result;
}

}  // namespace
}  // namespace orvik::win
