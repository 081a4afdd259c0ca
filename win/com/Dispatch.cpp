#include "win/com/Dispatch.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "win/com/ClassNames.h"
#include "win/com/HResult.h"

namespace orvik::win {

using host::HostError;
using host::HostErrorKind;

namespace {

const char kBusyText[] = "CAD が処理中のため応答しません。CAD の操作を終えてからやり直してください。";
const char kGoneText[] = "CAD との接続が切れました。CAD が終了した可能性があります。";

// Waits for milliseconds while the thread's windows get their messages, so that Windows does
// not mark the tool as not responding while the host stays busy. A WM_QUIT taken is put back.
void PumpWhileWaiting(DWORD milliseconds) {
    const ULONGLONG until = GetTickCount64() + milliseconds;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= until) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
    }
}

// Retries fn while the host rejects it as busy, until the dispatcher's deadline on its clock;
// returns the last HRESULT.
template <class Fn>
HRESULT RetryWhileBusy(const Dispatcher& dispatcher, Fn fn) {
    const auto giveUp = dispatcher.clock() + dispatcher.busyDeadline;
    DWORD pause = 5;
    for (;;) {
        const HRESULT hr = fn();
        if (!IsBusy(hr) || dispatcher.clock() >= giveUp) return hr;
        PumpWhileWaiting(pause);
        pause = std::min<DWORD>(pause * 2, 100);
    }
}

// A failed call as the user and the report see it: FailureText, after a sentence of what to do
// when the host is busy or gone.
[[noreturn]] void Throw(HRESULT hr, const std::string& where, WORD wCode = 0, const std::string& hostText = {}) {
    const std::string failure = FailureText(where, hr, wCode, hostText);
    switch (KindOf(hr)) {
        case HostErrorKind::Busy: throw ComError(hr, std::string(kBusyText) + " (" + failure + ")", wCode);
        case HostErrorKind::Gone: throw ComError(hr, std::string(kGoneText) + " (" + failure + ")", wCode);
        default: throw ComError(hr, failure, wCode);
    }
}

// DISP_E_EXCEPTION as the host filled EXCEPINFO (at once or through its deferred fill-in): its
// scode, or DISP_E_EXCEPTION itself when the host gave none (a wCode only, or nothing), decides
// the kind.
[[noreturn]] void ThrowException(EXCEPINFO& info, const std::string& where) {
    if (info.pfnDeferredFillIn) {
        info.pfnDeferredFillIn(&info);
        info.pfnDeferredFillIn = nullptr;
    }
    const Bstr description = Bstr::Adopt(info.bstrDescription);
    const Bstr source = Bstr::Adopt(info.bstrSource);
    const Bstr help = Bstr::Adopt(info.bstrHelpFile);
    info.bstrDescription = info.bstrSource = info.bstrHelpFile = nullptr;
    Throw(info.scode != 0 ? info.scode : DISP_E_EXCEPTION, where, info.wCode, description.Utf8());
}

// Where a call failed, as errors name it: the interface of GcadVbaLib and the member
// ("IGcadLine.StartPoint"); a type that is neither an interface nor a class name as it is.
std::string Where(const std::string& type, const std::string& member) {
    const bool gcad = type.starts_with("IGcad") || type.starts_with("AcDb");
    return (gcad ? std::string(InterfaceOf(type)) : type) + "." + member;
}

// Whether a VARIANT argument has the type a parameter declares. By-value types must match
// exactly: the host would coerce some others, but the client never relies on it.
bool Fits(Param param, const VARIANT& v) {
    switch (param) {
        case Param::Bstr: return v.vt == VT_BSTR;
        case Param::Long: return v.vt == VT_I4;
        case Param::LongPtr: return v.vt == VT_I8;
        case Param::Double: return v.vt == VT_R8;
        case Param::Variant: return !(v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND);
        case Param::OptVariant: return true;
        case Param::OutVariant: return v.vt == (VT_BYREF | VT_VARIANT);
        case Param::OutObject: return v.vt == (VT_BYREF | VT_DISPATCH);
    }
    return false;
}

