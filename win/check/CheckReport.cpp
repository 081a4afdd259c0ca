/*
 * Turns a CheckRunResult into the report text. It writes one line per attach step, and only when
 * the host was reached, its version, class name, Explode shape, each case's outcome and the timing
 * lines. An optional stopped line follows, and the summary comes last. Every line ends in CRLF.
 */
#include "win/check/CheckReport.h"

#include "win/com/HResult.h"

namespace orvik::win::check {

namespace {

// The switch covers each Outcome; the empty string is reached only by a value outside the enum.
const char* OutcomeText(Outcome o) {
    switch (o) {
        case Outcome::Passed: return "passed";
        case Outcome::Failed: return "failed";
        case Outcome::Skipped: return "skipped";
    }
    return "";
}

std::string AttachLine(const AttachStep& step) {
    std::string line = "attach: " + step.name + " — ";
    // A step with no HRESULT was never tried, so it gets no code or detail.
    if (!step.hr) return line + "not tried";
    line += "HRESULT " + DescribeHResult(*step.hr);
    if (!step.detail.empty()) line += " — " + step.detail;
    return line;
}

}  // namespace

std::string SummaryLine(const CheckRunResult& run) {
    if (!run.hostRunning) {
        // The first step that failed tells what the user has to do.
        for (const AttachStep& step : run.attach) {
            // Steps that were not tried or that succeeded are passed over. The first failing step
            // picks the message by its position: the first means not registered, the second means
            // not started, and any later step is named.
            if (!step.hr || SUCCEEDED(*step.hr)) continue;
            if (&step == &run.attach.front()) return "IJCAD 2023 がこのコンピュータに登録されていません。";
            if (&step == &run.attach[1]) return "IJCAD 2023 が起動していません。IJCAD を起動してからやり直してください。";
            return "IJCAD 2023 に接続できません（" + step.name + "）。";
        }
        return "IJCAD 2023 に接続できません。";
    }
    // The counts are indexed by the enum's value, so Passed, Failed and Skipped must keep the
    // order 0, 1, 2. For example, two passed and one skipped gives "summary: 2 passed, 0 failed, 1
    // skipped".
    int counts[3] = {0, 0, 0};
    for (const CheckResult& r : run.results) ++counts[static_cast<int>(r.outcome)];
    return "summary: " + std::to_string(counts[0]) + " passed, " + std::to_string(counts[1]) + " failed, " +
           std::to_string(counts[2]) + " skipped";
}

std::string ReportText(const CheckRunResult& run) {
    std::string text = "Orvik check of the running IJCAD\r\n";
    for (const AttachStep& step : run.attach) text += AttachLine(step) + "\r\n";
    if (run.hostRunning) {
        text += "host: " + run.hostVersion + "\r\n";
        text += "class names: " + (run.classNames.empty() ? std::string("not seen") : run.classNames) + "\r\n";
        text += "Explode: " + run.explodeShape + "\r\n";
        for (const CheckResult& r : run.results) {
            text += std::string(OutcomeText(r.outcome)) + ": " + r.name;
            if (!r.detail.empty()) text += " — " + r.detail;
            text += "\r\n";
        }
        for (const std::string& line : run.timing) text += line + "\r\n";
    }
    if (!run.stopped.empty()) text += "stopped: " + run.stopped + "\r\n";
    return text + SummaryLine(run) + "\r\n";
}

}  // namespace orvik::win::check
