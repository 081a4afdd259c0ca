/*
 * Checks settings before any step runs and words each problem as one line. UnusableSetting refuses
 * line breaks in --set values and text settings, then, step by step, applies through Fault the
 * rule that each used setting's key carries; the kUses and kTriangleUses tables say which fields a
 * step reads. SettingsFileWarning, RefusedChoice and AdjustedSpinners look at the raw file
 * instead, all finding keys through settings::kSettingKeys. Values put into messages pass through
 * Shown, so a long value or one with control characters stays on one short line.
 */
#include "app/cli/SettingsCheck.h"

#include <algorithm>
#include <stdexcept>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Controls.h"
#include "settings/SettingKeys.h"
#include "app/SheetSettings.h"
#include "base/NumberText.h"

namespace orvik::app::cli {

namespace {

using C = ControlId;
using S = settings::ToolSettings;
using settings::Check;
using settings::SettingKey;

struct Use {
    C button;                           // the step
    std::string S::*field;              // the text setting it reads
    int method = -1;  // read only under this area method (RadioGroup1); -1: always
};

// What the steps that write triangles read: lengths and numbers on their layers.
constexpr std::string S::*kTriangleUses[] = {
    &S::sideTextHeight, &S::numberTextHeight, &S::numberRadius, &S::textLayer, &S::sideLayer, &S::heightLayer,
};
// Button1 also has rows in kUses, so its sideA and sideB are checked before these shared fields.
constexpr C kTriangleSteps[] = {C::Button10, C::Button12, C::Button6, C::Button13, C::Button8, C::Button1, C::Button9};

// What the other steps read.
constexpr Use kUses[] = {
    {C::Button3, &S::tableTextHeight},       {C::Button3, &S::tableRowHeight},
    {C::Button3, &S::textLayer},             {C::Button3, &S::tableWidthsThreeSide, 0},
    {C::Button3, &S::tableWidthsBaseHeight, 1}, {C::Button15, &S::tableTextHeight},
    {C::Button15, &S::tableRowHeight},       {C::Button15, &S::textLayer},
    {C::Button15, &S::coordinateWidths},     {C::Button11, &S::sideTextHeight},
    {C::Button11, &S::textLayer},            {C::Button2, &S::rotateAngle},
    {C::Button5, &S::arrowSize},             {C::Button1, &S::sideA},
    {C::Button1, &S::sideB},
};

// Finds the key by comparing member pointers; a field absent from kSettingKeys is an error in the
// tables, so it throws logic_error rather than returning a message for the user.
const SettingKey& KeyOf(std::string S::*field) {
    for (const SettingKey& k : settings::kSettingKeys) {
        if (k.text == field) return k;
    }
    throw std::logic_error("a text setting without a key");
}

// The value as a message shows it: control characters as ?, shortened when long.
std::string Shown(std::string_view value) {
    // Counts bytes, not characters: a 50-byte value is cut at byte 40, and if byte 40 is a
    // continuation byte (10xxxxxx) the cut moves back to that character's lead byte, so the whole
    // character is dropped.
    std::size_t cut = std::min<std::size_t>(value.size(), 40);
    // Never inside a UTF-8 character.
    while (cut < value.size() && cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    std::string shown(value.substr(0, cut));
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    if (cut < value.size()) shown += "…";
    return shown;
}

std::string Quoted(std::string_view key, std::string_view value) { return std::string(key) + "=" + Shown(value); }

// Counts every byte that is not a UTF-8 continuation byte, which gives one per character: "地番" is
// 6 bytes and 2 characters, and the 255 limit is applied to this count.
std::size_t CharacterCount(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool IsForbiddenInName(char c) {
    return static_cast<unsigned char>(c) < 0x20 || std::string_view("<>/\\\":;?*|=`").find(c) != std::string_view::npos;
}

// Declared ahead because WidthsFault and Fault call each other.
std::string Fault(Check rule, const std::string& value);

// Every comma-separated piece a length; how many there must be is the table's to say.
std::string WidthsFault(const std::string& value) {
    // Splits at every comma, so "1,,2" gives an empty middle piece and a trailing comma an empty
    // last piece, each judged by the Positive rule; the first bad piece ends the search.
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        const std::string piece = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!Fault(Check::Positive, piece).empty())
            return "each width must be a finite number above 0 and at most 1e12";
        if (comma == std::string::npos) return {};
        start = comma + 1;
    }
}

// Why the value does not pass the rule; empty when it does.
std::string Fault(Check rule, const std::string& value) {
    if (rule == Check::None) return {};
    if (rule == Check::Widths) return WidthsFault(value);
    if (rule == Check::LayerName) {
        if (value.empty()) return "a layer name cannot be empty";
        if (CharacterCount(value) > 255) return "a layer name has at most 255 characters";
        if (std::any_of(value.begin(), value.end(), IsForbiddenInName))
            return "a layer name cannot hold < > / \\ \" : ; ? * | = ` or control characters";
        return {};
    }
    // Every rule left here needs a finite number, and only Positive adds bounds, so an angle of
    // -30 passes while a height of 0 fails.
    double v = 0;
    try {
        v = base::TextToReal(value);
    } catch (const base::ConversionError&) {
        return "not a number";
    }
    if (!std::isfinite(v)) return "not a finite number";
    if (rule == Check::Positive && !(v > 0)) return "must be above 0";
    if (rule == Check::Positive && v > settings::kLargestLength) return "must be at most 1e12 (coordinates would overflow)";
    return {};
}

bool IsTriangleStep(C button) {
    return std::find(std::begin(kTriangleSteps), std::end(kTriangleSteps), button) != std::end(kTriangleSteps);
}

// The sections the tool reads: those of its keys and the sheet's.
std::vector<std::string_view> ReadSections() {
    // Keeps sections in first-seen order and lists each only once, however many keys share it; the
    // sheet section is added last.
    std::vector<std::string_view> sections;
    for (const SettingKey& k : settings::kSettingKeys) {
        if (std::find(sections.begin(), sections.end(), k.section) == sections.end()) sections.push_back(k.section);
    }
    sections.push_back(kSheetSection);
    return sections;
}

// The values a radio index, rounding or choice key takes, with their captions; empty for
// other keys.
std::vector<std::pair<int, std::string_view>> AllowedValues(const SettingKey& key) {
    std::vector<std::pair<int, std::string_view>> values;
    for (std::size_t i = 0; i < key.items.size(); ++i) values.emplace_back(static_cast<int>(i), key.items[i]);
    return values;
}

std::string AllowedText(const std::vector<std::pair<int, std::string_view>>& values) {
    std::string text;
    for (const auto& [value, caption] : values)
        text += (text.empty() ? "" : ", ") + std::to_string(value) + " (" + std::string(caption) + ")";
    return text;
}

}  // namespace

std::optional<std::string> UnusableSetting(const settings::ToolSettings& settings, const Options& options) {
    constexpr const char* kLineBreak = ": a setting cannot hold a line break";
    // Line breaks are checked in every --set value and every text setting, whether or not a step
    // reads it; the checks below cover only the fields the steps use.
    for (const auto* sets : {&options.sets, &options.extensionSets}) {
        for (const auto& [key, value] : *sets) {
            if (value.find_first_of("\r\n") != std::string::npos) return Quoted(key, value) + kLineBreak;
        }
    }
    for (const SettingKey& k : settings::kSettingKeys) {
        if (!k.text) continue;
        const std::string& value = settings.*k.text;
        if (value.find_first_of("\r\n") != std::string::npos)
            return Quoted(k.key, value) + kLineBreak;
    }
    // Steps are checked in order and the first fault returns at once, so the message names just
    // one setting.
    for (const Step& step : options.steps) {
        const C button = step.command->button;
        auto check = [&](std::string S::*field) -> std::optional<std::string> {
            const SettingKey& key = KeyOf(field);
            const std::string& value = settings.*field;
            const std::string fault = Fault(key.check, value);
            if (fault.empty()) return std::nullopt;
            return Quoted(key.key, value) + ": " + fault + " (step " + step.typed + ")";
        };
        for (const Use& use : kUses) {
            // The method filter: with settings.method 0, a Button3 step checks
            // tableWidthsThreeSide and skips tableWidthsBaseHeight. A field that several steps use
            // is checked again for each of them.
            if (use.button != button || (use.method >= 0 && use.method != settings.method)) continue;
            if (auto fault = check(use.field)) return fault;
        }
        if (!IsTriangleStep(button)) continue;
        for (const auto field : kTriangleUses) {
            if (auto fault = check(field)) return fault;
        }
    }
    return std::nullopt;
}

}  // namespace orvik::app::cli

