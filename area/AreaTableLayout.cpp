/*
 * Turns the tool settings into checked table settings, and the sorted area records into the lines
 * and cell texts of an area table. ReadAreaTableSettings comes first: it throws
 * AreaTableSettingsError, with the message for the user, on any unusable number or width count.
 * ComputeAreaTable computes each row's area from the lengths as rounded and shown, and its totals
 * add up the shown row areas, so every printed figure follows from the printed figures above it.
 * Under base-height the area column holds base × height, which is twice each triangle, and the
 * final 面積 halves the sum.
 */
#include "area/AreaTableLayout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "base/NumberText.h"
#include "geom/Rounding.h"
#include "geom/TriangleGeometry.h"
#include "settings/SettingNumbers.h"

namespace orvik {

namespace {

[[noreturn]] void NotANumber(const std::string& text, const std::string& caption) {
    throw AreaTableSettingsError("求積表の" + caption + "が数値ではありません：\"" + text + "\"");
}

// NotANumber never returns, so no return is needed after the catch; the caller gets the caption's
// message instead of a ConversionError.
double SettingNumber(const std::string& text, const std::string& caption) {
    try {
        return base::TextToReal(text);
    } catch (const base::ConversionError&) {
        NotANumber(text, caption);
    }
}

double PositiveSetting(const settings::ToolSettings& settings, settings::TextSetting field,
                       const std::string& caption) {
    const std::string& text = settings.*field;
    const std::optional<double> number = settings::NumberIfAny(settings, field);
    if (!number) NotANumber(text, caption);
    const double value = *number;
    // Written as a negation so that NaN, which fails every comparison, is rejected along with zero
    // and negatives.
    if (!(value > 0)) {
        throw AreaTableSettingsError("求積表の" + caption + "は 0 より大きい値にしてください：\"" +
                                     text + "\"");
    }
    return value;
}

// The number a rounded text shows: the value every later figure of the table is computed from.
double Shown(const std::string& text) { return base::TextToReal(text); }

}  // namespace

AreaTableSettings ReadAreaTableSettings(const settings::ToolSettings& settings) {
    AreaTableSettings s;
    s.threeSide = settings.method == 0;
    s.scaleDivisor = PositiveSetting(settings, &settings::ToolSettings::scaleDivisor, "尺度");
    s.textHeight = PositiveSetting(settings, &settings::ToolSettings::tableTextHeight, "文字高");
    s.rowHeight = PositiveSetting(settings, &settings::ToolSettings::tableRowHeight, "行高");

    const std::string caption = s.threeSide ? "幅1" : "幅2";
    const std::string& widthText =
        s.threeSide ? settings.tableWidthsThreeSide : settings.tableWidthsBaseHeight;
    std::vector<std::string> pieces;
    SplitCommaList(widthText, pieces);
    // The width list must give one width per header: 5 for three sides (No., a, b, c, 面積) and 4
    // for base-height. Pieces go to SettingNumber untrimmed.
    const std::size_t columns = AreaTableHeaders(s.threeSide).size();
    if (pieces.size() != columns) {
        throw AreaTableSettingsError("求積表の" + caption + "には " + std::to_string(columns) +
                                     " 列の幅をカンマで区切って入れてください：\"" + widthText +
                                     "\"");
    }
    for (const std::string& piece : pieces) s.widths.push_back(SettingNumber(piece, caption));

    s.layer = settings.textLayer;
    s.lengthDigits = settings.lengthDigits;
    s.lengthRounding = settings.lengthRounding;
    s.areaDigits = settings.areaDigits;
    s.areaRounding = settings.areaRounding;
    s.finalDigits = settings.finalDigits;
    s.finalRounding = settings.finalRounding;
    s.tsuboRow = settings.tsuboRow;
    s.landCategory = LandCategoryOf(settings.landCategory);
    s.arcRows = settings.arcRows || s.landCategory.has_value();
    return s;
}

// Always yields at least one piece: an empty text gives one empty piece, "a,,b" gives "a", "",
// "b", and a trailing comma adds an empty last piece.
void SplitCommaList(const std::string& text, std::vector<std::string>& list) {
    list.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            list.push_back(text.substr(start));
            return;
        }
        list.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

std::vector<std::string> AreaTableHeaders(bool threeSide) {
    std::vector<std::string> headers;
    SplitCommaList(threeSide ? "No.,a,b,c,面積" : "No.,底辺,高さ,面積", headers);
    return headers;
}

BaseHeightTexts BaseAndHeight(double sa, double sb, double sc, double scaleDivisor,
                              int lengthDigits, int lengthRounding) {
    double base = sc;
    // Picks the longest side, with ties going to a before b before c: sides 5, 5, 3 take a as the
    // base.
    if (sa >= sb && sa >= sc) {
        base = sa;
    } else if (sb >= sc) {
        base = sb;
    }
    // Height is twice the area over the base: sides 3, 4, 5 give area 6, base 5 and height 2.4
    // before division by scaleDivisor and rounding. Requiring positive sides keeps base above
    // zero.
    const double height =
        sa > 0 && sb > 0 && sc > 0 ? 2 * TriangleAreaBySides(sa, sb, sc) / base : 0.0;
    return {FormatRounded(lengthDigits, lengthRounding, base / scaleDivisor),
            FormatRounded(lengthDigits, lengthRounding, height / scaleDivisor)};
}

AreaTable ComputeAreaTable(const std::vector<AreaRecord>& sortedRecords, const AreaTableSettings& s,
                           std::span<const TableArc> arcs) {
    const std::vector<std::string> headers = AreaTableHeaders(s.threeSide);
    const std::size_t m = headers.size();
    // Settings not read through ReadAreaTableSettings get the same check here before any grid is
    // made.
    if (s.widths.size() != m) throw AreaTableSettingsError("求積表の列幅の数が列の数と合いません");

    const TableGrid grid = MakeTableGrid(s.widths, m, s.rowHeight);
    const std::size_t records = sortedRecords.size();
    const std::size_t n = records + arcs.size();  // body rows
    // Row 0 is the header and rows 1..n the body. After them come 合計 and 面積, plus 1/2 under
    // base-height, then one row each for 地積 and 坪. For example, 5 records, base-height and 坪 give
    // 5 + 4 + 1 = 10 rows, with 坪 on row 9.
    const std::size_t rowCount = n + (s.threeSide ? 3 : 4) + (s.landCategory ? 1 : 0) + (s.tsuboRow ? 1 : 0);

    AreaTable table;
    table.records = sortedRecords;
    DrawGridLines(table, grid, rowCount, n);
    PutHeader(table, grid, headers);
    auto length = [&](double side) {
        return FormatRounded(s.lengthDigits, s.lengthRounding, side / s.scaleDivisor);
    };
    auto area = [&](double value) { return FormatRounded(s.areaDigits, s.areaRounding, value); };

    double sum = 0;  // of the row values as shown
    for (std::size_t i = 0; i < records; ++i) {
        const AreaRecord& f = sortedRecords[i];
        std::vector<std::string> cells;
        if (s.threeSide) {
            const std::string a = length(f.a);
            const std::string b = length(f.b);
            const std::string c = length(f.c);
            // Heron's area of the shown lengths, so a reader can recompute each row from the
            // printed a, b and c.
            cells = {f.numberText, a, b, c,
                     area(TriangleAreaBySides(Shown(a), Shown(b), Shown(c)))};
        } else {
            const BaseHeightTexts bh =
                BaseAndHeight(f.a, f.b, f.c, s.scaleDivisor, s.lengthDigits, s.lengthRounding);
            cells = {f.numberText, bh.base, bh.height, area(Shown(bh.base) * Shown(bh.height))};
        }
        // The total sums the rounded row texts, not the unrounded areas.
        sum += Shown(cells.back());
        PutRow(table, grid, i + 1, cells);
    }
    const double squareDivisor = s.scaleDivisor * s.scaleDivisor;
    for (std::size_t a = 0; a < arcs.size(); ++a) {
        // Arc rows come after the records, at rows records + a + 1. The area is divided by the
        // squared scale divisor to turn drawing units² into table units, and it is doubled under
        // base-height to match that column's doubled areas.
        std::vector<std::string> cells{"弓形", "弦" + length(arcs[a].chord), "R" + length(arcs[a].radius)};
        if (s.threeSide) cells.emplace_back();
        cells.push_back(area((s.threeSide ? 1 : 2) * arcs[a].area / squareDivisor));
        sum += Shown(cells.back());
        // The empty cell gets no text.
        table.rows.push_back(cells);
        for (std::size_t k = 0; k < m; ++k)
            if (!cells[k].empty()) PutCell(table, grid, records + a + 1, k, cells[k]);
    }

    // The final area is padded so that its figures line up with the area column above.
    auto final = [&](double value) {
        // For example, areaDigits 4 and finalDigits 2 add two trailing spaces; finalDigits at or
        // above areaDigits adds none.
        const int pad = std::max(0, s.areaDigits - s.finalDigits);
        return FormatRounded(s.finalDigits, s.finalRounding, value) +
               std::string(static_cast<std::size_t>(pad), ' ');
    };
    PutTotalRow(table, grid, n + 1, "合計", area(sum));
    const std::string finalArea = final(s.threeSide ? sum : sum / 2);
    if (s.threeSide) {
        PutTotalRow(table, grid, n + 2, "面積", finalArea);
    } else {
        PutTotalRow(table, grid, n + 2, "1/2", area(sum / 2));
        PutTotalRow(table, grid, n + 3, "面積", finalArea);
    }
    table.area = Shown(finalArea);
    // The area before its final rounding: the rows' sum, half of it for base and height (one
    // decimal more than the rows).
    const double unrounded = s.threeSide ? sum : sum / 2;
    if (s.landCategory) {
        // Halving a sum with areaDigits decimals can add one decimal (12.3457 / 2 = 6.17285), so
        // base-height knows one more digit.
        const int known = s.threeSide ? s.areaDigits : s.areaDigits + 1;
        const std::string text = RegisteredAreaText(unrounded, known, *s.landCategory);
        // Padded as the final area is.
        const std::size_t point = text.find('.');
        // A text without a point counts as 0 decimals; "123.45" with areaDigits 4 gets two spaces.
        const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
        const int pad = std::max(0, s.areaDigits - decimals);
        PutTotalRow(table, grid, n + (s.threeSide ? 3 : 4), "地積",
                    text + std::string(static_cast<std::size_t>(pad), ' '));
    }
    // 1 坪 = 400/121 m², from the area before its final rounding.
    if (s.tsuboRow) PutTotalRow(table, grid, rowCount - 1, "坪", final(unrounded * 121 / 400));
    return table;
}

}  // namespace orvik
