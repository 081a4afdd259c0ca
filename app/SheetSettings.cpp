/*
 * Keeps the drawing sheet's settings as one table of keys, each pairing its name in the section
 * with a parser into a SheetSettings field and a writer back to text. Reading, writing, the --help
 * meanings and the lot-entry texts all walk that table in its order. Parsers throw
 * SheetSettingError for text they cannot use, and writers give the file's text, empty for a zone
 * or datum of 0. The lot-entry functions skip the page keys and Sakuseisya, so they move only the
 * entries that belong to one drawing.
 */
#include "app/SheetSettings.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace orvik::app {

namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// A whole decimal number within [low, high], nothing else (no sign, blanks or fraction).
std::optional<int> WholeNumber(std::string_view text, int low, int high) {
    // from_chars accepts a leading '-' but not '+' or blanks, so the explicit '-' test covers the
    // one sign it would take. text.empty() must come before text.front(), which is undefined on an
    // empty view.
    int value = 0;
    // ec catches text with no digits and values too large for int. The end test catches trailing
    // text: "250" with [1, 100000] gives 250, while "250 " or "2.5" stop early and give nullopt.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || ec != std::errc() || end != text.data() + text.size() ||
        value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

int ParseZone(std::string_view text) {
    if (auto zone = WholeNumber(text, 1, kZoneCount)) return *zone;
    throw SheetSettingError("Zahyoukei (平面直角座標系の番号) needs a number from 1 to 19, got " + Quoted(text));
}

int ParseDatum(std::string_view text) {
    // Only the exact texts are taken, so "2024 " or "24" throw.
    if (text == "2011" || text == "2024") return text == "2011" ? 2011 : 2024;
    throw SheetSettingError("Sokuti (測地成果) needs 2011 or 2024, got " + Quoted(text));
}

// A zone or datum of 0 means not given and is written as empty text. ReadSheetSettings skips empty
// values, so 0 reads back as 0 and never reaches ParseZone.
std::string NumberOrEmpty(int value) { return value == 0 ? "" : std::to_string(value); }

// One key of the section: how its text is taken into the record and written back from it.
struct SheetKey {
    // The exact spelling in the section, also compared by IsSheetKey and the lot-entry functions.
    std::string_view name;
    // Stores the value's text into the record; may throw SheetSettingError.
    void (*read)(SheetSettings&, std::string_view);
    std::string (*write)(const SheetSettings&);
    std::string_view meaning;  // for --help
};

// The member is a template argument rather than a capture, so both lambdas stay captureless and
// convert to the plain function pointers SheetKey holds.
template <std::string SheetSettings::*member>
constexpr SheetKey TextKey(std::string_view name, std::string_view meaning) {
    return {name, [](SheetSettings& s, std::string_view v) { s.*member = std::string(v); },
            [](const SheetSettings& s) { return s.*member; }, meaning};
}

// The order here is the order keys are read, written, listed for --help and given by
// LotEntryTexts.
constexpr std::array kKeys{
    SheetKey{"Syukusyaku", [](SheetSettings& s, std::string_view v) { s.scale = ParseScale(v); },
             [](const SheetSettings& s) { return std::to_string(s.scale); }, "the sheet's scale 1/N (as --scale)"},
    SheetKey{"Yousi", [](SheetSettings& s, std::string_view v) { s.paper = ParsePaper(v); },
             [](const SheetSettings& s) { return std::string(PaperName(s.paper)); }, "the sheet's paper (as --paper)"},
    SheetKey{"Muki", [](SheetSettings& s, std::string_view v) { s.orientation = ParseOrientation(v); },
             [](const SheetSettings& s) { return std::string(OrientationName(s.orientation)); },
             "the sheet's orientation (as --orientation)"},
    TextKey<&SheetSettings::district>("Tibankuiki", "地番区域"),
    TextKey<&SheetSettings::lotNumber>("Tiban", "地番"),
    TextKey<&SheetSettings::area>("Tiseki", "地積 in m² (default the 地積 row of the run's last table that has one)"),
    SheetKey{"Zahyoukei", [](SheetSettings& s, std::string_view v) { s.zone = ParseZone(v); },
             [](const SheetSettings& s) { return NumberOrEmpty(s.zone); }, "平面直角座標系の番号, 1 to 19"},
    SheetKey{"Sokuti", [](SheetSettings& s, std::string_view v) { s.datum = ParseDatum(v); },
             [](const SheetSettings& s) { return NumberOrEmpty(s.datum); }, "測地成果, 2011 or 2024"},
    TextKey<&SheetSettings::surveyDate>("Sokuryoubi", "測量年月日"),
    TextKey<&SheetSettings::author>("Sakuseisya", "作成者"),
    TextKey<&SheetSettings::applicant>("Sinseinin", "申請人"),
    TextKey<&SheetSettings::madeDate>("Sakuseibi", "作成年月日"),
};

}  // namespace

// Starts from `from` and puts back the four fields of `to` that stay: the page and the author.
// With to.scale 500 and from.lotNumber "123-4", the result has both.
SheetSettings WithLotEntries(SheetSettings to, const SheetSettings& from) {
    SheetSettings result = from;
    result.scale = to.scale;
    result.paper = to.paper;
    result.orientation = to.orientation;
    result.author = to.author;
    return result;
}

