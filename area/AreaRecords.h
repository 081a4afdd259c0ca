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
AreaRecord RoundedAreaRecord(std::string numberText, double a, double b, double c);

// A number text read as a decimal integer; 0 when it is empty or not an integer ("1,2", "12a").
int NumberKey(std::string_view numberText);

// The records (RoundedAreaRecord) of the number texts of the whole drawing (selectAll) or of texts the
// user picks. Nothing when no text was selected; otherwise the records of the texts that carry
// a usable one, in selection order. The texts whose record cannot make a row (AreaRecordFault,
// or sides that make no triangle) are added to faults when given; lots, when given, gets the
// lot record of each text that gave a record, in the same order.
std::optional<std::vector<AreaRecord>> CollectAreaRecords(host::IDocument& doc, bool selectAll,
                                                          std::vector<RecordFault>* faults = nullptr,
                                                          std::vector<NumberedLot>* lots = nullptr);

// Why a table record's sides make no triangle: the longest exceeds the sum of the other two by
// more than their rounding to eight decimals explains. Empty when they make one (a flat triangle
// within that rounding makes one of area 0).
std::string TriangleFault(const AreaRecord& record);

// The numbers of the records that a table would list without a number (an empty or blank text)
// or more than once (the same text, or integers of the same value such as 2 and 02), each
// number once and in the records' order. Their rows stay (listed).
std::vector<RecordFault> NumberFaults(const std::vector<AreaRecord>& records);

// The message after a table that names each fault: first the records left out, then the
// numbers to look at.
std::string RecordFaultsMessage(const std::vector<RecordFault>& faults);

// Ascending NumberKey of the number texts (2 before 10: the key is numeric, never the text), by
// the exchange sort whose swaps decide where equal keys end up (not stable).
void SortAreaRecords(std::vector<AreaRecord>& records);

}  // namespace orvik
