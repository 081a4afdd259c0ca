// A message sink for tests and benchmarks: records every message box and answers from
// a scripted queue, or with a default per button set when the queue is empty.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "host/Messages.h"

namespace orvik::host {

struct ShownMessage {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

class RecordingMessageSink : public IMessageSink {
public:
    std::vector<ShownMessage> shown;
    std::deque<MessageAnswer> answers;  // taken from the front, one per message
    MessageAnswer okDefault = MessageAnswer::Ok;
    MessageAnswer yesNoDefault = MessageAnswer::Yes;

    MessageAnswer Show(const std::string& text, const std::string& caption, MessageIcon icon,
                       MessageButtons buttons) override;
};

}  // namespace orvik::host
