/*
 * Turns the drawing's number texts into area records and checks them. CollectAreaRecords reads
 * each selected text's record data and rounds its sides to eight decimals. It keeps a record only
 * when TriangleFault finds nothing, and sends the rest to the fault list. NumberFaults finds blank
 * or repeated numbers through a normalised identity, SortAreaRecords orders records by NumberKey,
 * and RecordFaultsMessage turns both kinds of fault into one message.
 */
#include "area/AreaRecords.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "base/NumberText.h"
#include "base/Text.h"
#include "kit/HostRoutines.h"

namespace orvik {

namespace {

constexpr int kRecordDecimals = 8;
// Three sides each rounded to eight decimals: how far their sums may be off.
constexpr double kRecordRounding = 3 * 0.5e-8;

// A number text read as a decimal integer, or nothing when it is not one or beyond int.
std::optional<int> NumberValue(std::string_view numberText) {
    std::string_view digits = numberText;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    // Blanks are not skipped, and a lone sign has no digits. So " 5", "-" and "x" give nothing,
    // while "+3" gives 3.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    long long value = 0;
    // The whole rest must be digits: "12a" stops early and "1,2" stops at the comma. A value too
    // large for long long also fails here.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (negative) value = -value;
    // Values that fit in long long but not in int, such as 3000000000, give nothing.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

// The number a text names, for finding repeats: an integer by its value (2 and 02 alike), any
// other text as it stands without the blanks around it.
std::string NumberIdentity(std::string_view numberText) {
    const std::string_view trimmed = base::TrimBlanks(numberText);
    // The "#" and "'" prefixes keep an integer apart from a text that spells the same key: "2"
    // becomes "#2", while the text "#2" becomes "'#2".
    if (const std::optional<int> value = NumberValue(trimmed)) return "#" + std::to_string(*value);
    return "'" + std::string(trimmed);
}

bool IsBlankNumber(std::string_view numberText) { return base::TrimBlanks(numberText).empty(); }

std::string NumberFaultReason(std::string_view numberText, std::size_t rows) {
    // Every blank text shares one identity, so rows is the count of all blank rows together.
    if (IsBlankNumber(numberText)) return rows > 1 ? "番号のない行が" + std::to_string(rows) + "行あります" : "番号がありません";
    return "同じ番号が" + std::to_string(rows) + "行あります";
}

void AppendFaultLines(std::string& text, const std::vector<RecordFault>& faults, bool listed, const char* heading) {
    bool any = false;
    for (const RecordFault& f : faults) {
        if (f.listed != listed) continue;
        // The heading is written once, before the first fault of its kind. It starts on a new line
        // when text already holds the other group.
        if (!any) text += (text.empty() ? "" : "\n") + std::string(heading);
        any = true;
        text += "\n「" + f.numberText + "」" + f.reason;
    }
}

}  // namespace

AreaRecord RoundedAreaRecord(std::string numberText, double a, double b, double c) {
    return {std::move(numberText), base::RoundedToDecimals(a, kRecordDecimals),
            base::RoundedToDecimals(b, kRecordDecimals), base::RoundedToDecimals(c, kRecordDecimals)};
}

int NumberKey(std::string_view numberText) { return NumberValue(numberText).value_or(0); }

std::optional<std::vector<AreaRecord>> CollectAreaRecords(host::IDocument& doc, bool selectAll,
                                                          std::vector<RecordFault>* faults,
                                                          std::vector<NumberedLot>* lots) {
    host::TempSelectionSet set(doc);
    set->Clear();
    // Only entities of type TEXT (filter code 0) are selected.
    const host::SelectionFilter filter{{0}, {"TEXT"}};
    if (selectAll) {
        set->Select(host::kSelectAll, std::nullopt, std::nullopt, filter);
    } else {
        set->SelectOnScreen(filter);
    }
    const int count = set->Count();
    // No selection gives nothing. A selection whose texts carry no usable record gives an empty
    // list instead.
    if (count == 0) return std::nullopt;
    std::vector<AreaRecord> records;
    for (int i = 0; i < count; ++i) {
        auto text = host::As<host::IText>(set->Item(i));
        if (!text) continue;
        std::string numberText = text->TextString();
        const host::XData data = text->GetXData(kAreaRecordApp);
        std::string fault = AreaRecordFault(data);
        std::optional<AreaRecord> record;
        // The record is read only when its data show no fault.
        if (fault.empty()) record = AreaRecordOf(numberText, data);
        if (record) {
            *record = RoundedAreaRecord(std::move(record->numberText), record->a, record->b, record->c);
            fault = TriangleFault(*record);
        }
        // A faulty text goes only to faults, marked unlisted. lots grows only beside records, so
        // the two stay index for index.
        if (!fault.empty()) {
            if (faults) faults->push_back({std::move(numberText), std::move(fault), false});
        } else if (record) {
            if (lots) lots->push_back({numberText, LotRecordOf(text->GetXData(kLotRecordApp))});
            records.push_back(std::move(*record));
        }
    }
    return records;
}

std::string TriangleFault(const AreaRecord& record) {
    std::array<double, 3> sides{record.a, record.b, record.c};
    std::sort(sides.begin(), sides.end());
    // Beyond eight decimals a double holds less than the rounding: its own precision bounds there.
    const double slack = kRecordRounding + 4 * std::numeric_limits<double>::epsilon() * sides[2];
    return sides[2] - (sides[0] + sides[1]) > slack ? "辺の長さが三角形になりません" : "";
}

std::vector<RecordFault> NumberFaults(const std::vector<AreaRecord>& records) {
    std::unordered_map<std::string, std::size_t> rows;
    for (const AreaRecord& r : records) ++rows[NumberIdentity(r.numberText)];
    std::vector<RecordFault> faults;
    for (const AreaRecord& r : records) {
        // In the second pass each count is zeroed after its first row. For 2, 02, 3 only "2" is
        // named, with 2 rows, and "02" is skipped.
        std::size_t& count = rows[NumberIdentity(r.numberText)];
        if (count == 0) continue;  // named at its first row
        // A single blank row is also a fault, reported as 番号がありません.
        if (count > 1 || IsBlankNumber(r.numberText))
            faults.push_back({r.numberText, NumberFaultReason(r.numberText, count), true});
        count = 0;
    }
    return faults;
}

std::string RecordFaultsMessage(const std::vector<RecordFault>& faults) {
    std::string text;
    AppendFaultLines(text, faults, false, "求積データが読めない番号を除きました．");
    AppendFaultLines(text, faults, true, "番号を確かめてください．");
    return text;
}

void SortAreaRecords(std::vector<AreaRecord>& records) {
    const std::size_t n = records.size();
    if (n < 2) return;
    // Each record's key read once; the keys move with their records.
    std::vector<int> keys(n);
    // Texts that are not integers get key 0, so they land before every positive number.
    for (std::size_t i = 0; i < n; ++i) keys[i] = NumberKey(records[i].numberText);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            // Each later, smaller key swaps into place, which can reorder equal keys: A(1), B(1),
            // C(0) ends as C, B, A.
            if (keys[j] < keys[i]) {
                std::swap(records[i], records[j]);
                std::swap(keys[i], keys[j]);
            }
        }
    }
}

}  // namespace orvik
