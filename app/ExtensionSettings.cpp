/*
 * Reads and writes the keys that the key table puts in the extension section, reaching each
 * settings field through the member pointers of its control's row. A key is stored as text, as a
 * choice index, or otherwise as a switch written "1" or "0". Reading falls back to the value in a
 * default-constructed settings object. Writing compares against the same defaults, so a key the
 * file lacks stays out of it while it keeps its default.
 */
#include "app/ExtensionSettings.h"

#include <charconv>
#include <string>
#include <system_error>

namespace orvik::app {

namespace {

using S = settings::ToolSettings;

bool InSection(const SettingKey& key) { return key.section == kExtensionSection; }

// The stored text of a key's value.
std::string StoredText(const SettingKey& key, const S& settings) {
    const ControlRow& row = Row(key.control);
    if (key.stored == StoredAs::Text) return settings.*row.text;
    if (key.stored == StoredAs::Choice) return std::to_string(settings.*row.number);
    // Every other storage kind is written as a switch, the same "1"/"0" text that
    // ReadExtensionSettings reads back.
    return settings.*row.flag ? "1" : "0";
}

}  // namespace

const SettingKey* FindExtensionKey(std::string_view name) {
    for (const SettingKey& key : kSettingKeys) {
        if (InSection(key) && key.key == name) return &key;
    }
    return nullptr;
}

std::optional<int> ChoiceIndex(const SettingKey& key, std::string_view text) {
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // Trailing characters reject the text: "12x" parses as 12 but stops short of the end, so it
    // gives nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // With three items, "2" gives 2 while "3" and "-1" give nothing.
    if (index < 0 || index >= static_cast<int>(Row(key.control).items.size())) return std::nullopt;
    return index;
}

void ReadExtensionSettings(const IniFile& ini, S& settings) {
    const S defaults;
    for (const SettingKey& key : kSettingKeys) {
        if (!InSection(key)) continue;
        const ControlRow& row = Row(key.control);
        const auto value = ini.Get(kExtensionSection, key.key);
        switch (key.stored) {
            case StoredAs::Text:
                settings.*row.text = value ? *value : defaults.*row.text;
                break;
            case StoredAs::Choice: {
                const std::optional<int> index = value ? ChoiceIndex(key, *value) : std::nullopt;
                settings.*row.number = index ? *index : defaults.*row.number;
                break;
            }
            default:
                // An empty value counts as missing; "0" is off and any other text, "no" included,
                // is on.
                settings.*row.flag = value && !value->empty() ? *value != "0" : defaults.*row.flag;
                break;
        }
    }
}

void WriteExtensionSettings(IniFile& ini, const S& settings) {
    const S defaults;
    for (const SettingKey& key : kSettingKeys) {
        if (!InSection(key)) continue;
        const std::string text = StoredText(key, settings);
        // A default value is skipped only while Get finds no readable value for the key, so a key
        // the file already holds is always brought up to date.
        if (text == StoredText(key, defaults) && !ini.Get(kExtensionSection, key.key)) continue;
        ini.Set(kExtensionSection, key.key, text);
    }
}

}  // namespace orvik::app
