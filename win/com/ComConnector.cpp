#include "win/com/ComConnector.h"

#include <objbase.h>
#include <oleauto.h>

#include "base/WideText.h"
#include "win/com/ComProxies.h"
#include "win/com/HResult.h"

namespace orvik::win {

namespace {

// The host's application interface.
constexpr IID kApplicationIid = {
    0x9D268BF9, 0xB5CA, 0x4C07, {0x94, 0x6E, 0xD0, 0xA1, 0xA3, 0xA0, 0x91, 0x3F}};

}  // namespace

ComApartment::ComApartment() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE: already initialised the same way on this thread, still to be balanced.
    initialized_ = SUCCEEDED(hr);
    if (FAILED(hr) && hr != RPC_E_CHANGED_MODE) {
        throw ComError(hr, "COM を初期化できません: " + DescribeHResult(hr));
    }
}

ComApartment::~ComApartment() {
    if (initialized_) CoUninitialize();
}

ComConnector::ComConnector(std::string progId)
    : progId_(std::move(progId)), session_(std::make_shared<ComSession>()) {}

void ComConnector::SetBusyDeadline(std::chrono::milliseconds deadline) {
    session_->dispatcher.busyDeadline = deadline;
}

CLSID ComConnector::ClassId() const {
    CLSID clsid{};
    const std::wstring progId = base::Wide(progId_);
    const HRESULT hr = CLSIDFromProgID(progId.c_str(), &clsid);
    if (FAILED(hr)) {
        throw host::HostError("IJCAD 2023 がこのコンピュータに登録されていません（" + progId_ +
                                  "）。IJCAD 2023 がインストールされているか確認してください。",
                              host::HostErrorKind::Failed);
    }
    return clsid;
}

bool ComConnector::IsRunning() {
    const CLSID clsid = ClassId();
    ComPtr<IUnknown> running;
    return SUCCEEDED(GetActiveObject(clsid, nullptr, running.Out()));
}

std::shared_ptr<host::IApplication> ComConnector::GetRunningApplication() {
    const CLSID clsid = ClassId();
    ComPtr<IUnknown> running;
    HRESULT hr = GetActiveObject(clsid, nullptr, running.Out());
    if (FAILED(hr)) {
        // It ran at the running check: it went away since.
        throw host::HostError("IJCAD 2023 が起動していません（" + progId_ + "）: " +
                                  DescribeHResult(hr),
                              host::HostErrorKind::Gone);
    }
    ComPtr<IDispatch> application;
    hr = running->QueryInterface(kApplicationIid, reinterpret_cast<void**>(application.Out()));
    if (FAILED(hr)) {
        throw ComError(hr, "IJCAD 2023 のアプリケーションに接続できません: " + DescribeHResult(hr));
    }
    return MakeApplication(session_, std::move(application));
}

}  // namespace orvik::win