WORD FlagsOf(MemberKind kind) {
    switch (kind) {
        case MemberKind::Method: return DISPATCH_METHOD;
        case MemberKind::Get: return DISPATCH_PROPERTYGET;
        case MemberKind::Put: return DISPATCH_PROPERTYPUT;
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
    const HRESULT hr = RetryWhileBusy(*this, [&] {
        ++nameLookups;
        return object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    });
    if (FAILED(hr)) Throw(hr, Where(type, member));
    dispids_.emplace(key, id);
    return id;
}

Variant Dispatcher::Invoke(IDispatch* object, const std::string& type, const std::string& member,
                           MemberKind kind, std::initializer_list<const Variant*> args) {
    if (!object) throw HostError(Where(type, member) + ": no object", HostErrorKind::Gone);
    const DISPID id = Resolve(object, type, member);

    // DISPPARAMS take the arguments last first; the callee must not change them.
    std::vector<VARIANT> reversed;
    reversed.reserve(args.size());
    for (auto it = std::rbegin(args); it != std::rend(args); ++it) reversed.push_back(*(*it)->get());
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{};
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<UINT>(reversed.size());
    if (kind == MemberKind::Put) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }

    Variant result;
    EXCEPINFO info{};
    UINT argError = 0;
    const HRESULT hr = RetryWhileBusy(*this, [&] {
        info = EXCEPINFO{};
        ++invokes;
        return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, FlagsOf(kind), &params,
                              kind == MemberKind::Put ? nullptr : result.Out(), &info, &argError);
    });
    if (hr == DISP_E_EXCEPTION) ThrowException(info, Where(type, member));
    if (FAILED(hr)) Throw(hr, Where(type, member));
    if (result.type() == VT_DISPATCH && result.get()->pdispVal) ++objectsReturned;
    return result;
}

void CheckPublished(std::string_view interfaceName, const std::string& member, MemberKind kind,
                    std::initializer_list<const Variant*> args) {
    const std::string where = std::string(interfaceName) + "." + member;
    const GcadMember* published = FindGcadMember(interfaceName, member, kind);
    if (!published) {
        throw HostError(where + ": no such " + std::string(KindName(kind)) + " in GcadVbaLib",
                        HostErrorKind::InvalidCall);
    }
    if (args.size() < RequiredParams(*published) || args.size() > published->params.size()) {
        throw HostError(where + ": wrong number of arguments", HostErrorKind::InvalidCall);
    }
    std::size_t i = 0;
    for (const Variant* arg : args) {
        if (!Fits(published->params[i], *arg->get())) {
            throw HostError(where + ": argument " + std::to_string(i + 1) + " has the wrong type",
                            HostErrorKind::InvalidCall);
        }
        ++i;
    }
}

Variant Remote::Invoke(const std::string& member, MemberKind kind,
                       std::initializer_list<const Variant*> args) const {
    const std::string_view interfaceName = InterfaceOf(type);
    CheckPublished(interfaceName, member, kind, args);
    HostObservations& seen = session->seen;
    if (seen.readTypeInformation && object && !seen.typeInformation.contains(interfaceName)) {
        seen.typeInformation.emplace(interfaceName, ReadTypeInformation(object.get()));
    }
    return session->dispatcher.Invoke(object.get(), type, member, kind, args);
}

Variant Remote::Call(const std::string& member, std::initializer_list<const Variant*> args) const {
    return Invoke(member, MemberKind::Method, args);
}

Variant Remote::Get(const std::string& member) const { return Invoke(member, MemberKind::Get, {}); }

void Remote::Put(const std::string& member, const Variant& value) const {
    Invoke(member, MemberKind::Put, {&value});
}

ComPtr<IDispatch> Remote::CallObject(const std::string& member,
                                     std::initializer_list<const Variant*> args) const {
    return ObjectOf(Call(member, args), Where(type, member));
}

ComPtr<IDispatch> Remote::GetObject(const std::string& member) const {
    return ObjectOf(Get(member), Where(type, member));
}

ComPtr<IDispatch> ObjectOf(const Variant& result, const std::string& member) {
    IDispatch* object = ToDispatch(*result.get());
    if (!object) throw HostError(member + ": the host returned no object", HostErrorKind::Failed);
    return ComPtr<IDispatch>::Share(object);
}

}  // namespace orvik::win