namespace {

// Whether the key is one WithLotEntries takes: neither the page nor 作成者.
bool IsLotKey(const SheetKey& key) {
    // The four keys outside the lot; every other key of kKeys is a lot entry.
    constexpr std::array<std::string_view, 4> kSurveyorKeys{"Syukusyaku", "Yousi", "Muki", "Sakuseisya"};
    return std::find(kSurveyorKeys.begin(), kSurveyorKeys.end(), key.name) == kSurveyorKeys.end();
}

}  // namespace

// An entry counts as blank when it writes the same text as a default SheetSettings, so empty
// strings and a zone or datum of 0 are left out. A record with only lotNumber "123-4" gives
// {"Tiban", "123-4"}.
std::vector<std::string> LotEntryTexts(const SheetSettings& settings) {
    const SheetSettings blank;
    std::vector<std::string> texts;
    for (const SheetKey& key : kKeys) {
        if (!IsLotKey(key) || key.write(settings) == key.write(blank)) continue;
        texts.emplace_back(key.name);
        texts.push_back(key.write(settings));
    }
    return texts;
}

SheetSettings WithLotEntryTexts(SheetSettings to, const std::vector<std::string>& texts) {
    SheetSettings entries;
    // Pairs are taken while a value follows its key; with 3 texts only i = 0 runs and the lone
    // last key is ignored. The test adds to i instead of subtracting from size, so an empty vector
    // does not wrap around.
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2) {
        for (const SheetKey& key : kKeys) {
            // Unknown names match no key and page or author keys are skipped. A key given twice
            // keeps its last value, because each read overwrites the same field of entries.
            if (key.name != texts[i] || !IsLotKey(key)) continue;
            try {
                key.read(entries, texts[i + 1]);
            } catch (const SheetSettingError&) {
                // A value the sheet cannot use is as good as none: the entry stays blank.
            }
        }
    }
    // entries starts from defaults, so every lot entry the texts do not set comes back blank. Its
    // page and author fields are replaced by those of `to`.
    return WithLotEntries(to, entries);
}

bool IsSheetKey(std::string_view name) {
    for (const SheetKey& key : kKeys) {
        if (key.name == name) return true;
    }
    return false;
}

std::vector<SheetKeyMeaning> SheetKeyMeanings() {
    std::vector<SheetKeyMeaning> meanings;
    for (const SheetKey& key : kKeys) meanings.push_back({key.name, key.meaning});
    return meanings;
}

// Comparing against PaperName makes the parser take exactly the spelling the writer gives, case
// included, so "a4" throws.
Paper ParsePaper(std::string_view text) {
    for (Paper paper : {Paper::A4, Paper::A3, Paper::B4}) {
        if (text == PaperName(paper)) return paper;
    }
    throw SheetSettingError("the paper (Yousi) must be A4, A3 or B4, got " + Quoted(text));
}

Orientation ParseOrientation(std::string_view text) {
    for (Orientation o : {Orientation::Auto, Orientation::Portrait, Orientation::Landscape}) {
        if (text == OrientationName(o)) return o;
    }
    throw SheetSettingError("the orientation (Muki) must be auto, portrait or landscape, got " + Quoted(text));
}

int ParseScale(std::string_view text) {
    if (auto scale = WholeNumber(text, kMinScale, kMaxScale)) return *scale;
    throw SheetSettingError("the scale (Syukusyaku) must be a whole number from 1 to 100000 (250 for 1/250), got " +
                            Quoted(text));
}

// A4 and any value outside the enum fall through to "A4".
std::string_view PaperName(Paper paper) {
    switch (paper) {
        case Paper::A3: return "A3";
        case Paper::B4: return "B4";
        case Paper::A4: break;
    }
    return "A4";
}

std::string_view OrientationName(Orientation orientation) {
    switch (orientation) {
        case Orientation::Portrait: return "portrait";
        case Orientation::Landscape: return "landscape";
        case Orientation::Auto: break;
    }
    return "auto";
}

// A missing or empty key keeps its default. An unusable value throws out of the whole read, and no
// partial record is returned.
SheetSettings ReadSheetSettings(const IniFile& ini) {
    SheetSettings settings;
    for (const SheetKey& key : kKeys) {
        const auto value = ini.Get(kSheetSection, key.name);
        if (value && !value->empty()) key.read(settings, *value);
    }
    return settings;
}

void WriteSheetSettings(IniFile& ini, const SheetSettings& settings) {
    const SheetSettings defaults;
    for (const SheetKey& key : kKeys) {
        const std::string value = key.write(settings);
        // A default value is skipped only while the file lacks the key. Scale 250 with no
        // Syukusyaku in the file is not written, 500 is written, and going back to 250 afterwards
        // rewrites the existing key as "250".
        if (value == key.write(defaults) && !ini.Get(kSheetSection, key.name)) continue;
        ini.Set(kSheetSection, key.name, value);
    }
}

}  // namespace orvik::app
