/*
 * Loads and saves the tool's settings in an INI file beside the program, using IniFile so that
 * lines it does not change keep their bytes. Loading reads the form section's window position keys
 * and centres the window where a key is missing. It then reads the settings and extension sections
 * into a copy of the model's settings, which the model takes whole. Saving re-reads the existing
 * file, refusing to overwrite one it cannot read, sets the position and settings keys, and
 * replaces the contents through WriteFileAtomically. Write failures surface as SettingsWriteError
 * carrying the path and the reason.
 */
#include "app/SettingsFile.h"

#include "base/AtomicFile.h"
#include "base/NumberText.h"
#include "settings/SettingKeys.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

namespace orvik::app {

namespace fs = std::filesystem;

namespace {

// Gives nothing for a missing path, a non-regular file, a stream that fails to open or a read that
// leaves it bad; an empty regular file gives an empty string.
std::optional<std::string> ReadBytes(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return bytes;
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
}

[[noreturn]] void WriteFailed(const fs::path& file, const std::string& reason) {
    throw SettingsWriteError("Unable to write to " + file.string() + ": " + reason);
}

// A missing key gives the fallback; present text goes to TextToIntDef with that same fallback.
int IntegerOr(const std::optional<std::string>& value, int fallback) {
    return value ? base::TextToIntDef(*value, fallback) : fallback;
}

using settings::SettingKey;
using settings::StoredAs;

// A key of section Orvik_Ext is read leniently: an empty switch and a choice that is none of its
// indexes keep their defaults; the window's own keys are read as the window's controls take
// them.
void ReadKey(const SettingKey& key, const std::optional<std::string>& value, settings::ToolSettings& s) {
    const std::string fallbackText = settings::DefaultText(key);
    // A number kind's fallback is its default text parsed with 0 in its place.
    const int fallback = base::TextToIntDef(fallbackText, 0);
    switch (key.stored) {
        // The position keys are read by ApplySettings instead.
        case StoredAs::WindowTop:
        case StoredAs::WindowLeft:
            break;
        case StoredAs::Text:
            s.*key.text = value.value_or(fallbackText);
            break;
        case StoredAs::Checked:
            s.*key.flag = IntegerOr(value, fallback) != 0;
            break;
        case StoredAs::ItemIndex: {
            const int index = IntegerOr(value, fallback);
            // An out-of-range index falls to 0, not to the default: with 4 items, 7 and -1 both
            // give 0.
            s.*key.number = index >= 0 && index < static_cast<int>(key.items.size()) ? index : 0;
            break;
        }
        case StoredAs::Position:
            // A position out of range is pulled to the nearest bound: with range 0..10, 15 gives
            // 10.
            s.*key.number = std::clamp(IntegerOr(value, fallback), key.range.min, key.range.max);
            break;
        case StoredAs::Rounding: {
            const int mode = IntegerOr(value, fallback);
            // Only modes 1 and 2 survive; any other number gives 0.
            s.*key.number = mode == 1 || mode == 2 ? mode : 0;
            break;
        }
        case StoredAs::Switch:
            // An empty value counts as missing, and then the default text decides: the switch is
            // on unless that text is "0".
            s.*key.flag = value && !value->empty() ? *value != "0" : fallbackText != "0";
            break;
        case StoredAs::Choice:
            // A present choice that ChoiceIndex rejects also takes the default index.
            s.*key.number = value ? settings::ChoiceIndex(key, *value).value_or(fallback) : fallback;
            break;
    }
}

}  // namespace

fs::path SettingsPathFor(const fs::path& programFile) {
    fs::path path = programFile;
    // For example, tool.exe becomes tool.ini in the same folder.
    path.replace_extension(".ini");
    return path;
}

void ReadToolSection(const IniFile& ini, std::string_view section, settings::ToolSettings& settings) {
    for (const SettingKey& key : settings::kSettingKeys) {
        if (key.section == section) ReadKey(key, ini.Get(key.section, key.key), settings);
    }
}

void ReadToolSettings(const IniFile& ini, settings::ToolSettings& settings) {
    ReadToolSection(ini, settings::kSettingsSection, settings);
    ReadToolSection(ini, settings::kExtensionSection, settings);
    // The scale spinner shows its power of ten at once.
    settings.scaleDivisor = settings::PowerOfTenText(settings.scaleExponent);
}

void WriteToolSettings(IniFile& ini, const settings::ToolSettings& settings) {
    const settings::ToolSettings defaults;
    for (const SettingKey& key : settings::kSettingKeys) {
        // Position keys are written by StoreSettings.
        if (key.section == settings::kFormSection) continue;
        const std::string text = settings::StoredText(key, settings);
        const bool unchanged = text == settings::StoredText(key, defaults) && !ini.Get(key.section, key.key);
        // Only keys flagged IsWrittenWhenChanged are skipped, and only while they equal their
        // default and the file holds no readable value for them.
        if (settings::IsWrittenWhenChanged(key) && unchanged) continue;
        ini.Set(key.section, key.key, text);
    }
}

void ApplySettings(ToolModel& model, const IniFile& ini, const ScreenMetrics& screen) {
    WindowPosition place = model.Placement();
    for (const SettingKey& key : settings::kSettingKeys) {
        if (key.section != settings::kFormSection) continue;
        // Used as read: a position off the screen stays off the screen.
        const bool top = key.stored == StoredAs::WindowTop;
        // With a 1080-high screen and a 600-high window, a missing top gives (1080 - 600) / 2 =
        // 240.
        const int centred =
            top ? (screen.screenHeight - screen.windowHeight) / 2 : (screen.screenWidth - screen.windowWidth) / 2;
        (top ? place.top : place.left) = IntegerOr(ini.Get(key.section, key.key), centred);
    }
    model.SetPlacement(place);
    settings::ToolSettings loaded = model.Settings();
    ReadToolSettings(ini, loaded);
    model.TakeSettings(loaded);
}

bool LoadSettings(ToolModel& model, const fs::path& file, const ScreenMetrics& screen) {
    std::error_code error;
    // If the file is missing, or its existence cannot be checked, the model is left untouched. An
    // existing file that cannot be read parses as empty, so every key takes its default or centred
    // value.
    if (!fs::exists(file, error)) return false;
    ApplySettings(model, ReadSettingsFile(file), screen);
    return true;
}

void StoreSettings(const ToolModel& model, IniFile& ini) {
    const WindowPosition place = model.Placement();
    for (const SettingKey& key : settings::kSettingKeys) {
        if (key.section != settings::kFormSection) continue;
        // Both position keys are written every time, unlike the skippable settings keys.
        ini.Set(key.section, key.key, std::to_string(key.stored == StoredAs::WindowTop ? place.top : place.left));
    }
    WriteToolSettings(ini, model.Settings());
}

void SaveSettings(const ToolModel& model, const fs::path& file) {
    UpdateSettingsFile(file, [&](IniFile& ini) { StoreSettings(model, ini); });
}

IniFile ReadSettingsFile(const fs::path& file) { return IniFile::FromBytes(ReadBytes(file).value_or(std::string())); }

void UpdateSettingsFile(const fs::path& file, const std::function<void(IniFile&)>& store) {
    IniFile ini;
    std::error_code error;
    // If existence cannot be determined, exists returns false and a fresh document replaces the
    // file.
    if (fs::exists(file, error)) {
        // Other keys and sections must survive, so a file that cannot be read is not replaced.
        std::optional<std::string> bytes = ReadBytes(file);
        if (!bytes) WriteFailed(file, "the existing file cannot be read");
        ini = IniFile::FromBytes(*bytes);
    }
    // The store callback edits only the in-memory document; nothing reaches disk until ToBytes
    // encodes the whole result.
    store(ini);
    ReplaceFileContents(file, ini.ToBytes());
}

void ReplaceFileContents(const fs::path& file, std::string_view bytes) {
    std::error_code error;
    // Through a link the target is replaced, not the link.
    fs::path target = fs::is_symlink(file, error) ? fs::weakly_canonical(file, error) : file;
    // If resolving the link fails or yields an empty path, the path as given is written.
    if (error || target.empty()) target = file;
    try {
        base::WriteFileAtomically(target, bytes);
    } catch (const std::exception& e) {
        // Any exception from the write becomes SettingsWriteError naming the requested path, not
        // the resolved target.
        WriteFailed(file, e.what());
    }
}

void StartToolWindow(ToolModel& model, const fs::path& file, const ScreenMetrics& screen) {
    // The result is ignored: without a file, the model keeps its own settings and placement, and
    // FinishStart runs either way.
    LoadSettings(model, file, screen);
    model.FinishStart();
}

}  // namespace orvik::app
