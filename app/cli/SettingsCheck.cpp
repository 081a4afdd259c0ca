#include "app/cli/SettingsCheck.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/Controls.h"
#include "base/NumberText.h"

namespace orvik::app::cli {

namespace {

using C = ControlId;

enum class Rule { Positive, Finite, LayerName };

struct Use {
    C button;  // the step
    C edit;    // the text setting it reads
    Rule rule;
};

// What the steps that write triangles read: lengths and numbers on their layers.
constexpr Use kTriangleUses[] = {
    {C::None, C::Edit3, Rule::Positive},   {C::None, C::Edit5, Rule::Positive},
    {C::None, C::Edit6, Rule::Positive},   {C::None, C::Edit12, Rule::LayerName},
    {C::None, C::Edit15, Rule::LayerName}, {C::None, C::Edit19, Rule::LayerName},
};
constexpr C kTriangleSteps[] = {C::Button10, C::Button12, C::Button6, C::Button13, C::Button8, C::Button1, C::Button9};

// What the other steps read.
constexpr Use kUses[] = {
    {C::Button3, C::Edit9, Rule::Positive},   {C::Button3, C::Edit10, Rule::Positive},
    {C::Button3, C::Edit12, Rule::LayerName}, {C::Button15, C::Edit9, Rule::Positive},
    {C::Button15, C::Edit10, Rule::Positive}, {C::Button15, C::Edit12, Rule::LayerName},
    {C::Button11, C::Edit3, Rule::Positive},  {C::Button11, C::Edit12, Rule::LayerName},
    {C::Button2, C::Edit13, Rule::Finite},    {C::Button5, C::Edit14, Rule::Positive},
};

std::string_view KeyOf(C edit) {
    for (const SettingKey& k : kSettingKeys) {
        if (k.control == edit) return k.key;
    }
    return Row(edit).Name();
}

std::string Quoted(std::string_view key, std::string_view value) {
    constexpr std::size_t kShown = 40;
    std::string shown(value.substr(0, kShown));
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    if (value.size() > kShown) shown += "…";
    return std::string(key) + "=" + shown;
}

std::size_t CharacterCount(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool IsForbiddenInName(char c) {
    return static_cast<unsigned char>(c) < 0x20 || std::string_view("<>/\\\":;?*|=`").find(c) != std::string_view::npos;
}

// Why the value does not pass the rule; empty when it does.
std::string Fault(Rule rule, const std::string& value) {
    if (rule == Rule::LayerName) {
        if (value.empty()) return "a layer name cannot be empty";
        if (CharacterCount(value) > 255) return "a layer name has at most 255 characters";
        if (std::any_of(value.begin(), value.end(), IsForbiddenInName))
            return "a layer name cannot hold < > / \\ \" : ; ? * | = ` or control characters";
        return {};
    }
    double v = 0;
    try {
        v = base::TextToReal(value);
    } catch (const base::ConversionError&) {
        return "not a number";
    }
    if (!std::isfinite(v)) return "not a finite number";
    if (rule == Rule::Positive && !(v > 0)) return "must be above 0";
    return {};
}

bool IsTriangleStep(C button) {
    return std::find(std::begin(kTriangleSteps), std::end(kTriangleSteps), button) != std::end(kTriangleSteps);
}

}  // namespace

std::optional<std::string> UnusableSetting(const settings::ToolSettings& settings, const Options& options) {
    constexpr const char* kLineBreak = ": a setting cannot hold a line break";
    for (const auto* sets : {&options.sets, &options.extensionSets}) {
        for (const auto& [key, value] : *sets) {
            if (value.find_first_of("\r\n") != std::string::npos) return Quoted(key, value) + kLineBreak;
        }
    }
    for (const SettingKey& k : kSettingKeys) {
        const ControlRow& row = Row(k.control);
        if (!row.text) continue;
        const std::string& value = settings.*row.text;
        if (value.find_first_of("\r\n") != std::string::npos)
            return Quoted(k.key, value) + kLineBreak;
    }
    for (const Step& step : options.steps) {
        const C button = step.command->button;
        auto check = [&](C edit, Rule rule) -> std::optional<std::string> {
            const std::string& value = settings.*Row(edit).text;
            const std::string fault = Fault(rule, value);
            if (fault.empty()) return std::nullopt;
            return Quoted(KeyOf(edit), value) + ": " + fault + " (step " + step.typed + ")";
        };
        for (const Use& use : kUses) {
            if (use.button != button) continue;
            if (auto fault = check(use.edit, use.rule)) return fault;
        }
        if (!IsTriangleStep(button)) continue;
        for (const Use& use : kTriangleUses) {
            if (auto fault = check(use.edit, use.rule)) return fault;
        }
    }
    return std::nullopt;
}

}  // namespace orvik::app::cli
