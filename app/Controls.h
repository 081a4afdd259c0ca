// The tool window's controls in one table: kind, place, caption, hint, design state, range
// and the settings::ToolSettings field each one shows, whose default in that record is the
// control's value at start. The window model and the toolkit bindings read this table; the
// settings keys are settings/SettingKeys.h's, linked to their controls by the field.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/ApplicationTitle.h"
#include "settings/SettingKeys.h"
#include "settings/ToolSettings.h"

namespace orvik::app {

// Every control, in window order (tab by tab, group by group). The names are the window's
// identifiers; the settings file and the commands refer to controls by them.
#define ORVIK_TOOL_CONTROLS(X)                                                                   \
    X(None) X(Form1) X(PageControl1)                                                             \
    X(TabSheet1) X(RadioGroup1) X(GroupBox6) X(Edit16) X(UpDown4) X(Button4) X(Label24)           \
    X(Label25) X(Image3) X(GroupBox5) X(Button12) X(Button13) X(Button10) X(GroupBox13)          \
    X(Button8) X(Button6) X(GroupBox14) X(Button3) X(CheckBox2) X(SpeedButton1) X(SpeedButton2)  \
    X(SpeedButton3)                                                                              \
    X(TabSheet2) X(GroupBox4) X(Edit8) X(UpDown3) X(Edit23) X(GroupBox9) X(Edit7) X(UpDown2)     \
    X(RadioButton1) X(RadioButton2) X(RadioButton3) X(GroupBox10) X(Edit18) X(UpDown6)           \
    X(RadioButton4) X(RadioButton5) X(RadioButton6) X(GroupBox11) X(Edit4) X(UpDown1)            \
    X(RadioButton7) X(RadioButton8) X(RadioButton9) X(GroupBox8) X(Label12) X(Edit12) X(Label15) \
    X(Edit15) X(Label18) X(Edit19)                                                               \
    X(TabSheet3) X(GroupBox2) X(Label3) X(Edit3) X(Label4) X(Edit5) X(Label5) X(Edit6)           \
    X(GroupBox1) X(Label8) X(Edit9) X(Label9) X(Edit10) X(Label10) X(Edit11) X(Label19) X(Edit20) \
    X(GroupBox15) X(CheckBox4)                                                                   \
    X(TabSheet4) X(GroupBox7) X(Button2) X(Label13) X(Edit13) X(Button5) X(CheckBox3) X(Edit14)  \
    X(Button11) X(Button14) X(Edit21) X(Label6) X(Edit22) X(Label7) X(GroupBox3) X(Label1)       \
    X(Edit1) X(Label2) X(Edit2) X(CheckBox1) X(Label17) X(Edit17) X(UpDown5) X(Edit24) X(Button1) \
    X(Button9) X(Button7) X(GroupBox12) X(AboutName) X(AboutBuild) X(AboutHosts) X(Image1)      \
    X(TabSheet5) X(GroupBox16) X(Button15) X(Label26) X(Edit25) X(GroupBox17) X(CheckBox5)       \
    X(CheckBox6) X(GroupBox18) X(Label27) X(GroupBox19) X(Button16) X(CheckBox7) X(Label28)        \
    X(CheckBox8) X(ComboBox1) X(Button17) X(Button18)

// The enumerators are generated from ORVIK_TOOL_CONTROLS in list order, so each id's value is its
// position in that list, with None at 0. kControlNames and kControlTable are indexed by that
// value.
enum class ControlId : int {
// Each X(name) expands to one enumerator; the helper macro is undefined right after use so that
// its name stays free.
#define ORVIK_CONTROL_ENUM(name) name,
    ORVIK_TOOL_CONTROLS(ORVIK_CONTROL_ENUM)
#undef ORVIK_CONTROL_ENUM
};

// Built from the same list as ControlId, so kControlNames[i] is the identifier text of the control
// whose id is i, and the names cannot drift from the enumerators.
inline constexpr std::array kControlNames = {
#define ORVIK_CONTROL_NAME(name) std::string_view(#name),
    ORVIK_TOOL_CONTROLS(ORVIK_CONTROL_NAME)
#undef ORVIK_CONTROL_NAME
};

// Counts every listed control, None included. It fixes kControlTable's size, and the static_assert
// below then demands one row per id.
inline constexpr std::size_t kControlCount = kControlNames.size();

// kTabCount below counts the rows of kind Tab; None is the kind of the None row alone.
enum class ControlKind {
    None, Form, PageControl, Tab, GroupBox, RadioGroup, RadioButton, CheckBox, Button,
    SpeedButton, Edit, Spinner, Label, Image, ComboBox
};

// Design-time state bits.
namespace style {
// The bits combine with |, as in Bold | ImeOff, and ControlRow::Has tests them.
inline constexpr unsigned Hidden = 1u << 0;     // not visible (or placed out of view)
inline constexpr unsigned Disabled = 1u << 1;   // disabled at design time
inline constexpr unsigned ReadOnly = 1u << 2;   // edit the user cannot type into
inline constexpr unsigned ImeOff = 1u << 3;     // input method off
inline constexpr unsigned Bold = 1u << 4;
inline constexpr unsigned ArrowsLeft = 1u << 5; // spinner arrows on the left of the buddy
inline constexpr unsigned Wrap = 1u << 7;       // label whose text wraps over its lines
}  // namespace style

struct Bounds {
    // Bounds may be negative: GroupBox7 and GroupBox3 sit at left -1.
    int left = 0, top = 0, width = 0, height = 0;  // pixels inside the parent; 0 size = free
};

using settings::kLandCategoryItems;
using settings::kMethodItems;

// Each row sets only the members that apply to it; the rest keep their defaults of None, 0, empty
// or null.
struct ControlRow {
    // Must equal the row's index in kControlTable, which TableInIdOrder checks.
    ControlId id = ControlId::None;
    ControlKind kind = ControlKind::None;
    // In the table, each parent's row comes before the rows of the controls it holds.
    ControlId parent = ControlId::None;  // tab sheet or group box holding it
    std::string_view caption;            // caption; the text of an edit that shows no setting
    std::string_view hint;               // tool tip
    // In this table only PageControl1, the group boxes and RadioGroup1 set bounds; the tab sheets
    // and the controls inside groups leave them zero.
    Bounds bounds;
    unsigned flags = 0;                  // style bits
    int fontHeight = 0;                  // 0: the window's font
    // Only spinner rows set these, taking them from the settings range constants.
    int min = 0, max = 0;                // spinners
    // The exponent spinners point at hidden edits (UpDown3 at Edit23, UpDown5 at Edit24), so their
    // position is not shown beside them.
    ControlId buddy = ControlId::None;   // spinners: the edit showing the position
    // A span over settings arrays; it is empty for every other kind of control.
    std::span<const std::string_view> items;  // radio group and combo box items
    // The settings::ToolSettings field the control shows (at most one of these).
    std::string settings::ToolSettings::*text = nullptr;  // edits
    // These are pointers to members, applied to a ToolSettings object with .* or ->*, so one row
    // serves any settings object. ControlOf compares them for equality to find the control for a
    // key.
    bool settings::ToolSettings::*flag = nullptr;         // check boxes
    // A spinner's buddy edit carries no field of its own: UpDown4 holds nextNumber, while Edit16
    // holds nothing.
    int settings::ToolSettings::*number = nullptr;        // spinners, radio group, radio buttons, combo boxes
    // RadioButton1, RadioButton2 and RadioButton3 all point at lengthRounding, with values 0, 1
    // and 2. The button to check is the one whose value equals the field.
    int value = 0;                              // radio buttons: the mode they select

