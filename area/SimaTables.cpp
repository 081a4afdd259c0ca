#include "area/SimaTables.h"

#include <charconv>
#include <cmath>
#include <set>
#include <system_error>

#include "area/DrawingTables.h"

namespace orvik {

namespace {

bool IsWritten(const SurveyRecord& r) { return r.kind == SurveyKind::Table || r.kind == SurveyKind::OpenLine; }

bool IsSamePoint(const SurveyCorner& a, const SimaPoint& b) { return std::hypot(a.x - b.x, a.y - b.y) < kSamePointDistance; }

// A number's value when it is a plain non-negative integer.
std::optional<unsigned long long> NumberValue(const std::string& text) {
    unsigned long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The numbers things get: each its original where it has one and no earlier thing took it, the
// others counting on from the highest integer given.
std::vector<std::string> AssignNumbers(const std::vector<std::string>& originals) {
    unsigned long long next = 0;
    for (const std::string& original : originals) next = std::max(next, NumberValue(original).value_or(0));
    std::set<std::string> taken;
    std::vector<std::string> numbers;
    for (const std::string& original : originals) {
        if (!original.empty() && taken.insert(original).second) {
            numbers.push_back(original);
            continue;
        }
        std::string fresh;
        do {
            fresh = std::to_string(++next);
        } while (!taken.insert(fresh).second);
        numbers.push_back(fresh);
    }
    return numbers;
}

// The point a corner stands on, added when none does yet; a corner with its 点番 gives the point
// its identity (number, name and height).
std::size_t PointOf(const SurveyCorner& corner, SimaFile& file) {
    for (std::size_t i = 0; i < file.points.size(); ++i) {
        SimaPoint& p = file.points[i];
        if (!IsSamePoint(corner, p)) continue;
        if (p.number.empty() && !corner.number.empty()) p = {corner.number, corner.name, p.x, p.y, corner.height};
        return i;
    }
    file.points.push_back({corner.number, corner.name, corner.x, corner.y, corner.height});
    return file.points.size() - 1;
}

}  // namespace

SurveyCorner CornerOf(const SimaPoint& point) { return {point.number, point.name, point.x, point.y, point.z}; }

std::vector<PlacedSurveyRecord> DrawingSurveyRecords(host::IDocument& doc) {
    std::vector<PlacedSurveyRecord> records;
    for (const auto& text : TextsCarrying(doc, kSurveyRecordApp)) {
        std::optional<SurveyRecord> record = SurveyRecordOf(text->GetXData(kSurveyRecordApp));
        if (!record) continue;
        // Where a point's name stands is never asked: two host calls fewer for each of them.
        host::Point3 at{};
        if (record->kind != SurveyKind::Point) {
            at = text->Alignment() == host::kAlignLeft ? text->InsertionPoint() : text->TextAlignmentPoint();
        }
        records.push_back({std::move(*record), at});
    }
    return records;
}

SimaFile SimaOfSurveyRecords(std::span<const SurveyRecord> records, const std::string& title) {
    SimaFile file;
    file.title = title;
    std::vector<std::string> parcelNumbers;
    for (const SurveyRecord& record : records) {
        if (!IsWritten(record)) continue;
        SimaParcel parcel{"", record.parcelName, {}, record.kind == SurveyKind::Table};
        if (parcel.name.empty() && parcel.closed) parcel.name = "座標求積表" + std::to_string(file.parcels.size() + 1);
        for (const SurveyCorner& corner : record.corners) parcel.vertices.push_back(PointOf(corner, file));
        parcelNumbers.push_back(record.parcelNumber);
        file.parcels.push_back(std::move(parcel));
    }
    std::vector<std::string> pointNumbers;
    for (const SimaPoint& p : file.points) pointNumbers.push_back(p.number);
    pointNumbers = AssignNumbers(pointNumbers);
    for (std::size_t i = 0; i < file.points.size(); ++i) file.points[i].number = pointNumbers[i];
    parcelNumbers = AssignNumbers(parcelNumbers);
    for (std::size_t i = 0; i < file.parcels.size(); ++i) file.parcels[i].number = parcelNumbers[i];
    return file;
}

SimaFile SimaOfDrawing(host::IDocument& doc, const std::string& title) {
    std::vector<SurveyRecord> records;
    for (PlacedSurveyRecord& placed : DrawingSurveyRecords(doc)) records.push_back(std::move(placed.record));
    return SimaOfSurveyRecords(records, title);
}

}  // namespace orvik
