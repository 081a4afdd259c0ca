#include "win/check/CheckRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "annot/Commands.h"
#include "area/AreaTable.h"
#include "cad/Engine.h"
#include "cad/Operator.h"
#include "conformance/ConformanceCases.h"
#include "conformance/DrawingSummary.h"
#include "host/Messages.h"
#include "kit/HostRoutines.h"
#include "kit/ModuleState.h"
#include "settings/ToolSettings.h"
#include "win/check/GivenAnswers.h"
#include "win/com/HResult.h"
#include "win/com/TypeInformation.h"

namespace orvik::win::check {

namespace {

// The lot of the main job (millimetres), a point inside it and the table's corner.
constexpr host::Point3 kLot[] = {{0, 0, 0}, {12000, 0, 0}, {14000, 9000, 0}, {6000, 13000, 0}, {-1000, 8000, 0}};
constexpr host::Point3 kInside{6000, 5000, 0};
constexpr host::Point3 kTableCorner{30000, 20000, 0};
// How long a command waits for the host to finish one of its own commands.
constexpr long long kHostIdleLimitMs = 30'000;

// The text of a failure: a failed COM call's names where it failed, its codes and the host's
// own text (FailureText).
std::string Describe(const std::exception& e) { return e.what(); }

// The message boxes of the check's own runs: the first one kept as "CAPTION: TEXT" (the run
// fails with it once the commands are done), each answered so that the command goes on.
class FirstMessage final : public host::IMessageSink {
public:
    std::optional<std::string> first;

