// The settings file next to the program file: the window position and the stored settings,
// read once at start and written once at close.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string_view>

#include "app/IniFile.h"
#include "app/ToolModel.h"

namespace orvik::app {

// Screen size and the window's outer size, for centring a window whose file has no position.
struct ScreenMetrics {
    int screenWidth = 0;
    int screenHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
};

// The settings file could not be read back or written; the message names the file.
class SettingsWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program file's path with its extension replaced by ".ini".
std::filesystem::path SettingsPathFor(const std::filesystem::path& programFile);

// The settings the file gives over `settings`: every key of the window's sections in file
// order, as the window takes it (settings::StoredAs), a missing or unreadable one giving its
// default. Fields without a key keep their values.
void ReadToolSettings(const IniFile& ini, settings::ToolSettings& settings);
// The same for the keys of one section.
void ReadToolSection(const IniFile& ini, std::string_view section, settings::ToolSettings& settings);
// Writes every key of the window's sections; those of section Orvik_Ext only where the file
// holds them or they differ from their defaults, so that the file of a window whose last tab
// was never used keeps its bytes.
void WriteToolSettings(IniFile& ini, const settings::ToolSettings& settings);

// Applies the window position and every key in file order to the window, each missing or
// unreadable key giving its default. Returns false, changing nothing, when the file does not exist; a file that exists
// but cannot be read counts as an empty one.
bool LoadSettings(ToolModel& model, const std::filesystem::path& file, const ScreenMetrics& screen);
void ApplySettings(ToolModel& model, const IniFile& ini, const ScreenMetrics& screen);

// Writes the window position and every stored key into the file, keeping its other lines and
// its encoding. The new contents replace the file in one step (a temporary file in the same
// folder, then a rename), so a failure leaves the old file whole. Throws SettingsWriteError.
void SaveSettings(const ToolModel& model, const std::filesystem::path& file);
void StoreSettings(const ToolModel& model, IniFile& ini);

// The file as a document; an empty one when it does not exist or cannot be read.
IniFile ReadSettingsFile(const std::filesystem::path& file);
// Lets `store` set keys in the file's document and replaces the file with it in one step, as
// SaveSettings does for the window's keys. Throws SettingsWriteError.
void UpdateSettingsFile(const std::filesystem::path& file, const std::function<void(IniFile&)>& store);

// The start sequence after the window was created with its design values: load the file,
// compute the scale texts, show the first tab.
void StartToolWindow(ToolModel& model, const std::filesystem::path& file,
                     const ScreenMetrics& screen);

// Replaces file's contents with bytes in one step; throws SettingsWriteError naming the file.
void ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes);

}  // namespace orvik::app
