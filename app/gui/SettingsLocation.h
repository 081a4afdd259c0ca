// Where orvik-gui keeps its settings file: next to the program file, as the tool window always
// has, or in the user's configuration folder when the program's folder is not writable.
#pragma once

#include <filesystem>

namespace orvik::app::gui {

std::filesystem::path ChooseSettingsFile(const std::filesystem::path& programFile,
                                         const std::filesystem::path& configFolder);

// The choice for the running program (QCoreApplication must exist).
std::filesystem::path SettingsFileOfProgram();

}  // namespace orvik::app::gui
