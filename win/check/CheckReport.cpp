#include "win/check/CheckReport.h"

namespace orvik::win::check {

namespace {

const char* OutcomeText(Outcome o) {
    switch (o) {
        case Outcome::Passed: return "passed";
        case Outcome::Failed: return "failed";
        case Outcome::Skipped: return "skipped";
    }
    return "";
}

}  // namespace

std::string SummaryLine(const CheckRunResult& run) {
    if (!run.hostRunning) return "IJCAD 2023 が起動していません。IJCAD を起動してからやり直してください。";
    int counts[3] = {0, 0, 0};
    for (const CheckResult& r : run.results) ++counts[static_cast<int>(r.outcome)];
    return "summary: " + std::to_string(counts[0]) + " passed, " + std::to_string(counts[1]) + " failed, " +
           std::to_string(counts[2]) + " skipped";
}

std::string ReportText(const CheckRunResult& run) {
    std::string text = "Orvik check of the running IJCAD\r\n";
    if (!run.notRunning.empty()) text += "connecting: " + run.notRunning + "\r\n";
    if (run.hostRunning) {
        text += "host: " + run.hostVersion + "\r\n";
        text += "class names: " + (run.classNames.empty() ? std::string("not seen") : run.classNames) + "\r\n";
        text += "Explode: " + run.explodeShape + "\r\n";
        for (const CheckResult& r : run.results) {
            text += std::string(OutcomeText(r.outcome)) + ": " + r.name;
            if (!r.detail.empty()) text += " — " + r.detail;
            text += "\r\n";
        }
    }
    return text + SummaryLine(run) + "\r\n";
}

}  // namespace orvik::win::check
