/*
 * Prints each message box as one line of "CAPTION: TEXT", keeps it in order, and gives the answer
 * that lets the command go on.
 */
#include "app/cli/StreamMessageSink.h"

namespace orvik::app::cli {

host::MessageAnswer StreamMessageSink::Show(const std::string& text, const std::string& caption,
                                            host::MessageIcon, host::MessageButtons buttons) {
    // A message of several lines stays one line of output.
    std::string oneLine;
    // Carriage returns are dropped and line feeds become spaces: "a\r\nb" prints as "a b".
    for (char c : text) {
        if (c == '\r') continue;
        oneLine += c == '\n' ? ' ' : c;
    }
    shown_.push_back(caption + ": " + oneLine);
    out_ << shown_.back() << std::endl;
    return buttons == host::MessageButtons::YesNo ? host::MessageAnswer::Yes
                                                  : host::MessageAnswer::Ok;
}

void StreamMessageSink::NoteQuietFailure(const std::string& text) {
    Show(text, "orvik", host::MessageIcon::Stop, host::MessageButtons::Ok);
}

}  // namespace orvik::app::cli