    // Indexes kControlNames by the id's value; this is valid because both come from the same list.
    std::string_view Name() const { return kControlNames[static_cast<std::size_t>(id)]; }
    // True when any bit of the mask is set, so a mask of two bits tests for either of them.
    bool Has(unsigned bit) const { return (flags & bit) != 0; }
};

// Window geometry at 96 pixels per inch.
inline constexpr int kDesignLeft = 589;
inline constexpr int kDesignTop = 336;
// PageControl1's bounds, 185 wide and 263 high at top 2, fit within this client area of 185 by
// 266.
inline constexpr int kClientWidth = 185;
inline constexpr int kClientHeight = 266;
inline constexpr std::string_view kWindowCaption = "■ ROvaz23_Orvik 2023. 2.10";
using base::kApplicationTitle;
inline constexpr std::string_view kFontName = "ＭＳ Ｐゴシック";
// Rows whose fontHeight is 0 use this height; Edit16 at -16 and Edit1 at -13 override it.
inline constexpr int kFontHeight = -12;

namespace detail {
using C = ControlId;
using K = ControlKind;
using S = settings::ToolSettings;
namespace st = style;
// Rows name only the members they set; GCC 12 warns about the others despite their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// clang-format off
inline constexpr std::array<ControlRow, kControlCount> kControlTable = {{
    {.id = C::None},
    {.id = C::Form1, .kind = K::Form, .caption = kWindowCaption},
    {.id = C::PageControl1, .kind = K::PageControl, .parent = C::Form1, .bounds = {0, 2, 185, 263}},

    {.id = C::TabSheet1, .kind = K::Tab, .parent = C::PageControl1, .caption = " Orvik "},
    {.id = C::RadioGroup1, .kind = K::RadioGroup, .parent = C::TabSheet1, .caption = "求積", .bounds = {3, 2, 57, 71}, .items = kMethodItems, .number = &S::method},
    {.id = C::GroupBox6, .kind = K::GroupBox, .parent = C::TabSheet1, .caption = "No.", .bounds = {64, 28, 110, 45}},
    {.id = C::Edit16, .kind = K::Edit, .parent = C::GroupBox6, .flags = st::Bold | st::ImeOff, .fontHeight = -16},
    {.id = C::UpDown4, .kind = K::Spinner, .parent = C::GroupBox6, .min = settings::kNumberRange.min, .max = settings::kNumberRange.max, .buddy = C::Edit16, .number = &S::nextNumber},
    {.id = C::Button4, .kind = K::Button, .parent = C::GroupBox6, .caption = "最大", .hint = "図面内の番号の最大値を得る"},
    {.id = C::Label24, .kind = K::Label, .parent = C::TabSheet1, .caption = "IJCAD", .flags = st::Bold, .fontHeight = -13},
    {.id = C::Label25, .kind = K::Label, .parent = C::TabSheet1, .caption = "2023", .flags = st::Bold, .fontHeight = -13},
    {.id = C::Image3, .kind = K::Image, .parent = C::TabSheet1},
    {.id = C::GroupBox5, .kind = K::GroupBox, .parent = C::TabSheet1, .caption = "一括処理", .bounds = {2, 79, 175, 50}},
    {.id = C::Button12, .kind = K::Button, .parent = C::GroupBox5, .caption = "分割", .hint = "閉鎖領域内を１点指示すると、三角形に自動分割"},
    {.id = C::Button13, .kind = K::Button, .parent = C::GroupBox5, .caption = "群選択", .hint = "分割された線分をすべて選ぶと、三角形群を取得し、長さを記入"},
    {.id = C::Button10, .kind = K::Button, .parent = C::GroupBox5, .caption = "自動", .hint = "閉鎖領域内を１点指示すると、自動分割後、長さ、番号を記入"},
    {.id = C::GroupBox13, .kind = K::GroupBox, .parent = C::TabSheet1, .caption = "個別処理", .bounds = {2, 132, 175, 49}},
    {.id = C::Button8, .kind = K::Button, .parent = C::GroupBox13, .caption = "２辺指示", .hint = "線分を２本選ぶと、他の１辺を作成し、長さを記入"},
    {.id = C::Button6, .kind = K::Button, .parent = C::GroupBox13, .caption = "１点指示", .hint = "三角形内の１点を指示すると、長さを記入"},
    {.id = C::GroupBox14, .kind = K::GroupBox, .parent = C::TabSheet1, .caption = "求積表", .bounds = {0, 183, 175, 49}},
    {.id = C::Button3, .kind = K::Button, .parent = C::GroupBox14, .caption = "作成", .hint = "求積表を作成する基点（左上）を指示"},
    {.id = C::CheckBox2, .kind = K::CheckBox, .parent = C::GroupBox14, .caption = "全ﾃﾞｰﾀｰ", .hint = "ﾁｪｯｸを外した時は、番号を選択", .flag = &S::allData},
    {.id = C::SpeedButton1, .kind = K::SpeedButton, .parent = C::GroupBox14, .flags = st::Hidden},
    {.id = C::SpeedButton2, .kind = K::SpeedButton, .parent = C::GroupBox14, .flags = st::Hidden},
    {.id = C::SpeedButton3, .kind = K::SpeedButton, .parent = C::GroupBox14, .flags = st::Hidden},

    {.id = C::TabSheet2, .kind = K::Tab, .parent = C::PageControl1, .caption = " 設定1"},
    {.id = C::GroupBox4, .kind = K::GroupBox, .parent = C::TabSheet2, .caption = "尺度", .bounds = {2, 2, 173, 41}},
    {.id = C::Edit8, .kind = K::Edit, .parent = C::GroupBox4, .flags = st::ReadOnly, .text = &S::scaleDivisor},
    {.id = C::UpDown3, .kind = K::Spinner, .parent = C::GroupBox4, .flags = st::ArrowsLeft, .min = settings::kExponentRange.min, .max = settings::kExponentRange.max, .buddy = C::Edit23, .number = &S::scaleExponent},
    {.id = C::Edit23, .kind = K::Edit, .parent = C::GroupBox4, .flags = st::Hidden | st::ReadOnly},
    {.id = C::GroupBox9, .kind = K::GroupBox, .parent = C::TabSheet2, .caption = "長さ", .bounds = {2, 46, 57, 97}},
    {.id = C::Edit7, .kind = K::Edit, .parent = C::GroupBox9, .flags = st::ReadOnly},
    {.id = C::UpDown2, .kind = K::Spinner, .parent = C::GroupBox9, .min = settings::kDigitsRange.min, .max = settings::kDigitsRange.max, .buddy = C::Edit7, .number = &S::lengthDigits},
    {.id = C::RadioButton1, .kind = K::RadioButton, .parent = C::GroupBox9, .caption = settings::kRoundingItems[0], .number = &S::lengthRounding, .value = 0},
    {.id = C::RadioButton2, .kind = K::RadioButton, .parent = C::GroupBox9, .caption = settings::kRoundingItems[1], .number = &S::lengthRounding, .value = 1},
    {.id = C::RadioButton3, .kind = K::RadioButton, .parent = C::GroupBox9, .caption = settings::kRoundingItems[2], .number = &S::lengthRounding, .value = 2},
    {.id = C::GroupBox10, .kind = K::GroupBox, .parent = C::TabSheet2, .caption = "面積", .bounds = {62, 46, 55, 97}},
    {.id = C::Edit18, .kind = K::Edit, .parent = C::GroupBox10, .flags = st::ReadOnly},
    {.id = C::UpDown6, .kind = K::Spinner, .parent = C::GroupBox10, .min = settings::kDigitsRange.min, .max = settings::kDigitsRange.max, .buddy = C::Edit18, .number = &S::areaDigits},
    {.id = C::RadioButton4, .kind = K::RadioButton, .parent = C::GroupBox10, .caption = settings::kRoundingItems[0], .number = &S::areaRounding, .value = 0},
    {.id = C::RadioButton5, .kind = K::RadioButton, .parent = C::GroupBox10, .caption = settings::kRoundingItems[1], .number = &S::areaRounding, .value = 1},
    {.id = C::RadioButton6, .kind = K::RadioButton, .parent = C::GroupBox10, .caption = settings::kRoundingItems[2], .number = &S::areaRounding, .value = 2},
    {.id = C::GroupBox11, .kind = K::GroupBox, .parent = C::TabSheet2, .caption = "最終", .bounds = {120, 46, 55, 97}},
    {.id = C::Edit4, .kind = K::Edit, .parent = C::GroupBox11, .flags = st::ReadOnly},
    {.id = C::UpDown1, .kind = K::Spinner, .parent = C::GroupBox11, .min = settings::kDigitsRange.min, .max = settings::kDigitsRange.max, .buddy = C::Edit4, .number = &S::finalDigits},
    {.id = C::RadioButton7, .kind = K::RadioButton, .parent = C::GroupBox11, .caption = settings::kRoundingItems[0], .number = &S::finalRounding, .value = 0},
    {.id = C::RadioButton8, .kind = K::RadioButton, .parent = C::GroupBox11, .caption = settings::kRoundingItems[1], .number = &S::finalRounding, .value = 1},
    {.id = C::RadioButton9, .kind = K::RadioButton, .parent = C::GroupBox11, .caption = settings::kRoundingItems[2], .number = &S::finalRounding, .value = 2},
    {.id = C::GroupBox8, .kind = K::GroupBox, .parent = C::TabSheet2, .caption = "画層", .bounds = {2, 146, 173, 81}},
    {.id = C::Label12, .kind = K::Label, .parent = C::GroupBox8, .caption = "文字"},
    {.id = C::Edit12, .kind = K::Edit, .parent = C::GroupBox8, .text = &S::textLayer},
    {.id = C::Label15, .kind = K::Label, .parent = C::GroupBox8, .caption = "辺の線分"},
    {.id = C::Edit15, .kind = K::Edit, .parent = C::GroupBox8, .text = &S::sideLayer},
    {.id = C::Label18, .kind = K::Label, .parent = C::GroupBox8, .caption = "高さ線分"},
    {.id = C::Edit19, .kind = K::Edit, .parent = C::GroupBox8, .text = &S::heightLayer},

    {.id = C::TabSheet3, .kind = K::Tab, .parent = C::PageControl1, .caption = " 設定2"},
    {.id = C::GroupBox2, .kind = K::GroupBox, .parent = C::TabSheet3, .caption = "辺、高さ", .bounds = {0, 0, 175, 81}},
    {.id = C::Label3, .kind = K::Label, .parent = C::GroupBox2, .caption = "文字高"},
    {.id = C::Edit3, .kind = K::Edit, .parent = C::GroupBox2, .text = &S::sideTextHeight},
    {.id = C::Label4, .kind = K::Label, .parent = C::GroupBox2, .caption = "番号字高"},
    {.id = C::Edit5, .kind = K::Edit, .parent = C::GroupBox2, .text = &S::numberTextHeight},
    {.id = C::Label5, .kind = K::Label, .parent = C::GroupBox2, .caption = "番号半径"},
    {.id = C::Edit6, .kind = K::Edit, .parent = C::GroupBox2, .text = &S::numberRadius},
    {.id = C::GroupBox1, .kind = K::GroupBox, .parent = C::TabSheet3, .caption = "求積表", .bounds = {0, 84, 175, 91}},
    {.id = C::Label8, .kind = K::Label, .parent = C::GroupBox1, .caption = "文字高"},
    {.id = C::Edit9, .kind = K::Edit, .parent = C::GroupBox1, .text = &S::tableTextHeight},
    {.id = C::Label9, .kind = K::Label, .parent = C::GroupBox1, .caption = "行高"},
    {.id = C::Edit10, .kind = K::Edit, .parent = C::GroupBox1, .text = &S::tableRowHeight},
    {.id = C::Label10, .kind = K::Label, .parent = C::GroupBox1, .caption = "幅1"},
    {.id = C::Edit11, .kind = K::Edit, .parent = C::GroupBox1, .text = &S::tableWidthsThreeSide},
    {.id = C::Label19, .kind = K::Label, .parent = C::GroupBox1, .caption = "幅2", .flags = st::Disabled},
    {.id = C::Edit20, .kind = K::Edit, .parent = C::GroupBox1, .flags = st::Disabled, .text = &S::tableWidthsBaseHeight},
    {.id = C::GroupBox15, .kind = K::GroupBox, .parent = C::TabSheet3, .caption = "作成文字", .bounds = {0, 176, 174, 47}},
    {.id = C::CheckBox4, .kind = K::CheckBox, .parent = C::GroupBox15, .caption = "現在の文字スタイルで作成", .flags = st::Disabled, .flag = &S::useTextStyle},

    {.id = C::TabSheet4, .kind = K::Tab, .parent = C::PageControl1, .caption = " ﾂｰﾙ"},
    {.id = C::GroupBox7, .kind = K::GroupBox, .parent = C::TabSheet4, .bounds = {-1, 0, 175, 71}},
    {.id = C::Button2, .kind = K::Button, .parent = C::GroupBox7, .caption = "文字回転", .hint = "文字を回転"},
    {.id = C::Label13, .kind = K::Label, .parent = C::GroupBox7, .caption = "角度"},
    {.id = C::Edit13, .kind = K::Edit, .parent = C::GroupBox7, .flags = st::ImeOff, .text = &S::rotateAngle},
    {.id = C::Button5, .kind = K::Button, .parent = C::GroupBox7, .caption = "番号移動", .hint = "番号の文字と円を選んで移動"},
    {.id = C::CheckBox3, .kind = K::CheckBox, .parent = C::GroupBox7, .caption = "矢印", .flag = &S::leaderArrow},
    {.id = C::Edit14, .kind = K::Edit, .parent = C::GroupBox7, .flags = st::ImeOff, .text = &S::arrowSize},
    {.id = C::Button11, .kind = K::Button, .parent = C::GroupBox7, .caption = "長さ記入", .hint = "線分に長さを記入"},
    {.id = C::Button14, .kind = K::Button, .parent = C::GroupBox7, .caption = "番号更新", .flags = st::Hidden | st::Disabled},
    {.id = C::Edit21, .kind = K::Edit, .parent = C::GroupBox7, .caption = "1", .flags = st::Hidden | st::Disabled},
    {.id = C::Label6, .kind = K::Label, .parent = C::GroupBox7, .caption = "を", .flags = st::Hidden},
    {.id = C::Edit22, .kind = K::Edit, .parent = C::GroupBox7, .caption = "2", .flags = st::Hidden | st::Disabled},
    {.id = C::Label7, .kind = K::Label, .parent = C::GroupBox7, .caption = "に", .flags = st::Hidden},
    {.id = C::GroupBox3, .kind = K::GroupBox, .parent = C::TabSheet4, .caption = "基準線から三角形を作成", .bounds = {-1, 72, 176, 99}},
    {.id = C::Label1, .kind = K::Label, .parent = C::GroupBox3, .caption = "a辺"},
    {.id = C::Edit1, .kind = K::Edit, .parent = C::GroupBox3, .flags = st::Bold | st::ImeOff, .fontHeight = -13, .text = &S::sideA},
    {.id = C::Label2, .kind = K::Label, .parent = C::GroupBox3, .caption = "b辺"},
    {.id = C::Edit2, .kind = K::Edit, .parent = C::GroupBox3, .flags = st::Bold | st::ImeOff, .fontHeight = -13, .text = &S::sideB},
    {.id = C::CheckBox1, .kind = K::CheckBox, .parent = C::GroupBox3, .caption = "作成側自動", .flag = &S::autoSide},
    {.id = C::Label17, .kind = K::Label, .parent = C::GroupBox3, .caption = "X"},
    {.id = C::Edit17, .kind = K::Edit, .parent = C::GroupBox3, .flags = st::ImeOff, .text = &S::baselineMultiplier},
    {.id = C::UpDown5, .kind = K::Spinner, .parent = C::GroupBox3, .flags = st::ArrowsLeft, .min = settings::kExponentRange.min, .max = settings::kExponentRange.max, .buddy = C::Edit24, .number = &S::baselineExponent},
    {.id = C::Edit24, .kind = K::Edit, .parent = C::GroupBox3, .flags = st::Hidden | st::ReadOnly},
    {.id = C::Button1, .kind = K::Button, .parent = C::GroupBox3, .caption = "基準線"},
    {.id = C::Button9, .kind = K::Button, .parent = C::GroupBox3, .caption = "a-b反転", .flags = st::Disabled},
    {.id = C::Button7, .kind = K::Button, .parent = C::GroupBox3, .caption = "戻す", .flags = st::Disabled},
    {.id = C::GroupBox12, .kind = K::GroupBox, .parent = C::TabSheet4, .bounds = {0, 171, 175, 64}},
    {.id = C::AboutName, .kind = K::Label, .parent = C::GroupBox12, .caption = "ROvaz23_Orvik"},
    {.id = C::AboutBuild, .kind = K::Label, .parent = C::GroupBox12, .caption = "Build 2023. 2.10"},
    {.id = C::AboutHosts, .kind = K::Label, .parent = C::GroupBox12, .caption = "対応: IJCAD 2023"},
    {.id = C::Image1, .kind = K::Image, .parent = C::GroupBox12},

    {.id = C::TabSheet5, .kind = K::Tab, .parent = C::PageControl1, .caption = " 拡張"},
    {.id = C::GroupBox16, .kind = K::GroupBox, .parent = C::TabSheet5, .caption = "座標求積表", .bounds = {2, 2, 173, 66}},
    {.id = C::Button15, .kind = K::Button, .parent = C::GroupBox16, .caption = "座標求積", .hint = "閉鎖領域内を１点指示し、表の基点（左上）を指示すると、頂点名と座標求積表を作成"},
    {.id = C::Label26, .kind = K::Label, .parent = C::GroupBox16, .caption = "幅3"},
    {.id = C::Edit25, .kind = K::Edit, .parent = C::GroupBox16, .hint = "座標求積表の列幅（点名,X,Y,Xn-1−Xn+1,倍面積）", .flags = st::ImeOff, .text = &S::coordinateWidths},
    {.id = C::GroupBox17, .kind = K::GroupBox, .parent = C::TabSheet5, .caption = "分割・求積表", .bounds = {2, 70, 173, 58}},
    {.id = C::CheckBox5, .kind = K::CheckBox, .parent = C::GroupBox17, .caption = "見やすさ優先", .hint = "自動・分割で、最も小さい角が最も大きくなる分割を選ぶ（細い三角形を避ける）", .flag = &S::widestSplit},
    {.id = C::CheckBox6, .kind = K::CheckBox, .parent = C::GroupBox17, .caption = "坪", .hint = "求積表の面積の下に坪の行を加える", .flag = &S::tsuboRow},
    {.id = C::GroupBox18, .kind = K::GroupBox, .parent = C::TabSheet5, .caption = "検算", .bounds = {2, 130, 173, 62}},
    {.id = C::Label27, .kind = K::Label, .parent = C::GroupBox18, .hint = "最後の自動・分割・群選択・基準線・２辺指示・作成の、表の面積と座標による面積の差（重なり・すき間・表にない三角形・弓形）", .flags = st::Wrap},
    {.id = C::GroupBox19, .kind = K::GroupBox, .parent = C::TabSheet5, .caption = "ファイル", .bounds = {2, 194, 173, 40}},
    {.id = C::Button16, .kind = K::Button, .parent = C::GroupBox19, .caption = "xlsx保存", .hint = "図面にある求積表と座標求積表を Excel ブック（.xlsx）に保存"},
    {.id = C::CheckBox7, .kind = K::CheckBox, .parent = C::GroupBox16, .caption = "弓形", .hint = "求積表と座標求積表に弧の辺ごとの弓形の行（弦・半径・面積）を加え、面積に含める", .flag = &S::arcRows},
    {.id = C::Label28, .kind = K::Label, .parent = C::GroupBox17, .caption = "地目"},
    {.id = C::CheckBox8, .kind = K::CheckBox, .parent = C::GroupBox16, .caption = "辺長", .hint = "座標求積で外周の各辺に長さ（筆界点間の距離）を長さ記入と同じく記入する", .flag = &S::boundaryLengths},
    {.id = C::ComboBox1, .kind = K::ComboBox, .parent = C::GroupBox17, .hint = "求積表と座標求積表の面積の下に、この地目で登記の地積（1/100 m² 未満、宅地・鉱泉地以外で 10 m² を超える土地は 1 m² 未満を切り捨て）の行を加える", .items = kLandCategoryItems, .number = &S::landCategory},
    {.id = C::Button17, .kind = K::Button, .parent = C::GroupBox19, .caption = "SIMA読込", .hint = "SIMA 座標ファイル（.sim）の画地を辺の線分の画層に、点名を文字の画層に作図"},
    {.id = C::Button18, .kind = K::Button, .parent = C::GroupBox19, .caption = "SIMA保存", .hint = "図面にある座標求積表と SIMA の線を SIMA 座標ファイル（.sim）に保存（表ごとに１画地）"},
}};
// clang-format on
#pragma GCC diagnostic pop

constexpr bool TableInIdOrder() {
    // Checks at compile time that row i carries id i, which Row depends on. A forgotten row leaves
    // a defaulted row with id None at the tail of the fixed-size array, and rows out of order also
    // fail, so either mistake stops the build.
    for (std::size_t i = 0; i < kControlTable.size(); ++i) {
        if (static_cast<std::size_t>(kControlTable[i].id) != i) return false;
    }
    return true;
}
static_assert(TableInIdOrder(), "every control has exactly one row, in enum order");
}  // namespace detail

// A fixed-extent span over the table, so every loop over kControls visits exactly kControlCount
// rows.
inline constexpr std::span<const ControlRow, kControlCount> kControls = detail::kControlTable;

// Constant-time lookup by id, relying on the id order asserted above.
constexpr const ControlRow& Row(ControlId id) {
    return detail::kControlTable[static_cast<std::size_t>(id)];
}

// Computed at compile time from the rows of kind Tab; the five TabSheet rows give 5.
inline constexpr int kTabCount = [] {
    int count = 0;
    for (const ControlRow& row : kControls) count += row.kind == ControlKind::Tab ? 1 : 0;
    return count;
}();

// Whether this build writes .xlsx workbooks (the save button of the last tab).
#ifdef ORVIK_XLSX
inline constexpr bool kWorkbooks = true;
#else
// True only in builds that define ORVIK_XLSX.
inline constexpr bool kWorkbooks = false;
#endif

// The control with this name, or ControlId::None.
ControlId FindControl(std::string_view name);

// The control that shows a key's field (the first of the radio buttons that share one; Form1
// for the window's place), or ControlId::None.
ControlId ControlOf(const settings::SettingKey& key);

}  // namespace orvik::app
