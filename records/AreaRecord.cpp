/*
 * Writes and reads the area record as extended data whose second value is a point holding the
 * three side lengths, and explains why a record cannot make a table row. The reader checks only
 * the record's shape; the fault check also checks the values.
 */
#include "records/AreaRecord.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orvik {

void AttachAreaRecord(host::IAcadObject& text, double a, double b, double c) {
    host::XData data;
    // types and values run in parallel: the application name, then the sides as one point.
    data.types = {1001, 1010};
    data.values = {std::string(kAreaRecordApp), std::vector<double>{a, b, c}};
    text.SetXData(data);
}

std::optional<AreaRecord> ReadAreaRecord(host::IText& text) {
    std::string numberText = text.TextString();
    return AreaRecordOf(std::move(numberText), text.GetXData(kAreaRecordApp));
}

std::optional<AreaRecord> AreaRecordOf(std::string numberText, const host::XData& data) {
    if (data.values.size() < 2) return std::nullopt;
    const auto* point = std::get_if<std::vector<double>>(&data.values[1]);
    if (point == nullptr || point->size() != 3) return std::nullopt;
    return AreaRecord{std::move(numberText), (*point)[0], (*point)[1], (*point)[2]};
}

std::string AreaRecordFault(const host::XData& data) {
    constexpr double kLargestSide = 1e12;
    if (data.values.empty()) return {};
    const auto points = std::count_if(data.values.begin(), data.values.end(), [](const host::XDataValue& v) {
        return std::holds_alternative<std::vector<double>>(v);
    });
    // Points are counted before the shape checks, so {name, point, point} gives the count message
    // with 2 rather than a shape message.
    if (points > 1) return "辺の長さの点が" + std::to_string(points) + "つあります";
    if (data.values.size() < 2) return "辺の長さがありません";
    const auto* point = std::get_if<std::vector<double>>(&data.values[1]);
    if (point == nullptr) return "辺の長さが点ではありません";
    if (point->size() != 3) return "辺の長さが3つではありません";
    for (const double side : *point) {
        if (!std::isfinite(side)) return "辺の長さが数ではありません";
        // Written as !(side > 0) so that both 0 and negative sides fail here.
        if (!(side > 0)) return "辺の長さが0以下です";
        if (side > kLargestSide) return "辺の長さが大きすぎます";
    }
    return {};
}

}  // namespace orvik
