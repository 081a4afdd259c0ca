#include "area/AreaRecords.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>
#include <variant>

#include "host/HostRoutines.h"
#include "settings/ToolSettings.h"

namespace orvik {

namespace {

constexpr double kTestRecordA = 1231000.0;
constexpr double kTestRecordB = 4562000.0;
constexpr double kTestRecordC = 7893000.0;
constexpr const char* kPickTextPrompt = "TEXTを選択 : ";

void AppendFixed8(std::string& out, double value) {
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::fixed, 8);
    if (ec != std::errc()) throw std::runtime_error("record value out of range");
    out.append(buffer, end);
}

std::optional<double> ParseReal(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Shortest general text of a real with 15 significant digits, as the platform shows a float.
std::string GeneralText(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::general, 15);
    if (ec != std::errc()) return "?";
    return std::string(buffer, end);
}

std::string XDataValueText(const host::XDataValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<std::int16_t>(&value)) return std::to_string(*i);
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) return GeneralText(*d);
    return "";
}

host::SelectionFilter TextFilter() { return host::SelectionFilter{{0}, {"TEXT"}}; }

}  // namespace

std::string FormatRecordLine(const AreaRecord& record) {
    std::string line = record.numberText;
    for (double side : {record.a, record.b, record.c}) {
        line += ',';
        AppendFixed8(line, side);
    }
    return line;
}

std::optional<AreaRecord> ParseRecordLine(std::string_view line) {
    double sides[3];
    std::string_view rest = line;
    for (int i = 2; i >= 0; --i) {
        std::size_t comma = rest.rfind(',');
        if (comma == std::string_view::npos) return std::nullopt;
        std::optional<double> value = ParseReal(rest.substr(comma + 1));
        if (!value) return std::nullopt;
        sides[i] = *value;
        rest = rest.substr(0, comma);
    }
    return AreaRecord{std::string(rest), sides[0], sides[1], sides[2]};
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

int RecordLineKey(std::string_view line) {
    std::optional<AreaRecord> record = ParseRecordLine(line);
    if (record) return NumberKey(record->numberText);
    return NumberKey(line.substr(0, line.find(',')));
}

std::optional<std::vector<std::string>> CollectAreaRecords(host::IDocument& doc, bool selectAll,
                                                           std::vector<SkippedRecord>* skipped,
                                                           std::vector<NumberedLot>* lots) {
    host::TempSelectionSet set(doc);
    set->Clear();
    const host::SelectionFilter filter = TextFilter();
    if (selectAll) {
        set->Select(host::kSelectAll, std::nullopt, std::nullopt, filter);
    } else {
        set->SelectOnScreen(filter);
    }
    const int count = set->Count();
    if (count == 0) return std::nullopt;
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        auto text = host::As<host::IText>(set->Item(i));
        if (!text) continue;
        std::string numberText = text->TextString();
        const host::XData data = text->GetXData(kAreaRecordApp);
        if (std::string fault = AreaRecordFault(data); !fault.empty()) {
            if (skipped) skipped->push_back({std::move(numberText), std::move(fault)});
        } else if (std::optional<AreaSides> sides = AreaSidesOf(data)) {
            if (lots) lots->push_back({numberText, LotRecordOf(text->GetXData(kLotRecordApp))});
            lines.push_back(FormatRecordLine({std::move(numberText), sides->a, sides->b, sides->c}));
        }
    }
    return lines;
}

std::string SkippedRecordsMessage(const std::vector<SkippedRecord>& skipped) {
    std::string text = "求積データが読めない番号を除きました．";
    for (const SkippedRecord& r : skipped) text += "\n「" + r.numberText + "」" + r.fault;
    return text;
}

void SortAreaRecords(std::vector<std::string>& lines) {
    const std::size_t n = lines.size();
    if (n < 2) return;
    // Each line's key read once; the keys move with their lines.
    std::vector<int> keys(n);
    for (std::size_t i = 0; i < n; ++i) keys[i] = RecordLineKey(lines[i]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (keys[j] < keys[i]) {
                std::swap(lines[i], lines[j]);
                std::swap(keys[i], keys[j]);
            }
        }
    }
}

void Button4Click(host::CommandContext& ctx) {
    settings::SetNextNumber(ctx.settings, 1);
    const host::FrameRow row{.cancel = 1, .errors = host::ErrorPolicy::Reporting};
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        std::optional<std::vector<std::string>> lines = CollectAreaRecords(*run.doc, true);
        if (!lines || lines->empty()) return;
        // The last line in sorted order has the largest key: its number (a line without one has
        // key 0 and leaves 1, as 0 + 1 does).
        int largest = std::numeric_limits<int>::min();
        for (const std::string& line : *lines) largest = std::max(largest, RecordLineKey(line));
        settings::SetNextNumber(ctx.settings, largest + 1);
    });
}

void SpeedButton1Click(host::CommandContext& ctx) {
    const host::FrameRow row{.snapOff = true, .errors = host::ErrorPolicy::Quiet};
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        host::PickedEntity picked = run.doc->Utility()->GetEntity(kPickTextPrompt);
        if (!picked.entity || picked.entity->EntityName() != "AcDbText") return;
        host::XData data = picked.entity->GetXData(kAreaRecordApp);
        if (data.empty()) return;
        auto show = [&](const std::string& text) {
            ctx.messages.Show(text, host::kApplicationTitle, host::MessageIcon::None,
                              host::MessageButtons::Ok);
        };
        for (std::int16_t type : data.types) show(std::to_string(type));
        if (!data.values.empty()) show(XDataValueText(data.values[0]));
        if (data.values.size() > 1) {
            if (const auto* point = std::get_if<std::vector<double>>(&data.values[1])) {
                for (double v : *point) show(GeneralText(v));
            }
        }
    });
}

void SpeedButton2Click(host::CommandContext& ctx) {
    const host::FrameRow row{.errors = host::ErrorPolicy::Quiet};
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        host::PickedEntity picked = run.doc->Utility()->GetEntity(kPickTextPrompt);
        if (!picked.entity || picked.entity->EntityName() != "AcDbText") return;
        AttachAreaRecord(*picked.entity, kTestRecordA, kTestRecordB, kTestRecordC);
    });
}

void SpeedButton3Click(host::CommandContext& ctx) {
    // The frame sends the first cancel before attaching; the second follows once the host
    // window is in front.
    const host::FrameRow row{.cancel = 1, .errors = host::ErrorPolicy::Reporting};
    host::RunCommand(ctx, row, [&](host::CommandRun&) {
        host::SendCommandToCad(ctx, std::u16string(1, char16_t{3}));
    });
}

}  // namespace orvik
