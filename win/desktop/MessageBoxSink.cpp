/*
 * Turns the host's icon and button choice into a MessageBoxW style, shows the box, and turns its
 * return value back into a host answer.
 */
#include "win/desktop/MessageBoxSink.h"

#include "base/WideText.h"

namespace orvik::win {

UINT MessageBoxStyle(host::MessageIcon icon, host::MessageButtons buttons) {
    // Any button set other than YesNo gets a plain OK box.
    UINT style = buttons == host::MessageButtons::YesNo ? MB_YESNO : MB_OK;
    switch (icon) {
        case host::MessageIcon::None: break;
        case host::MessageIcon::Stop: style |= MB_ICONSTOP; break;
        case host::MessageIcon::Question: style |= MB_ICONQUESTION; break;
        case host::MessageIcon::Information: style |= MB_ICONINFORMATION; break;
    }
    return style;
}

host::MessageAnswer MessageBoxAnswer(int result, host::MessageButtons buttons) {
    // An OK-only box always answers Ok, even when MessageBoxW returned 0 for failure; otherwise
    // only IDYES counts as Yes.
    if (buttons == host::MessageButtons::Ok) return host::MessageAnswer::Ok;
    return result == IDYES ? host::MessageAnswer::Yes : host::MessageAnswer::No;
}

host::MessageAnswer MessageBoxSink::Show(const std::string& text, const std::string& caption,
                                         host::MessageIcon icon, host::MessageButtons buttons) {
    // With no owner window the box is task-modal, so the thread's top-level windows are disabled
    // while it is shown.
    const UINT style = MessageBoxStyle(icon, buttons) | (owner_ ? 0 : MB_TASKMODAL);
    return MessageBoxAnswer(::MessageBoxW(owner_, base::Wide(text).c_str(), base::Wide(caption).c_str(), style),
                            buttons);
}

}  // namespace orvik::win
