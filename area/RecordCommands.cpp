/*
 * Commands that read or write the area records attached to drawing texts, each run through
 * host::RunCommand with its own frame settings. Button4Click scans every record for the largest
 * number key. The first two speed buttons act on one picked text entity, and the third only sends
 * a one-character string to the CAD.
 */
#include "area/RecordCommands.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "area/AreaRecords.h"
#include "kit/HostRoutines.h"
#include "settings/ToolSettings.h"

namespace orvik {

namespace {

// Fixed values that SpeedButton2Click attaches to a picked text.
constexpr double kTestRecordA = 1231000.0;
constexpr double kTestRecordB = 4562000.0;
constexpr double kTestRecordC = 7893000.0;
constexpr const char* kPickTextPrompt = "TEXTを選択 : ";

// Shortest general text of a real with 15 significant digits, as the platform shows a float.
std::string GeneralText(double value) {
    char buffer[64];
    // Precision 15 in general format: 1231000.0 gives "1231000" and 0.1 gives "0.1"; any
    // conversion error shows "?".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::general, 15);
    if (ec != std::errc()) return "?";
    return std::string(buffer, end);
}

// Strings are shown as they are, 16- and 32-bit integers in decimal, reals through GeneralText,
// and any other alternative as an empty string.
std::string XDataValueText(const host::XDataValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<std::int16_t>(&value)) return std::to_string(*i);
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) return GeneralText(*d);
    return "";
}

}  // namespace

void Button4Click(host::CommandContext& ctx) {
    // Set to 1 before the run, so a drawing with no records, or a run that stops early, leaves the
    // spinner at 1.
    settings::SetNextNumber(ctx.settings, 1);
    const host::FrameRow row{.cancel = 1, .errors = host::ErrorPolicy::Reporting};
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        std::optional<std::vector<AreaRecord>> records = CollectAreaRecords(*run.doc, true);
        if (!records || records->empty()) return;
        // The last record in sorted order has the largest key: its number (a text without one
        // has key 0 and leaves 1, as 0 + 1 does).
        int largest = std::numeric_limits<int>::min();
        // largest starts at the int minimum, but records is non-empty here, so at least one key
        // replaces it.
        for (const AreaRecord& record : *records) largest = std::max(largest, NumberKey(record.numberText));
        settings::SetNextNumber(ctx.settings, largest + 1);
    });
}

void SpeedButton1Click(host::CommandContext& ctx) {
    const host::FrameRow row{.snapOff = true, .errors = host::ErrorPolicy::Quiet};
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        host::PickedEntity picked = run.doc->Utility()->GetEntity(kPickTextPrompt);
        // No pick, or anything other than a single-line text entity, ends the command without a
        // message.
        if (!picked.entity || picked.entity->EntityName() != "AcDbText") return;
        host::XData data = picked.entity->GetXData(kAreaRecordApp);
        if (data.empty()) return;
        auto show = [&](const std::string& text) {
            ctx.messages.Show(text, host::kApplicationTitle, host::MessageIcon::None,
                              host::MessageButtons::Ok);
        };
        // Each xdata type code gets its own message box, then the first value, then each
        // coordinate of the second value when that value holds a point.
        for (std::int16_t type : data.types) show(std::to_string(type));
        if (!data.values.empty()) show(XDataValueText(data.values[0]));
        if (data.values.size() > 1) {
            // A second value of any other kind is not shown.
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
        // Overwrites the picked text's area record with the fixed test values.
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
