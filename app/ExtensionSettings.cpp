#include "app/ExtensionSettings.h"

#include <array>
#include <charconv>

namespace orvik::app {

namespace {

using S = settings::ToolSettings;

constexpr std::array kKeys{
    ExtensionKey{.name = "Bunkatu", .flag = &S::widestSplit},
    ExtensionKey{.name = "Tsubo", .flag = &S::tsuboRow},
    ExtensionKey{.name = "Haba3", .text = &S::coordinateWidths},
    ExtensionKey{.name = "Yumigata", .flag = &S::arcRows},
    ExtensionKey{.name = "Timoku", .choice = &S::landCategory, .choices = static_cast<int>(kLandCategoryItems.size())},
};

// The stored text of a key's value.
std::string StoredText(const ExtensionKey& key, const S& settings) {
    if (key.text) return settings.*key.text;
    if (key.choice) return std::to_string(settings.*key.choice);
    return settings.*key.flag ? "1" : "0";
}

}  // namespace

std::span<const ExtensionKey> ExtensionKeys() { return kKeys; }

std::optional<int> ChoiceIndex(const ExtensionKey& key, std::string_view text) {
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (index < 0 || index >= key.choices) return std::nullopt;
    return index;
}

const ExtensionKey* FindExtensionKey(std::string_view name) {
    for (const ExtensionKey& key : kKeys) {
        if (key.name == name) return &key;
    }
    return nullptr;
}

void ReadExtensionSettings(const IniFile& ini, S& settings) {
    const S defaults;
    for (const ExtensionKey& key : kKeys) {
        if (key.text) settings.*key.text = defaults.*key.text;
        if (key.flag) settings.*key.flag = defaults.*key.flag;
        if (key.choice) settings.*key.choice = defaults.*key.choice;
        const auto value = ini.Get(kExtensionSection, key.name);
        if (!value) continue;
        if (key.text) {
            settings.*key.text = *value;
        } else if (key.choice) {
            const std::optional<int> index = ChoiceIndex(key, *value);
            if (index) settings.*key.choice = *index;
        } else if (!value->empty()) {
            settings.*key.flag = *value != "0";
        }
    }
}

void WriteExtensionSettings(IniFile& ini, const S& settings) {
    const S defaults;
    for (const ExtensionKey& key : kKeys) {
        const std::string text = StoredText(key, settings);
        if (text == StoredText(key, defaults) && !ini.Get(kExtensionSection, key.name)) continue;
        ini.Set(kExtensionSection, key.name, text);
    }
}

}  // namespace orvik::app
