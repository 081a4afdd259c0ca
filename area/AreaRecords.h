// Area records (records/AreaRecord.h: the three side lengths a number text carries):
// gathering them from the drawing as record lines, their numeric order, and the commands
// 最大 (next free number) and the hidden record diagnostics.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/CommandFrame.h"
#include "host/Host.h"
#include "records/AreaRecord.h"
#include "records/LotRecord.h"

namespace orvik {

// One number text's record: its text as read when gathered and the plan lengths of the
// triangle's sides P1–P2, P2–P3, P3–P1 in drawing units.
struct AreaRecord {
    std::string numberText;
    double a = 0;
    double b = 0;
    double c = 0;
};

// "<numberText>,<a>,<b>,<c>" with eight decimals, '.' as separator whatever the locale.
std::string FormatRecordLine(const AreaRecord& record);

// Reads a record line from the right: the last three fields are the sides, everything before
// them is the number text (which may itself contain commas). Nothing when the line has fewer
// than four fields or a side is not a number.
std::optional<AreaRecord> ParseRecordLine(std::string_view line);

// A number text read as a decimal integer; 0 when it is empty or not an integer.
int NumberKey(std::string_view numberText);

// The sort key of a record line: NumberKey of its number text.
int RecordLineKey(std::string_view line);

// A number text whose record cannot make a row, and why (AreaRecordFault).
struct SkippedRecord {
    std::string numberText;
    std::string fault;
};

// Record lines of the number texts of the whole drawing (selectAll) or of texts the user
// picks. Nothing when no text was selected; otherwise the lines of the texts that carry a
// usable record, in selection order. The texts whose record is not usable are added to
// skipped when given; lots, when given, gets the lot record of each text that gave a line, in
// the same order.
std::optional<std::vector<std::string>> CollectAreaRecords(host::IDocument& doc, bool selectAll,
                                                           std::vector<SkippedRecord>* skipped = nullptr,
                                                           std::vector<NumberedLot>* lots = nullptr);

// The message after a table that names the skipped texts and why.
std::string SkippedRecordsMessage(const std::vector<SkippedRecord>& skipped);

// Ascending order of RecordLineKey, by the exchange sort whose swaps decide where equal keys
// end up (not stable).
void SortAreaRecords(std::vector<std::string>& lines);

// 最大: sets the number spinner to the largest number in the drawing plus one (1 without any).
void Button4Click(host::CommandContext& ctx);

// Hidden diagnostics: show one text's record, overwrite it with a test record, cancel only.
void SpeedButton1Click(host::CommandContext& ctx);
void SpeedButton2Click(host::CommandContext& ctx);
void SpeedButton3Click(host::CommandContext& ctx);

}  // namespace orvik
