// The area records of a drawing (records/AreaRecord.h): gathered from its number texts at the
// precision the table computes from, and put in the order of their numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Host.h"
#include "records/AreaRecord.h"
#include "records/LotRecord.h"

namespace orvik {

// The record as the table takes it: the sides rounded to eight decimals.
AreaRecord TableRecord(std::string numberText, double a, double b, double c);

// A number text read as a decimal integer; 0 when it is empty or not an integer ("1,2", "12a").
int NumberKey(std::string_view numberText);

// A number text whose record cannot make a row, and why (AreaRecordFault).
struct SkippedRecord {
    std::string numberText;
    std::string fault;
};

// The records (TableRecord) of the number texts of the whole drawing (selectAll) or of texts the
// user picks. Nothing when no text was selected; otherwise the records of the texts that carry
// a usable one, in selection order. The texts whose record is not usable are added to skipped
// when given; lots, when given, gets the lot record of each text that gave a record, in the
// same order.
std::optional<std::vector<AreaRecord>> CollectAreaRecords(host::IDocument& doc, bool selectAll,
                                                          std::vector<SkippedRecord>* skipped = nullptr,
                                                          std::vector<NumberedLot>* lots = nullptr);

// The message after a table that names the skipped texts and why.
std::string SkippedRecordsMessage(const std::vector<SkippedRecord>& skipped);

// Ascending NumberKey of the number texts (2 before 10: the key is numeric, never the text), by
// the exchange sort whose swaps decide where equal keys end up (not stable).
void SortAreaRecords(std::vector<AreaRecord>& records);

}  // namespace orvik
