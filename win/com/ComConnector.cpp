/*
 * Attaches to the running host in three COM steps: the ProgID's CLSID, that class's object in the
 * running-object table, and IDispatch on it. RunningDispatch performs these steps for both
 * GetRunningApplication and Attach, and notes each outcome when it is given a step list. Attach
 * adds an ActiveDocument call and pads the list with the steps it did not try. IsRunning repeats
 * only the first two steps. Every application handed out shares the connector's one ComSession, so
 * dispatcher settings and counts carry across attaches.
 */
#include "win/com/ComConnector.h"

#include <objbase.h>
#include <oleauto.h>

#include "base/WideText.h"
#include "win/com/ComProxies.h"
#include "win/com/HResult.h"

namespace orvik::win {

namespace {

constexpr char kNotInstalled[] =
    "IJCAD 2023 がこのコンピュータに登録されていません。IJCAD 2023 がインストールされているか確認してください。";
constexpr char kNotRunning[] = "IJCAD 2023 が起動していません。";
constexpr char kNoDispatch[] = "IJCAD 2023 のアプリケーションに接続できません。";

// A step's outcome, noted in steps when given.
void Note(std::vector<AttachStep>* steps, std::string name, HRESULT hr, std::string detail) {
    // With no list, as for GetRunningApplication, the step is only performed, not recorded; a
    // failure still throws.
    if (steps) steps->push_back({std::move(name), hr, std::move(detail)});
}

}  // namespace

ComApartment::ComApartment() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE: already initialised the same way on this thread, still to be balanced.
    initialized_ = SUCCEEDED(hr);
    // RPC_E_CHANGED_MODE means the thread already has COM in another mode, which is then used as
    // it is. initialized_ stays false, so the destructor does not uninitialise it.
    if (FAILED(hr) && hr != RPC_E_CHANGED_MODE) {
        throw ComError(hr, "COM を初期化できません: " + DescribeHResult(hr));
    }
}

ComApartment::~ComApartment() {
    // Balances only a CoInitializeEx that succeeded, S_FALSE included.
    if (initialized_) CoUninitialize();
}

ComConnector::ComConnector(std::string progId)
    : progId_(std::move(progId)), session_(std::make_shared<ComSession>()) {}

void ComConnector::SetBusyDeadline(std::chrono::milliseconds deadline) {
    // Reaches every application made from session_, including those handed out before this call.
    session_->dispatcher.busyDeadline = deadline;
}

ComPtr<IDispatch> ComConnector::RunningDispatch(std::vector<AttachStep>* steps) {
    const std::wstring progId = base::Wide(progId_);
    CLSID clsid{};
    HRESULT hr = CLSIDFromProgID(progId.c_str(), &clsid);
    // The step keeps the same name whether it passes or fails.
    const std::string known = "ProgID " + progId_ + " known";
    if (FAILED(hr)) {
        const std::string text = std::string(kNotInstalled) + " (CLSIDFromProgID " + progId_ + ": HRESULT " +
                                 DescribeHResult(hr) + ")";
        Note(steps, known, hr, kNotInstalled);
        throw ComError(hr, text);
    }
    // A GUID in its braced text form takes 38 characters plus the terminator, so 40 is enough.
    wchar_t classText[40] = {};
    StringFromGUID2(clsid, classText, 40);
    Note(steps, known, hr, "CLSID " + base::Utf8(classText));

    ComPtr<IUnknown> running;
    hr = GetActiveObject(clsid, nullptr, running.Out());
    if (FAILED(hr)) {
        const std::string text = std::string(kNotRunning) + " (GetActiveObject " + progId_ + ": HRESULT " +
                                 DescribeHResult(hr) + ")";
        Note(steps, "running object found", hr, kNotRunning);
        // A host that is not running is a HostError of kind Gone, not a ComError, so callers can
        // tell a closed host from a COM fault.
        throw host::HostError(text, host::HostErrorKind::Gone);
    }
    Note(steps, "running object found", hr, {});

    ComPtr<IDispatch> application;
    hr = running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(application.Out()));
    if (FAILED(hr) || !application) {
        // A success that yields no pointer is recorded as E_NOINTERFACE, so the step still carries
        // a failing HRESULT.
        if (SUCCEEDED(hr)) hr = E_NOINTERFACE;
        Note(steps, "IDispatch given", hr, kNoDispatch);
        throw ComError(hr, std::string(kNoDispatch) + " (QueryInterface IDispatch: HRESULT " + DescribeHResult(hr) + ")");
    }
    Note(steps, "IDispatch given", hr, {});
    return application;
}

bool ComConnector::IsRunning() {
    const std::wstring progId = base::Wide(progId_);
    CLSID clsid{};
    const HRESULT hr = CLSIDFromProgID(progId.c_str(), &clsid);
    if (FAILED(hr)) {
        throw ComError(hr, std::string(kNotInstalled) + " (CLSIDFromProgID " + progId_ + ": HRESULT " +
                               DescribeHResult(hr) + ")");
    }
    ComPtr<IUnknown> running;
    // GetActiveObject failing for any reason counts as not running, whereas an unknown ProgID
    // throws.
    return SUCCEEDED(GetActiveObject(clsid, nullptr, running.Out()));
}

std::shared_ptr<host::IApplication> ComConnector::GetRunningApplication() {
    return MakeApplication(session_, RunningDispatch(nullptr));
}

Attachment ComConnector::Attach() {
    Attachment attachment;
    std::vector<AttachStep>& steps = attachment.steps;
    // Names the steps after the ProgID step, in order; kSteps[i - 1] names step i of four.
    static const char* const kSteps[] = {"running object found", "IDispatch given", "ActiveDocument"};
    std::shared_ptr<host::IApplication> application;
    try {
        application = MakeApplication(session_, RunningDispatch(&steps));
        // The document itself is discarded; the call only proves that one is reachable.
        application->ActiveDocument();
        steps.push_back({"ActiveDocument", S_OK, {}});
        // application is stored only when every step passed.
        attachment.application = std::move(application);
    } catch (const host::HostError& e) {
        // The step that threw noted itself, except ActiveDocument, a call like any other.
        if (application) {
            // A ComError carries the host's HRESULT; any other HostError is recorded as E_FAIL.
            const auto* com = dynamic_cast<const ComError*>(&e);
            steps.push_back({"ActiveDocument", com ? com->hr() : E_FAIL, e.what()});
        }
    }
    // The steps after a failed one, not tried.
    for (std::size_t i = steps.size(); i < 4; ++i) steps.push_back({kSteps[i - 1], std::nullopt, {}});
    // The list always has four entries here. For example, a failed GetActiveObject leaves two
    // noted steps, and the padding adds "IDispatch given" and "ActiveDocument" with no HRESULT.
    return attachment;
}

}  // namespace orvik::win
