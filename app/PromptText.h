// The Japanese text of the embedded engine's command-line prompts, as the host CAD's Japanese
// edition words them: what the prompt line shows while a command sent in English waits.
#pragma once

#include <string>
#include <string_view>

namespace orvik::app {

// The Japanese text of an engine prompt; any other prompt (the commands' own, already Japanese)
// as it is.
std::string JapanesePrompt(std::string_view prompt);

}  // namespace orvik::app
