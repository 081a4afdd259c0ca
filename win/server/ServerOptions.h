// The command line of orvik-host.exe:
//   orvik-host.exe [--register|--unregister] [--script FILE] [--answer TEXT]...
//                  [--save-on-exit FILE] [--ready-event NAME] [--class-names AcDb|GcDb]
//                  [--explode variants|objects] [--type-info published|altered|none]
//                  [--refuse MEMBER] [DRAWING.dxf]
// Answers of the operator come in the order given; a script file holds one answer per line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "win/server/Dialect.h"

namespace orvik::win::server {

extern const char* const kUsage;

struct ServerOptions {
    enum class Action { Serve, Register, Unregister };
    Action action = Action::Serve;
    std::vector<std::string> answers;   // UTF-8, in order
    std::filesystem::path saveOnExit;   // empty: the drawing is not saved at the end
    std::filesystem::path drawing;      // empty: a new drawing
    std::wstring readyEvent;            // a named event set once the server can be found
    Dialect dialect;                    // how this host answers where hosts differ
};

// Throws std::invalid_argument with the reason (an unknown option, a missing value, an
// unreadable script file).
ServerOptions ParseServerOptions(const std::vector<std::wstring>& args);

}  // namespace orvik::win::server
