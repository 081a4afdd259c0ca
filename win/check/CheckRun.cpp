#include "win/check/CheckRun.h"

#include <memory>
#include <optional>
#include <string>

#include "annot/Commands.h"
#include "area/AreaTable.h"
#include "cad/Engine.h"
#include "cad/Operator.h"
#include "conformance/ConformanceCases.h"
#include "conformance/DrawingSummary.h"
#include "host/Messages.h"
#include "kit/ModuleState.h"
#include "settings/ToolSettings.h"
#include "win/check/GivenAnswers.h"
#include "win/com/HResult.h"

namespace orvik::win::check {

namespace {

// The lot of the main job (millimetres), a point inside it and the table's corner.
constexpr host::Point3 kLot[] = {{0, 0, 0}, {12000, 0, 0}, {14000, 9000, 0}, {6000, 13000, 0}, {-1000, 8000, 0}};
constexpr host::Point3 kInside{6000, 5000, 0};
constexpr host::Point3 kTableCorner{30000, 20000, 0};
// How long a command waits for the host to finish one of its own commands.
constexpr long long kHostIdleLimitMs = 30'000;

// The text of a failure: the host's own text, with the HRESULT where COM gave one.
std::string Describe(const std::exception& e) {
    if (const auto* com = dynamic_cast<const ComError*>(&e)) return std::string(e.what()) + " (HRESULT " + DescribeHResult(com->hr()) + ")";
    return e.what();
}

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

// 自動 inside the lot, then 作成 at the corner, on the host behind connector, whose active
// drawing holds the lot; the drawing's summary afterwards.
std::vector<std::string> AutoThenTable(host::IHostConnector& connector, host::IDesktop& desktop) {
    auto answers = std::make_shared<GivenAnswers>();
    answers->points = {kInside};
    answers->insertionPoint = kTableCorner;
    const auto given = WithGivenAnswers(connector, answers);
    FirstMessage messages;
    settings::ToolSettings settings;
    host::ModuleState state;
    state.hostIdleLimitMs = kHostIdleLimitMs;
    host::CommandContext ctx{*given, desktop, messages, settings, state};
    orvik::Button10Click(ctx);
    orvik::Button3Click(ctx);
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

CheckResult MainJob(host::IApplication& app, host::IHostConnector& connector, host::IDesktop& desktop) {
    return Attempt("自動 and 作成 on a small lot match the embedded engine", [&](CheckResult& result) {
        const std::shared_ptr<host::IDocument> doc = app.Documents()->Add();
        const ClosedAtEnd closed(doc, result);
        DrawLot(*doc);
        const std::vector<std::string> onHost = AutoThenTable(connector, desktop);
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

std::string ShapeOf(VARTYPE type) {
    if (type == (VT_ARRAY | VT_VARIANT)) return "array of VARIANTs";
    if (type == (VT_ARRAY | VT_DISPATCH)) return "array of objects";
    if (type == VT_EMPTY) return "not seen";
    return "VARIANT type " + std::to_string(type);
}

}  // namespace

CheckRunResult RunCheck(ComConnector& connector, host::IDesktop& desktop) {
    CheckRunResult run;
    try {
        run.hostRunning = connector.IsRunning();
    } catch (const host::HostError& e) {
        run.notRunning = Describe(e);  // not even installed
    }
    if (!run.hostRunning) return run;
    const std::shared_ptr<host::IApplication> app = connector.GetRunningApplication();
    run.results.push_back(Attempt("Version", [&](CheckResult& result) {
        run.hostVersion = app->Version();
        result.detail = run.hostVersion;
    }));
    for (const conformance::ConformanceCase& c : conformance::ConformanceCases()) run.results.push_back(RunCase(*app, c));
    run.results.push_back(MainJob(*app, connector, desktop));
    run.classNames = connector.Observations().firstClassName;
    run.explodeShape = ShapeOf(connector.Observations().explodeResult);
    return run;
}

}  // namespace orvik::win::check
