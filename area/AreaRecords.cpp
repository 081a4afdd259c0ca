#include "area/AreaRecords.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <system_error>
#include <utility>

#include "base/NumberText.h"
#include "kit/HostRoutines.h"

namespace orvik {

namespace {

constexpr int kRecordDecimals = 8;

}  // namespace

AreaRecord TableRecord(std::string numberText, double a, double b, double c) {
    return {std::move(numberText), base::RoundedToDecimals(a, kRecordDecimals),
            base::RoundedToDecimals(b, kRecordDecimals), base::RoundedToDecimals(c, kRecordDecimals)};
}

int NumberKey(std::string_view numberText) {
    std::string_view digits = numberText;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return 0;
    long long value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(value);
}

std::optional<std::vector<AreaRecord>> CollectAreaRecords(host::IDocument& doc, bool selectAll,
                                                          std::vector<SkippedRecord>* skipped,
                                                          std::vector<NumberedLot>* lots) {
    host::TempSelectionSet set(doc);
    set->Clear();
    const host::SelectionFilter filter{{0}, {"TEXT"}};
    if (selectAll) {
        set->Select(host::kSelectAll, std::nullopt, std::nullopt, filter);
    } else {
        set->SelectOnScreen(filter);
    }
    const int count = set->Count();
    if (count == 0) return std::nullopt;
    std::vector<AreaRecord> records;
    for (int i = 0; i < count; ++i) {
        auto text = host::As<host::IText>(set->Item(i));
        if (!text) continue;
        std::string numberText = text->TextString();
        const host::XData data = text->GetXData(kAreaRecordApp);
        if (std::string fault = AreaRecordFault(data); !fault.empty()) {
            if (skipped) skipped->push_back({std::move(numberText), std::move(fault)});
        } else if (std::optional<AreaRecord> record = AreaRecordOf(numberText, data)) {
            if (lots) lots->push_back({numberText, LotRecordOf(text->GetXData(kLotRecordApp))});
            records.push_back(TableRecord(std::move(numberText), record->a, record->b, record->c));
        }
    }
    return records;
}

std::string SkippedRecordsMessage(const std::vector<SkippedRecord>& skipped) {
    std::string text = "求積データが読めない番号を除きました．";
    for (const SkippedRecord& r : skipped) text += "\n「" + r.numberText + "」" + r.fault;
    return text;
}

void SortAreaRecords(std::vector<AreaRecord>& records) {
    const std::size_t n = records.size();
    if (n < 2) return;
    // Each record's key read once; the keys move with their records.
    std::vector<int> keys(n);
    for (std::size_t i = 0; i < n; ++i) keys[i] = NumberKey(records[i].numberText);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (keys[j] < keys[i]) {
                std::swap(records[i], records[j]);
                std::swap(keys[i], keys[j]);
            }
        }
    }
}

}  // namespace orvik
