#include "app/SettingsFile.h"

#include "app/ExtensionSettings.h"
#include "base/AtomicFile.h"
#include "base/NumberText.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

namespace orvik::app {

namespace fs = std::filesystem;

namespace {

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

int IntegerOr(const std::optional<std::string>& value, int fallback) {
    return value ? base::TextToIntDef(*value, fallback) : fallback;
}

// What a missing key gives: its own text where it has one, else as stored the default of the
// field its control shows.
std::string Fallback(const SettingKey& key) {
    if (!key.missing.empty()) return std::string(key.missing);
    const settings::ToolSettings defaults;
    const ControlRow& row = Row(key.control);
    if (row.text) return defaults.*row.text;
    if (row.flag) return defaults.*row.flag ? "1" : "0";
    if (row.number) return std::to_string(defaults.*row.number);
    return "";
}

}  // namespace

fs::path SettingsPathFor(const fs::path& programFile) {
    fs::path path = programFile;
    path.replace_extension(".ini");
    return path;
}

void ApplySettings(ToolModel& model, const IniFile& ini, const ScreenMetrics& screen) {
    WindowPosition place = model.Placement();
    for (const SettingKey& key : kSettingKeys) {
        if (key.section == kExtensionSection) continue;  // ReadExtensionSettings
        const std::optional<std::string> value = ini.Get(key.section, key.key);
        const std::string fallbackText = Fallback(key);
        const int fallback = base::TextToIntDef(fallbackText, 0);
        switch (key.stored) {
            case StoredAs::WindowTop:
                // Used as read: a position off the screen stays off the screen.
                place.top = IntegerOr(value, (screen.screenHeight - screen.windowHeight) / 2);
                model.SetPlacement(place);
                break;
            case StoredAs::WindowLeft:
                place.left = IntegerOr(value, (screen.screenWidth - screen.windowWidth) / 2);
                model.SetPlacement(place);
                break;
            case StoredAs::Text:
                model.SetText(key.control, value.value_or(fallbackText));
                break;
            case StoredAs::Checked:
                model.SetChecked(key.control, IntegerOr(value, fallback) != 0);
                break;
            case StoredAs::ItemIndex:
                model.SetItemIndex(key.control, IntegerOr(value, fallback));
                break;
            case StoredAs::Position:
                model.SetSpinnerPosition(key.control, IntegerOr(value, fallback));
                break;
            case StoredAs::Rounding:
                model.SetRounding(key.control, IntegerOr(value, fallback));
                break;
            case StoredAs::Switch:
            case StoredAs::Choice:
                break;
        }
    }
    ReadExtensionSettings(ini, model.Settings());
}

bool LoadSettings(ToolModel& model, const fs::path& file, const ScreenMetrics& screen) {
    std::error_code error;
    if (!fs::exists(file, error)) return false;
    ApplySettings(model, ReadSettingsFile(file), screen);
    return true;
}

void StoreSettings(const ToolModel& model, IniFile& ini) {
    for (const SettingKey& key : kSettingKeys) {
        if (key.section == kExtensionSection) continue;  // WriteExtensionSettings
        std::string value;
        switch (key.stored) {
            case StoredAs::WindowTop: value = std::to_string(model.Placement().top); break;
            case StoredAs::WindowLeft: value = std::to_string(model.Placement().left); break;
            case StoredAs::Text: value = model.Text(key.control); break;
            case StoredAs::Checked: value = model.Checked(key.control) ? "1" : "0"; break;
            case StoredAs::ItemIndex: value = std::to_string(model.ItemIndex(key.control)); break;
            case StoredAs::Position: value = std::to_string(model.Position(key.control)); break;
            case StoredAs::Rounding:
                value = std::to_string(model.Settings().*Row(key.control).number);
                break;
            case StoredAs::Switch:
            case StoredAs::Choice:
                break;
        }
        ini.Set(key.section, key.key, value);
    }
    WriteExtensionSettings(ini, model.Settings());
}

void SaveSettings(const ToolModel& model, const fs::path& file) {
    UpdateSettingsFile(file, [&](IniFile& ini) { StoreSettings(model, ini); });
}

IniFile ReadSettingsFile(const fs::path& file) { return IniFile::FromBytes(ReadBytes(file).value_or(std::string())); }

void UpdateSettingsFile(const fs::path& file, const std::function<void(IniFile&)>& store) {
    IniFile ini;
    std::error_code error;
    if (fs::exists(file, error)) {
        // Other keys and sections must survive, so a file that cannot be read is not replaced.
        std::optional<std::string> bytes = ReadBytes(file);
        if (!bytes) WriteFailed(file, "the existing file cannot be read");
        ini = IniFile::FromBytes(*bytes);
    }
    store(ini);
    ReplaceFileContents(file, ini.ToBytes());
}

void ReplaceFileContents(const fs::path& file, std::string_view bytes) {
    std::error_code error;
    // Through a link the target is replaced, not the link.
    fs::path target = fs::is_symlink(file, error) ? fs::weakly_canonical(file, error) : file;
    if (error || target.empty()) target = file;
    try {
        base::WriteFileAtomically(target, bytes);
    } catch (const std::exception& e) {
        WriteFailed(file, e.what());
    }
}

void StartToolWindow(ToolModel& model, const fs::path& file, const ScreenMetrics& screen) {
    LoadSettings(model, file, screen);
    model.FinishStart();
}

}  // namespace orvik::app
