// The area table as values: its settings, checked once, and its lines and cell texts computed
// from the sorted records. Nothing here talks to the host, so the command line can reuse
// the cell texts of a table exactly as they are drawn.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "area/TableGrid.h"
#include "geom/RegisteredArea.h"
#include "records/AreaRecord.h"
#include "records/LotRecord.h"
#include "settings/ToolSettings.h"

namespace orvik {

// Settings of the table, read from the window and checked before anything is drawn.
struct AreaTableSettings {
    bool threeSide = true;       // RadioGroup1 item 0; any other item is base-height
    double scaleDivisor = 1000;  // stored lengths are divided by it
    double textHeight = 400;
    double rowHeight = 800;
    std::vector<double> widths;  // one per column
    std::string layer = "H_TEXT";
    int lengthDigits = 2;
    int lengthRounding = 1;
    int areaDigits = 4;
    int areaRounding = 1;
    int finalDigits = 2;
    int finalRounding = 1;
    bool tsuboRow = false;  // a row 坪 under 面積: the area × 121/400, rounded as 面積
    // With a 地目, a row 地積 under 面積: the area before its final rounding as the registry
    // states it (RegisteredAreaText).
    std::optional<LandCategory> landCategory;
    // A row 弓形 per arc side, counted in the area: when the settings ask for it, and always
    // with a 地目, since a 地積 covers the whole lot, never its chords alone.
    bool arcRows = false;
};

// A table setting that cannot give a table; what() is the message shown to the user.
class AreaTableSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the table settings of the current method, with the rows 坪 and 地積 the settings ask
// for. Raises AreaTableSettingsError when a height, the scale divisor or a width is not a
// number, when a divisor or height is not positive, or when the width list has not one item
// per column.
AreaTableSettings ReadAreaTableSettings(const settings::ToolSettings& settings);

// Empties list, then adds the pieces of text between commas, in order and untrimmed.
void SplitCommaList(const std::string& text, std::vector<std::string>& list);

// "No.,a,b,c,面積" or "No.,底辺,高さ,面積", split at commas.
std::vector<std::string> AreaTableHeaders(bool threeSide);

struct BaseHeightTexts {
    std::string base;
    std::string height;
};

// Base (the longest side, a before b before c on ties) and height of the triangle with sides
// a, b, c (a record's sides in drawing units), divided by scaleDivisor and rounded. The height
// is 0 unless all three sides are positive.
BaseHeightTexts BaseAndHeight(double a, double b, double c, double scaleDivisor, int lengthDigits,
                              int lengthRounding);

// A computed table: its grid and cells, the records it was computed from and its area.
struct AreaTable : GridTable {
    std::vector<AreaRecord> records;  // the sorted records of the area table
    std::vector<NumberedLot> lots;    // the lot records of the same texts, when gathered (作成)
    std::vector<RecordFault> faults;  // the texts 作成 left out or whose number needs a look
    double area = 0;                  // the value its row 面積 shows
};

// An arc side of a traced outline whose chord is a side of a tabulated triangle: the circular
// segment (弓形) between arc and chord, in drawing units; its area is positive where the arc
// bulges out of the lot (the triangles leave it out), negative where it bulges in.
struct TableArc {
    double chord = 0;
    double radius = 0;
    double area = 0;
};

// The table of the sorted records under checked settings. Each arc adds a row after the records: 弓形, 弦 and its
// chord, R and its radius, and its signed area (twice that under the base-height method, whose
// column holds doubled areas), so that the total and 面積 include it.
AreaTable ComputeAreaTable(const std::vector<AreaRecord>& sortedRecords,
                           const AreaTableSettings& settings, std::span<const TableArc> arcs = {});

}  // namespace orvik
