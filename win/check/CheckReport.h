// orvik-check.txt: what the check found, one line per attach step and per case, for the user to
// send back (README.md, "What was tested where", shows one as written).
//
//   Orvik check of the running IJCAD
//   attach: <step> — HRESULT 0x… (<the system's text>)[ — <what it found or why it failed>]
//   attach: <step> — not tried
//   host: <its Version>
//   class names: <the first ObjectName it reported, e.g. AcDbLine or GcDbLine>
//   Explode: array of VARIANTs | array of objects | not seen
//   passed: <case> [— detail]
//   failed: <case> — <interface.member>: HRESULT 0x…[, wCode n][: <the host's own text>]
//   skipped: <case> — <why>
//   round trip: median <ms> ms of <n> calls
//   自動 on the lot: <n> round trips, <s> s at that pace
//   作成 on the lot: <n> round trips, <s> s at that pace
//   [stopped: <why the check could not go on>]
//   summary: <n> passed, <n> failed, <n> skipped
#pragma once

#include <string>

#include "win/check/CheckRun.h"

namespace orvik::win::check {

std::string ReportText(const CheckRunResult& run);
// The last line of the report: a one-line summary.
std::string SummaryLine(const CheckRunResult& run);

}  // namespace orvik::win::check
