/*
 * Records each Show call, then answers from the front of the scripted queue. Once the queue is
 * empty, YesNo buttons get yesNoDefault and every other button set gets okDefault.
 */
#include "tests/support/RecordingMessageSink.h"

namespace orvik::host {

MessageAnswer RecordingMessageSink::Show(const std::string& text, const std::string& caption,
                                         MessageIcon icon, MessageButtons buttons) {
    shown.push_back({text, caption, icon, buttons});
    if (!answers.empty()) {
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return buttons == MessageButtons::YesNo ? yesNoDefault : okDefault;
}

}  // namespace orvik::host
