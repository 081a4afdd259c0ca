// Message boxes of the command line, and the errors quiet commands swallow: printed as
// "CAPTION: TEXT", one a line, and counted.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/Messages.h"

namespace orvik::app::cli {

class StreamMessageSink : public host::IMessageSink {
public:
    explicit StreamMessageSink(std::ostream& out) : out_(out) {}

    // OK for an OK box, Yes for a question: the answer that lets the command go on.
    host::MessageAnswer Show(const std::string& text, const std::string& caption,
                             host::MessageIcon icon, host::MessageButtons buttons) override;
    // Told as a message of caption "orvik", so that the step counts as failed.
    void NoteQuietFailure(const std::string& text) override;

    int Count() const { return static_cast<int>(shown_.size()); }
    const std::vector<std::string>& Shown() const { return shown_; }  // "CAPTION: TEXT", in order

private:
    std::ostream& out_;
    std::vector<std::string> shown_;
};

}  // namespace orvik::app::cli
