/*
 * Host operations shared by the commands. Attach binds the running application and its active
 * document into a CommandRun, and the other routines work on that document or on the desktop. The
 * guards VariableRestorer, SnapOff and TempSelectionSet undo their change in their destructors,
 * with errors swallowed through RestoreQuietly. FindCadMainWindow caches the CAD main window in
 * ModuleState for SendCommandToCad, and WaitForHostIdle polls the host while the tool window keeps
 * handling messages.
 */
#include "kit/HostRoutines.h"

#include <algorithm>
#include <numbers>
#include <string_view>

#include "base/RestoreQuietly.h"
#include "base/Text.h"

namespace orvik::host {

namespace {

// Decimal value of the text after the prefix, 0 when it is not a decimal integer.
long long TempSetNumber(std::string_view digits) {
    // More than 18 digits gives 0, so n * 10 cannot overflow long long. "007" gives 7, and "X1"
    // gives 0.
    if (digits.empty() || digits.size() > 18) return 0;
    long long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

bool IsAutocadFamilyWindow(const std::string& title, const std::string& className) {
    static constexpr std::string_view kTitles[] = {"DWG TrueView ", "AutoCAD ", "Autodesk "};
    const bool titleMatches = std::any_of(std::begin(kTitles), std::end(kTitles),
                                          [&](std::string_view t) { return title.starts_with(t); });
    const bool classMatches =
        (className.starts_with("Afx:") && className.find(":8:") != std::string::npos) ||
        className.starts_with("AfxMDIFrame");
    return !title.empty() && titleMatches && classMatches;
}

// "5 分" or "30 秒": how long WaitForHostIdle waited, for its message.
std::string WaitText(long long ms) {
    // 300000 ms gives "5 分". 90000 ms is not a whole number of minutes and gives "90 秒", and 1500
    // ms rounds up to "2 秒".
    if (ms >= 60000 && ms % 60000 == 0) return std::to_string(ms / 60000) + " 分";
    return std::to_string((ms + 999) / 1000) + " 秒";
}

constexpr std::size_t kCopyDataUnits = 512;
constexpr std::uint64_t kCopyDataTag = 1;

}  // namespace

bool IsCadRunning(CommandContext& ctx) { return ctx.connector.IsRunning(); }

CommandRun Attach(CommandContext& ctx) {
    std::shared_ptr<IApplication> app = ctx.connector.GetRunningApplication();
    if (!app) throw HostError("the host application is not available");
    // CadApp is replaced before the document is checked, so it holds the new application even when
    // the attach then throws. RunCommand reports that throw and returns false.
    ctx.state.CadApp = app;
    ctx.desktop.SetForeground(app->HWND());
    std::shared_ptr<IDocument> doc = app->ActiveDocument();
    if (!doc) throw HostError("the host has no active document");
    return CommandRun{ctx, std::move(app), std::move(doc)};
}

bool EnsureLayer(IDocument& doc, const std::string& name, bool makeCurrent) {
    const std::shared_ptr<ILayers> layers = doc.Layers();
    const bool existed = layers->FindItem(name) != nullptr;
    if (!existed) layers->Add(name);
    if (makeCurrent) doc.SetVariable("CLAYER", name);
    return existed;
}

std::shared_ptr<ISelectionSet> GetTempSelectionSet(IDocument& doc) {
    static constexpr std::string_view kPrefix = "SSTEMP_";
    const std::shared_ptr<ISelectionSets> sets = doc.SelectionSets();
    long long highest = 0;
    const int count = sets->Count();
    for (int i = 0; i < count; ++i) {
        // Names are compared upper-cased, and the new name is one past the highest number. With
        // SSTEMP_2 and sstemp_7 present the new set is SSTEMP_8, and a suffix that is not a number
        // counts as 0.
        const std::string name = base::ToUpper(sets->Item(i)->Name());
        if (name.starts_with(kPrefix)) {
            highest = std::max(highest, TempSetNumber(std::string_view(name).substr(kPrefix.size())));
        }
    }
    return sets->Add(std::string(kPrefix) + std::to_string(highest + 1));
}

TempSelectionSet::TempSelectionSet(IDocument& doc) : set_(GetTempSelectionSet(doc)) {}

TempSelectionSet::~TempSelectionSet() {
    base::RestoreQuietly([&] { set_->Delete(); });
}

ObjectId LastEntityId(IDocument& doc) {
    try {
        TempSelectionSet set(doc);
        set->Clear();
        set->Select(kSelectLast, std::nullopt, std::nullopt, SelectionFilter{});
        // Any exception here gives 0, and the guard deletes the set after the count and id have
        // been read.
        return set->Count() > 0 ? set->Item(0)->ObjectID() : 0;
    } catch (...) {
        return 0;
    }
}

std::vector<double> ReadBulges(ILwPolyline& polyline, std::size_t vertexCount) {
    std::vector<double> bulges;
    bulges.reserve(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) bulges.push_back(polyline.Bulge(static_cast<int>(i)));
    return bulges;
}

AngleSettings ReadAngleSettings(IDocument& doc) {
    const VariableRestorer units(doc, "AUNITS");  // also after a failed read
    doc.SetVariable("AUNITS", std::int16_t{0});
    AngleSettings result;
    // The value read with AUNITS 0 is treated as degrees, so 90 gives π/2 ≈ 1.5708 radians.
    const long double degrees = AsReal(doc.GetVariable("ANGBASE"));
    result.angBase = static_cast<double>(degrees * (std::numbers::pi_v<long double> / 180.0L));
    result.angDir = AsInt(doc.GetVariable("ANGDIR"));
    return result;
}

void WaitForHostIdle(CommandContext& ctx, IApplication& app, int intervalMs) {
    // The tool window keeps handling its messages while the host works; the wait is counted in
    // the intervals slept, so a host that never becomes idle ends the command instead of
    // hanging the tool.
    long long waitedMs = 0;
    while (true) {
        ctx.desktop.Sleep(intervalMs);
        ctx.desktop.ProcessMessages();
        // Each pass counts at least 1 ms, so even an interval of 0 reaches the limit. With 100 ms
        // and the default 300000 ms limit, it gives up after 3000 polls.
        waitedMs += std::max(intervalMs, 1);
        if (app.GetGcadState()->IsQuiescent()) return;
        if (waitedMs >= ctx.state.hostIdleLimitMs) {
            throw HostError("CAD の処理が終わるのを " + WaitText(ctx.state.hostIdleLimitMs) +
                                "待ちましたが、終わりませんでした。CAD のコマンドを終えてから、もう一度実行してください。",
                            HostErrorKind::Busy);
        }
    }
}

WindowHandle FindCadMainWindow(CommandContext& ctx) {
    for (WindowHandle w : ctx.desktop.TopLevelWindows()) {
        if (IsAutocadFamilyWindow(ctx.desktop.WindowTitle(w), ctx.desktop.ClassName(w))) {
            ctx.state.cadMainWindow = w;
            break;
        }
    }
    return ctx.state.cadMainWindow;
}

bool SendCommandToCad(CommandContext& ctx, const std::u16string& text) {
    const WindowHandle window = FindCadMainWindow(ctx);
    if (!ctx.desktop.IsWindow(window)) return false;
    // The text is cut to 511 units so that a zero always follows it in the 512-unit buffer. cbData
    // counts the units sent plus that zero, so 3 units give 8 bytes.
    std::u16string buffer(kCopyDataUnits, u'\0');
    const std::size_t length = std::min(text.size(), kCopyDataUnits - 1);
    std::copy_n(text.begin(), length, buffer.begin());
    const auto cbData = static_cast<std::uint32_t>((length + 1) * sizeof(char16_t));
    ctx.desktop.SendCopyData(window, kCopyDataTag, cbData, buffer);
    ctx.desktop.PostNull(window);
    return true;
}

VariableRestorer::VariableRestorer(IDocument& doc, std::string name)
    : doc_(doc), name_(std::move(name)), saved_(doc.GetVariable(name_)) {}

VariableRestorer::VariableRestorer(IDocument& doc, std::string name, Variable saved)
    : doc_(doc), name_(std::move(name)), saved_(std::move(saved)) {}

VariableRestorer::~VariableRestorer() {
    base::RestoreQuietly([&] { doc_.SetVariable(name_, saved_); });
}

// restore_ is constructed first, so SNAPMODE is read before it is set to 0.
SnapOff::SnapOff(IDocument& doc) : restore_(doc, "SNAPMODE") { doc.SetVariable("SNAPMODE", std::int16_t{0}); }

}  // namespace orvik::host
