// Message boxes of Windows behind IMessageSink: MessageBoxW, owned by the tool window.
#pragma once

#include <windows.h>

#include "host/Messages.h"

namespace orvik::win {

// The MessageBoxW style for an icon and a button set.
UINT MessageBoxStyle(host::MessageIcon icon, host::MessageButtons buttons);
// The answer for what MessageBoxW returned; a box that could not be shown answers No to a
// question, so nothing is done without the user's yes.
host::MessageAnswer MessageBoxAnswer(int result, host::MessageButtons buttons);

class MessageBoxSink : public host::IMessageSink {
public:
    // owner: the window the boxes belong to; none makes them modal to the whole thread.
    explicit MessageBoxSink(HWND owner = nullptr) : owner_(owner) {}

    host::MessageAnswer Show(const std::string& text, const std::string& caption,
                             host::MessageIcon icon, host::MessageButtons buttons) override;

private:
    HWND owner_;
};

}  // namespace orvik::win
