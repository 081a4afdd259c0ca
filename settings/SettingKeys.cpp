/*
 * Looks up keys of the settings table and turns their values into the text the file stores.
 * DefaultText falls back on StoredText of a fresh ToolSettings, so a missing key reads like a
 * stored default.
 */
#include "settings/SettingKeys.h"

#include <charconv>
#include <system_error>

namespace orvik::settings {

const SettingKey* FindSettingKey(std::string_view name) {
    for (const SettingKey& key : kSettingKeys) {
        // Form keys are skipped, so the window's place (Top, Left) is never found by name; the
        // first match in table order wins.
        if (key.section != kFormSection && key.key == name) return &key;
    }
    return nullptr;
}

std::optional<int> ChoiceIndex(const SettingKey& key, std::string_view text) {
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // Trailing text fails: "2x" stops before its end. A sign "+1" fails too, since from_chars
    // takes no '+'.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // With the four 地目 items, "3" gives 3 and "4" gives nothing.
    if (index < 0 || index >= static_cast<int>(key.items.size())) return std::nullopt;
    return index;
}

std::string StoredText(const SettingKey& key, const ToolSettings& settings) {
    if (key.text) return settings.*key.text;
    if (key.flag) return settings.*key.flag ? "1" : "0";
    if (key.number) return std::to_string(settings.*key.number);
    return "";
}

std::string DefaultText(const SettingKey& key) {
    // Here Yajirusi gives "400.0" where ToolSettings holds "400".
    if (!key.missing.empty()) return std::string(key.missing);
    return StoredText(key, ToolSettings{});
}

bool IsWrittenWhenChanged(const SettingKey& key) { return key.section == kExtensionSection; }

}  // namespace orvik::settings