namespace orvik::app::cli {

// Returns nothing only when the file has a section the tool reads and no unreadable line; when
// both problems occur, the two parts are joined with "; ".
std::optional<std::string> SettingsFileWarning(const IniFile& file) {
    const std::vector<std::string_view> sections = ReadSections();
    const bool anyRead = std::any_of(sections.begin(), sections.end(),
                                     [&](std::string_view name) { return file.HasSection(name); });
    std::size_t count = 0;
    // count receives how many unreadable lines there are: with 3, the warning names the first one
    // and adds "(and 2 more such lines)".
    const std::optional<IniFile::UnreadableLine> line = file.FirstUnreadableLine(&count);
    if (anyRead && !line) return std::nullopt;
    std::string warning;
    if (!anyRead) {
        std::string names;
        for (std::string_view name : sections) names += (names.empty() ? "[" : ", [") + std::string(name) + "]";
        warning = "no section the tool reads (" + names + "), defaults used";
    }
    if (line) {
        warning += (warning.empty() ? "" : "; ") + std::string("line ") + std::to_string(line->number) +
                   " cannot be read: \"" + Shown(line->text) + "\"";
        if (count > 1) warning += " (and " + std::to_string(count - 1) + " more such lines)";
    }
    return warning;
}

std::optional<std::string> RefusedChoice(const IniFile& settings) {
    for (const SettingKey& key : settings::kSettingKeys) {
        const auto values = AllowedValues(key);
        if (values.empty()) continue;
        const std::optional<std::string> text = settings.Get(key.section, key.key);
        // An absent key or an empty value is left to its default and not refused.
        if (!text || text->empty()) continue;
        const std::optional<int> value = base::TextToInt(*text);
        // A text that is no integer gives no value and is refused like an index out of range: with
        // two items, both "5" and "x" fail.
        const bool allowed = value && std::any_of(values.begin(), values.end(), [&](const auto& v) { return v.first == *value; });
        if (!allowed) return Quoted(key.key, *text) + ": not one of " + AllowedText(values);
    }
    return std::nullopt;
}

std::vector<std::string> AdjustedSpinners(const IniFile& settings) {
    std::vector<std::string> notes;
    for (const SettingKey& key : settings::kSettingKeys) {
        if (key.stored != settings::StoredAs::Position) continue;
        const std::optional<std::string> text = settings.Get(key.section, key.key);
        if (!text) continue;
        const settings::Range range = key.range;
        const std::optional<int> value = base::TextToInt(*text);
        if (!value) {
            // The fallback is the field's value in a default-constructed ToolSettings, read
            // through the key's int member pointer.
            const int fallback = settings::ToolSettings{}.*key.number;
            notes.push_back(Quoted(key.key, *text) + " → " + std::to_string(fallback) + " (not an integer: its default)");
        } else if (*value < range.min || *value > range.max) {
            // Out of range is clamped: "-1" with range 0 to 6 becomes 0 and "9" becomes 6; a value
            // inside the range gives no note.
            notes.push_back(Quoted(key.key, *text) + " → " + std::to_string(std::clamp(*value, range.min, range.max)) +
                            " (its spinner goes from " + std::to_string(range.min) + " to " + std::to_string(range.max) + ")");
        }
    }
    return notes;
}

}  // namespace orvik::app::cli
