/*
 * Writes and reads the survey record as a flat run of extended-data groups: a header of kind and
 * parcel, then each corner wrapped in 1002 "{" and "}" groups, with a flag group saying whether a
 * height follows. The reader takes groups in the writer's order and rejects the whole record at
 * the first group that does not fit.
 */
#include "records/SurveyRecord.h"

#include <utility>

#include "records/XDataGroups.h"

namespace orvik {

namespace {

bool TakeBrace(XDataGroups& groups, const char* brace) {
    const auto* text = groups.Take<std::string>(1002);
    return text && *text == brace;
}

// Kinds run from 0 up to Table (3); anything else is data of another shape.
bool IsKnownKind(std::int16_t kind) { return kind >= 0 && kind <= static_cast<std::int16_t>(SurveyKind::Table); }

std::optional<SurveyCorner> TakeCorner(XDataGroups& groups) {
    if (!TakeBrace(groups, "{")) return std::nullopt;
    const auto* number = groups.Take<std::string>(1000);
    const auto* name = groups.Take<std::string>(1000);
    const auto* x = groups.Take<double>(1040);
    const auto* y = groups.Take<double>(1040);
    if (!number || !name || !x || !y) return std::nullopt;
    SurveyCorner corner{*number, *name, *x, *y, std::nullopt};
    const auto* hasHeight = groups.Take<std::int16_t>(1070);
    if (!hasHeight) return std::nullopt;
    // Any nonzero flag means a height follows, though the writer only writes 1.
    if (*hasHeight != 0) {
        const auto* height = groups.Take<double>(1040);
        if (!height) return std::nullopt;
        corner.height = *height;
    }
    if (!TakeBrace(groups, "}")) return std::nullopt;
    return corner;
}

}  // namespace

host::XData SurveyRecordData(const SurveyRecord& r) {
    host::XData data;
    auto add = [&](std::int16_t code, host::XDataValue value) { AddGroup(data, code, std::move(value)); };
    add(1001, std::string(kSurveyRecordApp));
    add(1070, static_cast<std::int16_t>(r.kind));
    add(1000, r.parcelNumber);
    add(1000, r.parcelName);
    for (const SurveyCorner& c : r.corners) {
        add(1002, std::string("{"));
        add(1000, c.number);
        add(1000, c.name);
        add(1040, c.x);
        add(1040, c.y);
        add(1070, static_cast<std::int16_t>(c.height ? 1 : 0));
        // There is no height group at all when there is no height; the flag alone tells the
        // reader.
        if (c.height) add(1040, *c.height);
        add(1002, std::string("}"));
    }
    return data;
}

std::optional<SurveyRecord> SurveyRecordOf(const host::XData& data) {
    XDataGroups groups(data);
    if (!groups.Take<std::string>(1001)) return std::nullopt;
    const auto* kind = groups.Take<std::int16_t>(1070);
    const auto* number = groups.Take<std::string>(1000);
    const auto* name = groups.Take<std::string>(1000);
    if (!kind || !IsKnownKind(*kind) || !number || !name) return std::nullopt;
    SurveyRecord record{static_cast<SurveyKind>(*kind), *number, *name, {}};
    // Corners are read until the groups run out; a record with none is allowed, and one malformed
    // corner rejects the whole record.
    while (!groups.AtEnd()) {
        std::optional<SurveyCorner> corner = TakeCorner(groups);
        if (!corner) return std::nullopt;
        record.corners.push_back(std::move(*corner));
    }
    return record;
}

void AttachSurveyRecord(host::IAcadObject& text, const SurveyRecord& record) { text.SetXData(SurveyRecordData(record)); }

}  // namespace orvik
