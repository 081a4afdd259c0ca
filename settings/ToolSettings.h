// Everything a command reads when it runs: the values of the tool window's controls, and those
// of the last tab, which the settings file keeps in a section of their own (Orvik_Ext).
//
// Text fields hold the text as typed; a command reads the number through SettingNumbers.h when
// it runs, so a text that is not a number fails in that command, not in the window. Each
// stored field has its key in SettingKeys.h.
#pragma once

#include <string>
#include <string_view>

namespace orvik::settings {

// Column widths of the coordinate table (点名, X, Y, Xn-1−Xn+1, 倍面積) in drawing units.
inline constexpr std::string_view kCoordinateWidthsDefault = "1500,3500,3500,3500,4500";

struct ToolSettings {
    int method = 0;          // RadioGroup1: 0 three-side ("Orvik"), 1 base-height ("三斜")
    int nextNumber = 1;      // UpDown4 / Edit16, 1…1000
    bool numberSpent = false;  // 1000 was written and the number could not advance past it
    int scaleExponent = 3;   // UpDown3, 0…3
    std::string scaleDivisor = "1000";  // Edit8, always 10^scaleExponent
    int baselineExponent = 3;           // UpDown5, 0…3
    std::string baselineMultiplier = "1000";  // Edit17, editable
    std::string sideA = "8.0";    // Edit1
    std::string sideB = "10.0";   // Edit2
    bool autoSide = true;         // CheckBox1
    std::string sideTextHeight = "300";    // Edit3
    std::string numberTextHeight = "400";  // Edit5
    std::string numberRadius = "500";      // Edit6
    std::string tableTextHeight = "400";   // Edit9
    std::string tableRowHeight = "800";    // Edit10
    std::string tableWidthsThreeSide = "1500,3000,3000,3000,4500";  // Edit11
    std::string tableWidthsBaseHeight = "1500,3000,3000,4500";      // Edit20
    std::string textLayer = "H_TEXT";      // Edit12
    std::string sideLayer = "H_HEN";       // Edit15
    std::string heightLayer = "H_TAKASA";  // Edit19
    // The six decimals and rounding variables (module-level in the window).
    int lengthDigits = 2;    // UpDown2, 0…6
    int lengthRounding = 1;  // 0 切捨, 1 四捨, 2 切上
    int areaDigits = 4;      // UpDown6
    int areaRounding = 1;
    int finalDigits = 2;     // UpDown1
    int finalRounding = 1;
    std::string rotateAngle = "180.0";  // Edit13, degrees
    bool leaderArrow = true;            // CheckBox3
    std::string arrowSize = "400";      // Edit14
    bool allData = true;                // CheckBox2
    bool useTextStyle = true;           // CheckBox4, stored only
    // The last tab (section Orvik_Ext).
    bool widestSplit = false;  // CheckBox5, Bunkatu: 自動 and 分割 keep triangles wide instead of ear cutting
    bool tsuboRow = false;     // CheckBox6, Tsubo: the area table gets a row 坪 under 面積
    bool arcRows = false;      // CheckBox7, Yumigata: both tables get a row 弓形 per arc side
    std::string coordinateWidths{kCoordinateWidthsDefault};  // Edit25, Haba3, as typed
    bool boundaryLengths = true;  // CheckBox8, Hencho: 座標求積 writes each side's length beside it
    // ComboBox1, Timoku: 地目 of the tables' row 地積 (0 none, 1 宅地, 2 鉱泉地, 3 other; LandCategoryOf).
    int landCategory = 0;
};

inline constexpr int kMinNumber = 1;
inline constexpr int kMaxNumber = 1000;

// Sets nextNumber through the spinner: clamped to 1…1000; a value beyond 1000 marks the number
// spent, any other clears the mark.
void SetNextNumber(ToolSettings& settings, int value);

// Decimal text of 10 to the power position, as the scale spinners write it ("1" … "1000").
std::string PowerOfTenText(int position);

// The start step after loading: scaleDivisor and baselineMultiplier from their exponents (a
// typed multiplier is not kept).
void ComputeScaleTexts(ToolSettings& settings);

}  // namespace orvik::settings