    host::MessageAnswer Show(const std::string& text, const std::string& caption, host::MessageIcon,
                             host::MessageButtons buttons) override {
        if (!first) first = caption + ": " + text;
        return buttons == host::MessageButtons::YesNo ? host::MessageAnswer::Yes : host::MessageAnswer::Ok;
    }
};

// A case's drawing: the one the check opened for it.
class CheckCaseHost final : public conformance::CaseHost {
public:
    explicit CheckCaseHost(std::shared_ptr<host::IDocument> doc) : doc_(std::move(doc)) {}
    std::shared_ptr<host::IDocument> Document() override { return doc_; }
    void Push(const std::string&) override { throw conformance::CaseFailure("this case needs picks"); }
    void Open(const std::string&) override { throw conformance::CaseFailure("this case needs a drawing file"); }

private:
    std::shared_ptr<host::IDocument> doc_;
};

// Runs fn; its failure as the result's detail.
template <class Fn>
CheckResult Attempt(std::string name, Fn fn) {
    CheckResult result{std::move(name), Outcome::Passed, {}};
    try {
        fn(result);
    } catch (const std::exception& e) {
        // What closing the case's drawing noted while the failure unwound stays after it.
        result.outcome = Outcome::Failed;
        result.detail = Describe(e) + (result.detail.empty() ? "" : "; " + result.detail);
    }
    return result;
}

// Closes the drawing without saving when the scope ends; a refusal is noted in the result.
class ClosedAtEnd {
public:
    ClosedAtEnd(std::shared_ptr<host::IDocument> doc, CheckResult& result) : doc_(std::move(doc)), result_(result) {}
    ~ClosedAtEnd() {
        try {
            doc_->Close();
        } catch (const std::exception& e) {
            if (result_.outcome == Outcome::Passed) result_.outcome = Outcome::Failed;
            result_.detail += (result_.detail.empty() ? "" : "; ") + std::string("closing the drawing: ") + Describe(e);
        }
    }
    ClosedAtEnd(const ClosedAtEnd&) = delete;
    ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;

private:
    std::shared_ptr<host::IDocument> doc_;
    CheckResult& result_;
};

CheckResult RunCase(host::IApplication& app, const conformance::ConformanceCase& c) {
    if (c.needsPicks) return {c.name, Outcome::Skipped, "needs a user's picks"};
    if (c.needsFiles) return {c.name, Outcome::Skipped, "needs a drawing of the source tree"};
    return Attempt(c.name, [&](CheckResult& result) {
        const std::shared_ptr<host::IDocument> doc = app.Documents()->Add();
        const ClosedAtEnd closed(doc, result);
        CheckCaseHost caseHost(doc);
        c.run(caseHost);
    });
}

// Round trips of 自動 and of 作成 on the host, as the check counted them.
struct JobRoundTrips {
    long autoSplit = 0;
    long table = 0;
};

// 自動 inside the lot, then (with table) 作成 at the corner, on the host behind connector, whose
// active drawing holds the lot; the drawing's summary afterwards. roundTrips (the host's), when
// given, counts each command's round trips into trips.
std::vector<std::string> AutoThenTable(host::IHostConnector& connector, host::IDesktop& desktop, bool table = true,
                                       const ComConnector* roundTrips = nullptr, JobRoundTrips* trips = nullptr) {
    auto answers = std::make_shared<GivenAnswers>();
    answers->points = {kInside};
    answers->insertionPoint = kTableCorner;
    const auto given = WithGivenAnswers(connector, answers);
    FirstMessage messages;
    settings::ToolSettings settings;
    host::ModuleState state;
    state.hostIdleLimitMs = kHostIdleLimitMs;
    host::CommandContext ctx{*given, desktop, messages, settings, state};
    const long start = roundTrips ? roundTrips->RoundTrips() : 0;
    orvik::Button10Click(ctx);
    const long afterAuto = roundTrips ? roundTrips->RoundTrips() : 0;
    if (table) orvik::Button3Click(ctx);
    if (roundTrips && trips) *trips = {afterAuto - start, roundTrips->RoundTrips() - afterAuto};
    if (messages.first) throw std::runtime_error(*messages.first);
    return conformance::DrawingSummary(*connector.GetRunningApplication()->ActiveDocument());
}

void DrawLot(host::IDocument& doc) {
    const auto space = doc.ModelSpace();
    const std::size_t n = std::size(kLot);
    for (std::size_t i = 0; i < n; ++i) space->AddLine(kLot[i], kLot[(i + 1) % n]);
}

// The same steps on the embedded engine; the INSERT point comes from its operator.
std::vector<std::string> OnTheEngine(host::IDesktop& desktop) {
    cad::Engine engine;
    engine.SetRunning(true);
    auto user = std::make_shared<cad::ScriptedOperator>();
    user->Point(kTableCorner.x, kTableCorner.y);
    engine.SetOperator(user);
    DrawLot(*engine.Application()->ActiveDocument());
    return AutoThenTable(*engine.Connector(), desktop);
}

CheckResult MainJob(host::IApplication& app, ComConnector& connector, host::IDesktop& desktop, JobRoundTrips& trips) {
    return Attempt("自動 and 作成 on a small lot match the embedded engine", [&](CheckResult& result) {
        const std::shared_ptr<host::IDocument> doc = app.Documents()->Add();
        const ClosedAtEnd closed(doc, result);
        DrawLot(*doc);
        const std::vector<std::string> onHost = AutoThenTable(connector, desktop, true, &connector, &trips);
        const std::vector<std::string> onEngine = OnTheEngine(desktop);
        if (onHost == onEngine) {
            result.detail = std::to_string(onHost.size()) + " entities alike";
            return;
        }
        result.outcome = Outcome::Failed;
        result.detail = "the host's drawing has " + std::to_string(onHost.size()) + " entities, the engine's " +
                        std::to_string(onEngine.size());
        for (std::size_t i = 0; i < std::max(onHost.size(), onEngine.size()); ++i) {
            const std::string h = i < onHost.size() ? onHost[i] : "(none)";
            const std::string e = i < onEngine.size() ? onEngine[i] : "(none)";
            if (h == e) continue;
            result.detail += "; first difference: host " + h + " / engine " + e;
            break;
        }
    });
}

// The entities of the drawing, as a selection of all counts them.
int EntityCount(host::IDocument& doc) {
    const host::TempSelectionSet set(doc);
    set->Select(host::kSelectAll, std::nullopt, std::nullopt, {});
    return set->Count();
}

// Returns once the host has finished what SendCommand started; fails after the limit.
void WaitUntilQuiescent(host::IApplication& app) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHostIdleLimitMs);
    while (!app.GetGcadState()->IsQuiescent()) {
        if (std::chrono::steady_clock::now() > giveUp) throw std::runtime_error("the host stayed busy after _UNDO");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The UNDO steps tried before the check gives up on taking 自動 back.
constexpr std::size_t kMostUndoSteps = 20;

// 自動 on the lot in a new drawing, then "_UNDO 1" until the drawing holds as many entities as
// before it: how many UNDO steps the user needs to take one 自動 back.
CheckResult UndoStepsOfAuto(host::IApplication& app, ComConnector& connector, host::IDesktop& desktop) {
    return Attempt("UNDO steps that take back 自動", [&](CheckResult& result) {
        const std::shared_ptr<host::IDocument> doc = app.Documents()->Add();
        const ClosedAtEnd closed(doc, result);
        DrawLot(*doc);
        const int before = EntityCount(*doc);
        AutoThenTable(connector, desktop, false);
        std::vector<int> counts{EntityCount(*doc)};
        while (counts.back() > before && counts.size() <= kMostUndoSteps) {
            doc->SendCommand("_UNDO 1\r");
            WaitUntilQuiescent(app);
            counts.push_back(EntityCount(*doc));
        }
        result.detail = std::to_string(counts.size() - 1) + (counts.size() == 2 ? " step" : " steps") + ": " +
                        std::to_string(counts.front()) + " entities after 自動, after each _UNDO 1:";
        for (std::size_t i = 1; i < counts.size(); ++i) result.detail += (i == 1 ? " " : ", ") + std::to_string(counts[i]);
        result.detail += " (" + std::to_string(before) + " before 自動)";
        if (counts.back() != before) result.outcome = Outcome::Failed;
    });
}

std::string ShapeOf(VARTYPE type) {
    if (type == (VT_ARRAY | VT_VARIANT)) return "array of VARIANTs";
    if (type == (VT_ARRAY | VT_DISPATCH)) return "array of objects";
    if (type == VT_EMPTY) return "not seen";
    return "VARIANT type " + std::to_string(type);
}

// A pick of the user's, run on the host: one that came back cancelled (Escape, nothing picked,
// or any code the host has for it, its text kept) is skipped, not failed.
template <class Fn>
CheckResult AttemptPick(std::string name, Fn fn) {
    CheckResult result{std::move(name), Outcome::Passed, {}};
    try {
        fn(result);
    } catch (const host::HostError& e) {
        const bool cancelled = e.kind() == host::HostErrorKind::Cancelled;
        result.outcome = cancelled ? Outcome::Skipped : Outcome::Failed;
        result.detail = (cancelled ? "cancelled: " : "") + Describe(e);
    } catch (const std::exception& e) {
        result.outcome = Outcome::Failed;
        result.detail = Describe(e);
    }
    return result;
}

std::string PointText(const host::Point3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", p.x, p.y, p.z);
    return text;
}

constexpr char kPickCaption[] = "Orvik check";

// The user's picks on the lot in a new drawing: a point inside it (GetPoint), one of its sides
// (GetEntity), the lot by window (SelectOnScreen); each asked for first, one message box each.
void RunPicks(host::IApplication& app, const CheckOptions& options, std::vector<CheckResult>& results) {
    const char* const names[] = {"GetPoint inside the lot", "GetEntity on a side of the lot",
                                 "SelectOnScreen of the lot by window"};
    if (!options.picks) {
        for (const char* name : names) results.push_back({name, Outcome::Skipped, "needs a user's picks (--picks)"});
        return;
    }
    const auto ask = [&](const std::string& request) {
        if (options.asker) {
            options.asker->Show(request, kPickCaption, host::MessageIcon::Information, host::MessageButtons::Ok);
        }
    };
    CheckResult drawing{"drawing for the picks", Outcome::Passed, {}};
    std::shared_ptr<host::IDocument> doc;
    try {
        doc = app.Documents()->Add();
        DrawLot(*doc);
    } catch (const std::exception& e) {
        drawing.outcome = Outcome::Failed;
        drawing.detail = Describe(e);
        results.push_back(drawing);
        return;
    }
    {
        const ClosedAtEnd closed(doc, drawing);
        const auto utility = doc->Utility();
        ask("OK の後、IJCAD の図面に描いた五角形の敷地の内側を 1 点クリックしてください。");
        results.push_back(AttemptPick(names[0], [&](CheckResult& r) {
            r.detail = PointText(utility->GetPoint(std::nullopt, "敷地の内側の点を指示: "));
        }));
        ask("OK の後、敷地の辺を 1 本クリックしてください。");
        results.push_back(AttemptPick(names[1], [&](CheckResult& r) {
            const host::PickedEntity picked = utility->GetEntity("敷地の辺を選択: ");
            r.detail = picked.entity->EntityName() + " at " + PointText(picked.point);
        }));
        ask("OK の後、敷地全体を窓で囲んで選択し、Enter を押してください。");
        results.push_back(AttemptPick(names[2], [&](CheckResult& r) {
            const auto set = doc->SelectionSets()->Add("ORVIK_CHECK_PICKS");
            try {
                set->SelectOnScreen({});
                const int n = set->Count();
                r.detail = std::to_string(n) + " entities";
                if (n != static_cast<int>(std::size(kLot))) {
                    r.outcome = Outcome::Failed;
                    r.detail += ", the lot has " + std::to_string(std::size(kLot)) + " sides";
                }
            } catch (...) {
                try {
                    set->Delete();
                } catch (const std::exception&) {
                }
                throw;
            }
            set->Delete();
        }));
    }
    if (drawing.outcome != Outcome::Passed) results.push_back(drawing);
}

// Interfaces the check meets on its way (the entity kinds those it creates or that 自動 and 作成
// leave), whose type information it compares.
constexpr const char* kInterfacesMet[] = {
    "IGcadApplication", "IGcadDocuments", "IGcadDocument", "IGcadState", "IGcadUtility",
    "IGcadSelectionSets", "IGcadSelectionSet", "IGcadBlock", "IGcadBlocks", "IGcadLayers",
    "IGcadLayer", "IGcadLine", "IGcadText", "IGcadCircle", "IGcadBlockReference",
};

// One call on an object of each interface the cases may not reach, in a new drawing, so that
// its type information is read.
CheckResult MeetEveryInterface(host::IApplication& app) {
    return Attempt("a call on each interface, for its type information", [&](CheckResult& result) {
        app.Version();
        app.GetGcadState()->IsQuiescent();
        const auto documents = app.Documents();
        documents->Count();
        const std::shared_ptr<host::IDocument> doc = documents->Add();
        const ClosedAtEnd closed(doc, result);
        doc->Name();
        doc->Utility()->Prompt("");
        const auto sets = doc->SelectionSets();
        sets->Count();
        const auto set = sets->Add("ORVIK_CHECK_TYPES");
        set->Count();
        set->Delete();
        const auto layers = doc->Layers();
        layers->Count();
        layers->Item(0)->Lock();
        doc->Blocks()->Count();
        const auto space = doc->ModelSpace();
        space->Name();
        space->AddLine({0, 0, 0}, {1000, 0, 0})->Layer();
        space->AddCircle({0, 0, 0}, 500)->Radius();
        space->AddText("1", {0, 0, 0}, 250)->Height();
    });
}

// For every interface met, its type information against the member table's rows.
void CompareTypeInformation(const HostObservations& seen, std::vector<CheckResult>& results) {
    for (const auto& [name, declared] : seen.typeInformation) {
        CheckResult r{"type information of " + name, Outcome::Passed, {}};
        if (!declared.missing.empty()) {
            r.outcome = Outcome::Skipped;
            r.detail = "the host gives none (" + declared.missing + ")";
        } else {
            const std::vector<std::string> differences = CompareWithTable(name, declared);
            if (differences.empty()) {
                const std::size_t rows = TableRows(name).size();
                r.detail = std::to_string(rows) + (rows == 1 ? " row" : " rows") + " of the table alike";
            } else {
                r.outcome = Outcome::Failed;
                for (const std::string& d : differences) r.detail += (r.detail.empty() ? "" : "; ") + d;
            }
            if (declared.name != name) r.detail += " (the host's type: " + declared.name + ")";
        }
        results.push_back(std::move(r));
    }
    for (const char* name : kInterfacesMet) {
        if (!seen.typeInformation.contains(std::string_view(name))) {
            results.push_back({"type information of " + std::string(name), Outcome::Skipped, "not met in this run"});
        }
    }
}

// How long one round trip takes on this host (the median of a few calls answered at once), and
// what 自動 and 作成 on the lot cost at that pace.
std::vector<std::string> Timing(host::IApplication& app, const JobRoundTrips& trips) {
    constexpr int kSamples = 21;
    std::vector<double> ms;
    app.Version();  // its name looked up
    for (int i = 0; i < kSamples; ++i) {
        const auto start = std::chrono::steady_clock::now();
        app.Version();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(ms.begin(), ms.begin() + kSamples / 2, ms.end());
    const double median = ms[kSamples / 2];
    char line[160];
    std::vector<std::string> lines;
    std::snprintf(line, sizeof line, "round trip: median %.2f ms of %d calls", median, kSamples);
    lines.emplace_back(line);
    std::snprintf(line, sizeof line, "自動 on the lot: %ld round trips, %.1f s at that pace", trips.autoSplit,
                  static_cast<double>(trips.autoSplit) * median / 1000);
    lines.emplace_back(line);
    std::snprintf(line, sizeof line, "作成 on the lot: %ld round trips, %.1f s at that pace", trips.table,
                  static_cast<double>(trips.table) * median / 1000);
    lines.emplace_back(line);
    return lines;
}

}  // namespace

CheckRunResult RunCheck(ComConnector& connector, host::IDesktop& desktop, const CheckOptions& options) {
    CheckRunResult run;
    try {
        connector.ReadTypeInformation(true);
        Attachment attachment = connector.Attach();
        run.attach = std::move(attachment.steps);
        run.hostRunning = attachment.application != nullptr;
        if (!run.hostRunning) return run;
        const std::shared_ptr<host::IApplication> app = std::move(attachment.application);
        run.results.push_back(Attempt("Version", [&](CheckResult& result) {
            run.hostVersion = app->Version();
            result.detail = run.hostVersion;
        }));
        for (const conformance::ConformanceCase& c : conformance::ConformanceCases()) run.results.push_back(RunCase(*app, c));
        JobRoundTrips trips;
        run.results.push_back(MainJob(*app, connector, desktop, trips));
        run.results.push_back(UndoStepsOfAuto(*app, connector, desktop));
        RunPicks(*app, options, run.results);
        run.results.push_back(MeetEveryInterface(*app));
        CompareTypeInformation(connector.Observations(), run.results);
        try {
            run.timing = Timing(*app, trips);
        } catch (const std::exception& e) {
            run.timing = {"round trip: not measured — " + Describe(e)};
        }
    } catch (const std::exception& e) {
        run.stopped = Describe(e);
    }
    run.classNames = connector.Observations().firstClassName;
    run.explodeShape = ShapeOf(connector.Observations().explodeResult);
    return run;
}

}  // namespace orvik::win::check
