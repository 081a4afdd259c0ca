#include "win/com/Dispatch.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "win/com/HResult.h"

namespace orvik::win {

using host::HostError;
using host::HostErrorKind;

namespace {

const char kBusyText[] = "CAD が処理中のため応答しません。CAD の操作を終えてからやり直してください。";
const char kGoneText[] = "CAD との接続が切れました。CAD が終了した可能性があります。";

// Retries fn while the host rejects it as busy, until the deadline; returns the last HRESULT.
template <class Fn>
HRESULT RetryWhileBusy(std::chrono::milliseconds deadline, Fn fn) {
    const auto giveUp = std::chrono::steady_clock::now() + deadline;
    DWORD pause = 5;
    for (;;) {
        const HRESULT hr = fn();
        if (!IsBusy(hr) || std::chrono::steady_clock::now() >= giveUp) return hr;
        Sleep(pause);
        pause = std::min<DWORD>(pause * 2, 100);
    }
}

[[noreturn]] void ThrowFor(HRESULT hr, const std::string& where) {
    const HostErrorKind kind = KindOf(hr);
    if (kind == HostErrorKind::Busy) throw ComError(hr, kBusyText);
    if (kind == HostErrorKind::Gone) {
        throw ComError(hr, std::string(kGoneText) + " (" + where + ": " + DescribeHResult(hr) + ")");
    }
    throw ComError(hr, where + ": " + DescribeHResult(hr));
}

// The HostError of DISP_E_EXCEPTION: the host's own text, the kind of its scode.
[[noreturn]] void ThrowException(EXCEPINFO& info, const std::string& where) {
    if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
    const Bstr description = Bstr::Adopt(info.bstrDescription);
    const Bstr source = Bstr::Adopt(info.bstrSource);
    const Bstr help = Bstr::Adopt(info.bstrHelpFile);
    const HRESULT scode = info.scode != 0 ? info.scode : E_FAIL;
    std::string text = description.Utf8();
    if (text.empty()) text = where + ": " + DescribeHResult(scode);
    if (IsGone(scode) || IsBusy(scode)) ThrowFor(scode, where);
    throw ComError(scode, text);
}

WORD FlagsOf(CallKind kind) {
    switch (kind) {
        case CallKind::Method: return DISPATCH_METHOD;
        case CallKind::Get: return DISPATCH_PROPERTYGET;
        case CallKind::Put: return DISPATCH_PROPERTYPUT;
    }
    return DISPATCH_METHOD;
}

}  // namespace

DISPID Dispatcher::Resolve(IDispatch* object, const std::string& type, const std::string& member) {
    const std::string key = type + '.' + member;
    if (const auto it = dispids_.find(key); it != dispids_.end()) return it->second;
    Bstr name(member);
    LPOLESTR names[] = {name.get()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = RetryWhileBusy(busyDeadline, [&] {
        ++nameLookups;
        return object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    });
    if (FAILED(hr)) ThrowFor(hr, type + "." + member);
    dispids_.emplace(key, id);
    return id;
}

Variant Dispatcher::Invoke(IDispatch* object, const std::string& type, const std::string& member,
                           CallKind kind, std::initializer_list<const Variant*> args) {
    if (!object) throw HostError(type + "." + member + ": no object", HostErrorKind::Gone);
    const DISPID id = Resolve(object, type, member);

    // DISPPARAMS take the arguments last first; the callee must not change them.
    std::vector<VARIANT> reversed;
    reversed.reserve(args.size());
    for (auto it = std::rbegin(args); it != std::rend(args); ++it) reversed.push_back(*(*it)->get());
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{};
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<UINT>(reversed.size());
    if (kind == CallKind::Put) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }

    Variant result;
    EXCEPINFO info{};
    UINT argError = 0;
    const HRESULT hr = RetryWhileBusy(busyDeadline, [&] {
        info = EXCEPINFO{};
        return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, FlagsOf(kind), &params,
                              kind == CallKind::Put ? nullptr : result.Out(), &info, &argError);
    });
    if (hr == DISP_E_EXCEPTION) ThrowException(info, type + "." + member);
    if (FAILED(hr)) ThrowFor(hr, type + "." + member);
    return result;
}

Variant Remote::Call(const std::string& member, std::initializer_list<const Variant*> args) const {
    return session->dispatcher.Invoke(object.get(), type, member, CallKind::Method, args);
}

Variant Remote::Get(const std::string& member) const {
    return session->dispatcher.Invoke(object.get(), type, member, CallKind::Get);
}

void Remote::Put(const std::string& member, const Variant& value) const {
    session->dispatcher.Invoke(object.get(), type, member, CallKind::Put, {&value});
}

ComPtr<IDispatch> Remote::CallObject(const std::string& member,
                                     std::initializer_list<const Variant*> args) const {
    return ObjectOf(Call(member, args), type + "." + member);
}

ComPtr<IDispatch> Remote::GetObject(const std::string& member) const {
    return ObjectOf(Get(member), type + "." + member);
}

ComPtr<IDispatch> ObjectOf(const Variant& result, const std::string& member) {
    IDispatch* object = ToDispatch(*result.get());
    if (!object) throw HostError(member + ": the host returned no object", HostErrorKind::Failed);
    return ComPtr<IDispatch>::Share(object);
}

}  // namespace orvik::win
