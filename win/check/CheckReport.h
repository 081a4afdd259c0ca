// orvik-check.txt: what the check found, one line per case, for the user to send back.
//
//   Orvik check of the running IJCAD
//   host: <its Version>
//   class names: <the first ObjectName it reported, e.g. AcDbLine or GcDbLine>
//   Explode: array of VARIANTs | array of objects | not seen
//   passed: <case> [— detail]
//   failed: <case> — <the host's own text> (HRESULT 0x…)
//   skipped: <case> — <why>
//   summary: <n> passed, <n> failed, <n> skipped
#pragma once

#include <string>

#include "win/check/CheckRun.h"

namespace orvik::win::check {

std::string ReportText(const CheckRunResult& run);
// The last line of the report: a one-line summary.
std::string SummaryLine(const CheckRunResult& run);

}  // namespace orvik::win::check
