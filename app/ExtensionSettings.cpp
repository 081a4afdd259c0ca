#include "app/ExtensionSettings.h"

#include <array>

namespace orvik::app {

namespace {

constexpr std::array kKeys{
    ExtensionKey{.name = "Bunkatu", .flag = &ExtensionSettings::widestSplit},
    ExtensionKey{.name = "Tsubo", .flag = &ExtensionSettings::tsuboRow},
    ExtensionKey{.name = "Haba3", .text = &ExtensionSettings::coordinateWidths},
    ExtensionKey{.name = "Yumigata", .flag = &ExtensionSettings::arcRows},
};

}  // namespace

std::span<const ExtensionKey> ExtensionKeys() { return kKeys; }

const ExtensionKey* FindExtensionKey(std::string_view name) {
    for (const ExtensionKey& key : kKeys) {
        if (key.name == name) return &key;
    }
    return nullptr;
}

ExtensionSettings ReadExtensionSettings(const IniFile& ini) {
    ExtensionSettings settings;
    for (const ExtensionKey& key : kKeys) {
        const auto value = ini.Get(kExtensionSection, key.name);
        if (!value) continue;
        if (key.text) {
            settings.*key.text = *value;
        } else if (!value->empty()) {
            settings.*key.flag = *value != "0";
        }
    }
    return settings;
}

void WriteExtensionSettings(IniFile& ini, const ExtensionSettings& settings) {
    const ExtensionSettings defaults;
    for (const ExtensionKey& key : kKeys) {
        const bool changed = key.text ? settings.*key.text != defaults.*key.text : settings.*key.flag != defaults.*key.flag;
        if (!changed && !ini.Get(kExtensionSection, key.name)) continue;
        ini.Set(kExtensionSection, key.name, key.text ? settings.*key.text : (settings.*key.flag ? "1" : "0"));
    }
}

}  // namespace orvik::app
