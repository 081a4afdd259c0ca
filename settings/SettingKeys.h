// Every key of the settings file, once: its section, how it is stored, the ToolSettings field
// it sets, what its value may be and what it means. The settings file, --set, --help and the
// window's control rows all read this table.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/ToolSettings.h"

namespace orvik::settings {

inline constexpr std::string_view kFormSection = "Form";
inline constexpr std::string_view kSettingsSection = "LT_Orvik";
// The last tab's keys, in a section of their own so that the window's is written exactly as
// before; a key is written once the file holds it or its value differs from the default.
inline constexpr std::string_view kExtensionSection = "Orvik_Ext";

// The values a list setting takes, in value order, with the captions the window shows.
inline constexpr std::array<std::string_view, 2> kMethodItems = {"Orvik", "三斜"};
inline constexpr std::array<std::string_view, 3> kRoundingItems = {"切捨", "四捨", "切上"};
inline constexpr std::array<std::string_view, 4> kLandCategoryItems = {"なし", "宅地", "鉱泉地", "その他"};

// The ranges of the spinner settings.
struct Range {
    int min = 0;
    int max = 0;
};
inline constexpr Range kExponentRange = {0, 3};  // scale and baseline: 10^0 … 10^3
inline constexpr Range kDigitsRange = {0, 6};    // decimals of lengths and areas
inline constexpr Range kNumberRange = {kMinNumber, kMaxNumber};

// How a key's value is stored in the file and taken from it.
enum class StoredAs {
    WindowTop,   // integer, window top in screen pixels
    WindowLeft,  // integer, window left
    Text,        // string, as it stands
    Checked,     // integer, not 0 = true
    ItemIndex,   // integer, the method; one that is none of its items gives 0
    Position,    // integer, brought into its range
    Rounding,    // integer; 1 and 2 stand, anything else is 0 (切捨)
    Switch,      // 0 or 1; empty keeps the default, anything but 0 is on
    Choice,      // integer, the item index; anything else keeps the default
};

// What a text setting must be for the commands that read it to work.
enum class Check {
    None,
    Positive,   // a finite number above 0 and at most kLargestLength drawing units
    Finite,     // a finite number
    LayerName,  // 1 to 255 characters, none that DXF forbids in names
    Widths,     // comma-separated Positive numbers
};

// Beyond this a length of drawing units, multiplied by the rows or added to a far coordinate,
// no longer gives a finite coordinate.
inline constexpr double kLargestLength = 1e12;

struct SettingKey {
    std::string_view section;
    std::string_view key;
    StoredAs stored = StoredAs::Text;
    // The field the key sets (at most one of these; none for the window's place).
    std::string ToolSettings::*text = nullptr;
    bool ToolSettings::*flag = nullptr;
    int ToolSettings::*number = nullptr;
    Check check = Check::None;
    Range range;                              // Position
    std::span<const std::string_view> items;  // ItemIndex, Rounding, Choice
    // What a missing key gives where it differs from the field's default in ToolSettings.
    std::string_view missing;
    std::string_view meaning;  // for --help
};

namespace detail {
using S = ToolSettings;
using A = StoredAs;
// Rows name only the members they set; GCC 12 warns about the others despite their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
constexpr SettingKey Place(std::string_view key, StoredAs stored, std::string_view meaning) {
    return {.section = kFormSection, .key = key, .stored = stored, .meaning = meaning};
}
constexpr SettingKey Text(std::string_view section, std::string_view key, std::string S::*field, Check check,
                          std::string_view meaning, std::string_view missing = {}) {
    return {.section = section, .key = key, .stored = A::Text, .text = field, .check = check, .missing = missing,
            .meaning = meaning};
}
constexpr SettingKey Flag(std::string_view section, std::string_view key, StoredAs stored, bool S::*field,
                          std::string_view meaning) {
    return {.section = section, .key = key, .stored = stored, .flag = field, .meaning = meaning};
}
constexpr SettingKey Spinner(std::string_view key, int S::*field, Range range, std::string_view meaning) {
    return {.section = kSettingsSection, .key = key, .stored = A::Position, .number = field, .range = range,
            .meaning = meaning};
}
constexpr SettingKey List(std::string_view section, std::string_view key, StoredAs stored, int S::*field,
                          std::span<const std::string_view> items, std::string_view meaning) {
    return {.section = section, .key = key, .stored = stored, .number = field, .items = items, .meaning = meaning};
}
#pragma GCC diagnostic pop
constexpr std::string_view LT = kSettingsSection;
constexpr std::string_view Ext = kExtensionSection;

// clang-format off
// In the order the file is read and written.
inline constexpr std::array kSettingKeyTable = {
    Place("Top", A::WindowTop, "window top in screen pixels (centred when missing)"),
    Place("Left", A::WindowLeft, "window left in screen pixels"),
    Text(LT, "Kakudo", &S::rotateAngle, Check::Finite, "文字回転's angle in degrees (角度)"),
    Text(LT, "Yajirusi", &S::arrowSize, Check::Positive, "番号移動's leader arrow size in drawing units", "400.0"),
    Flag(LT, "Leader", A::Checked, &S::leaderArrow, "番号移動 draws a leader with an arrow, 1 or 0 (矢印)"),
    List(LT, "Kyuuseki", A::ItemIndex, &S::method, kMethodItems, "area method (求積): 0 three sides (Orvik), 1 base and height (三斜)"),
    Flag(LT, "AllData", A::Checked, &S::allData, "作成 takes every number of the drawing, 1 or 0; 0 picks them (全ﾃﾞｰﾀｰ)"),
    Text(LT, "A_Hen", &S::sideA, Check::Positive, "基準線's side a, times the multiplier (a辺)"),
    Text(LT, "B_Hen", &S::sideB, Check::Positive, "基準線's side b, times the multiplier (b辺)"),
    Flag(LT, "AutoCheck", A::Checked, &S::autoSide, "基準線 chooses the side of the baseline itself, 1 or 0 (作成側自動)"),
    Spinner("Jouritu", &S::baselineExponent, kExponentRange, "基準線's multiplier of a and b: 10 to this power, 0 to 3 (X)"),
    Spinner("Syakudo", &S::scaleExponent, kExponentRange, "scale: written lengths are drawing lengths / 10 to this power, 0 to 3 (尺度)"),
    Spinner("Keta1", &S::lengthDigits, kDigitsRange, "decimals of written lengths, 0 to 6 (長さ)"),
    Spinner("Keta2", &S::areaDigits, kDigitsRange, "decimals of the table's triangle areas, 0 to 6 (面積)"),
    Spinner("Keta3", &S::finalDigits, kDigitsRange, "decimals of the table's final area, 0 to 6 (最終)"),
    Text(LT, "M_Layer", &S::textLayer, Check::LayerName, "layer of length and number texts, circles and tables (文字)"),
    Text(LT, "H_Layer", &S::sideLayer, Check::LayerName, "layer of side lines (辺の線分)"),
    Text(LT, "T_Layer", &S::heightLayer, Check::LayerName, "layer of the base-height method's height lines (高さ線分)"),
    List(LT, "Nagasa", A::Rounding, &S::lengthRounding, kRoundingItems, "rounding of written lengths: 0 切捨, 1 四捨, 2 切上"),
    List(LT, "Menseki", A::Rounding, &S::areaRounding, kRoundingItems, "rounding of the table's triangle areas: 0 切捨, 1 四捨, 2 切上"),
    List(LT, "Goukei", A::Rounding, &S::finalRounding, kRoundingItems, "rounding of the table's final area: 0 切捨, 1 四捨, 2 切上"),
    Text(LT, "M_Taka1", &S::sideTextHeight, Check::Positive, "height of side and height length texts in drawing units (文字高)"),
    Text(LT, "N_Taka1", &S::numberTextHeight, Check::Positive, "height of triangle number texts (番号字高)"),
    Text(LT, "Hankei1", &S::numberRadius, Check::Positive, "radius of the circle round a triangle number (番号半径)"),
    Text(LT, "M_Taka2", &S::tableTextHeight, Check::Positive, "text height of the area and coordinate tables (求積表 文字高)"),
    Text(LT, "G_Taka", &S::tableRowHeight, Check::Positive, "row height of the area and coordinate tables (求積表 行高)"),
    Text(LT, "Haba1", &S::tableWidthsThreeSide, Check::Widths, "the three-side table's 5 column widths, comma-separated (幅1)"),
    Text(LT, "Haba2", &S::tableWidthsBaseHeight, Check::Widths, "the base-height table's 4 column widths, comma-separated (幅2)"),
    Flag(LT, "UseTextStyle", A::Checked, &S::useTextStyle, "kept for the window only; no command reads it (現在の文字スタイルで作成)"),
    Flag(Ext, "Bunkatu", A::Switch, &S::widestSplit, "自動 and 分割 choose the split whose smallest angle is largest, 0 or 1 (見やすさ優先)"),
    Flag(Ext, "Tsubo", A::Switch, &S::tsuboRow, "作成 adds a row 坪 under 面積, 0 or 1 (坪)"),
    Text(Ext, "Haba3", &S::coordinateWidths, Check::Widths, "座標求積's 5 column widths, comma-separated (幅3)"),
    Flag(Ext, "Yumigata", A::Switch, &S::arcRows, "both tables get a row 弓形 per arc side, 0 or 1 (弓形)"),
    Flag(Ext, "Hencho", A::Switch, &S::boundaryLengths, "座標求積 writes each side's length, 0 or 1 (辺長)"),
    List(Ext, "Timoku", A::Choice, &S::landCategory, kLandCategoryItems, "地目 of the tables' row 地積: 0 none, 1 宅地, 2 鉱泉地, 3 other land"),
};
// clang-format on
}  // namespace detail

inline constexpr std::span<const SettingKey> kSettingKeys = detail::kSettingKeyTable;

// The key of this name in a tool window's section (LT_Orvik, Orvik_Ext), or null.
const SettingKey* FindSettingKey(std::string_view name);

// The index a list key's text stands for: a whole number below its item count, else nothing.
std::optional<int> ChoiceIndex(const SettingKey& key, std::string_view text);

// The value a missing key gives, as the file would hold it ("" for the window's place).
std::string DefaultText(const SettingKey& key);

// The key's value in settings as the file holds it ("" for the window's place).
std::string StoredText(const SettingKey& key, const ToolSettings& settings);

// Whether a key is written only once the file holds it or it differs from its default.
bool IsWrittenWhenChanged(const SettingKey& key);

}  // namespace orvik::settings
