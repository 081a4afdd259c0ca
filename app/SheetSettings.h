// The drawing sheet at scale (PDF, TIFF): paper, scale and the title block's entries, kept in a
// section of their own beside the window's and the additions' sections.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/IniFile.h"

namespace orvik::app {

inline constexpr std::string_view kSheetSection = "Orvik_Sheet";

// A value of the section that cannot be used; what() names the key and the value.
class SheetSettingError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

enum class Paper { A4, A3, B4 };  // B4 is the Japanese (JIS) B4, 257 × 364 mm
// Auto: portrait when the drawing fits it at scale, else landscape.
enum class Orientation { Auto, Portrait, Landscape };

inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 100000;
inline constexpr int kZoneCount = 19;  // 平面直角座標系 I … XIX

struct SheetSettings {
    int scale = 250;                                  // Syukusyaku: the N of 1/N
    Paper paper = Paper::B4;                          // Yousi; the registry's paper size
    Orientation orientation = Orientation::Auto;      // Muki
    std::string district;    // Tibankuiki: 地番区域
    std::string lotNumber;   // Tiban: 地番
    std::string area;        // Tiseki: 地積 in m² as typed; empty takes it from the run's tables
    int zone = 0;            // Zahyoukei: 平面直角座標系の番号 1 … 19; 0 not given
    int datum = 0;           // Sokuti: 測地成果 2011 or 2024; 0 not given
    std::string surveyDate;  // Sokuryoubi: 測量年月日
    std::string author;      // Sakuseisya: 作成者
    std::string applicant;   // Sinseinin: 申請人
    std::string madeDate;    // Sakuseibi: 作成年月日
    friend bool operator==(const SheetSettings&, const SheetSettings&) = default;
};

// `to` with the entries that describe the lot and its survey taken from `from`: all but the
// page (scale, paper, orientation) and 作成者, who is the surveyor. They belong to one drawing,
// not to the settings file.
SheetSettings WithLotEntries(SheetSettings to, const SheetSettings& from);

// The entries WithLotEntries takes, as texts: key, value, key, value, … in the section's keys
// (Tiban, 123-4, …), blank entries left out.
std::vector<std::string> LotEntryTexts(const SheetSettings& settings);

// `to` with the lot's entries replaced by those of the texts (LotEntryTexts); a key that is
// not a lot entry, or a value that cannot be used, leaves its entry blank.
SheetSettings WithLotEntryTexts(SheetSettings to, const std::vector<std::string>& texts);

// Whether the section has a key of this name (the exact spelling --set takes).
bool IsSheetKey(std::string_view name);

// Each key of the section with what it sets, in file order.
struct SheetKeyMeaning {
    std::string_view key;
    std::string_view meaning;
};
std::vector<SheetKeyMeaning> SheetKeyMeanings();

// The option values as the command line and the file take them; SheetSettingError otherwise.
Paper ParsePaper(std::string_view text);              // A4, A3, B4
Orientation ParseOrientation(std::string_view text);  // auto, portrait, landscape
int ParseScale(std::string_view text);                // a whole number kMinScale … kMaxScale
std::string_view PaperName(Paper paper);
std::string_view OrientationName(Orientation orientation);

// The section's values over the defaults; an empty or missing key keeps its default.
// Throws SheetSettingError for a value that cannot be used.
SheetSettings ReadSheetSettings(const IniFile& ini);

// Writes each key that the file holds already or whose value is not its default, so that a file
// whose sheet was never made keeps its bytes.
void WriteSheetSettings(IniFile& ini, const SheetSettings& settings);

}  // namespace orvik::app
