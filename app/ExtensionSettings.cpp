#include "app/ExtensionSettings.h"

#include <array>

namespace orvik::app {

namespace {

constexpr std::array kKeys{
    ExtensionKey{"Bunkatu", &ExtensionSettings::widestSplit},
    ExtensionKey{"Tsubo", &ExtensionSettings::tsuboRow},
};

}  // namespace

std::span<const ExtensionKey> ExtensionKeys() { return kKeys; }

ExtensionSettings ReadExtensionSettings(const IniFile& ini) {
    ExtensionSettings settings;
    for (const ExtensionKey& key : kKeys) {
        if (const auto value = ini.Get(kExtensionSection, key.name); value && !value->empty()) {
            settings.*key.flag = *value != "0";
        }
    }
    return settings;
}

void WriteExtensionSettings(IniFile& ini, const ExtensionSettings& settings) {
    for (const ExtensionKey& key : kKeys) ini.Set(kExtensionSection, key.name, settings.*key.flag ? "1" : "0");
}

}  // namespace orvik::app
