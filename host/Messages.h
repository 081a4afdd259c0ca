// Message boxes, the only way commands talk to the user besides the host's prompts.
#pragma once

#include <string>

#include "base/ApplicationTitle.h"

namespace orvik::host {

enum class MessageIcon { None, Stop, Question, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// The application title, caption of the general error handler's message box.
using base::kApplicationTitle;
// The two captions of the commands' own message boxes; each message keeps the one it has always
// had, which users know it by.
inline constexpr char kAcadCaption[] = "Acad_Orvik";
inline constexpr char kIjCaption[] = "IJ_Orvik";

class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    virtual MessageAnswer Show(const std::string& text, const std::string& caption,
                               MessageIcon icon, MessageButtons buttons) = 0;
    // The error that ended a quiet command without a word (not a cancelled pick). The windows
    // keep it quiet; the command line tells it.
    virtual void NoteQuietFailure(const std::string& /*text*/) {}
};

}  // namespace orvik::host
