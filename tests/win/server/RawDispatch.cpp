/*
 * Makes late-bound automation calls by hand. Invoke resolves a member name to a DISPID, then
 * invokes it with the caller's VARIANTs and gathers the HRESULT, result, exception text and
 * argument error into an Outcome. Call and Put only fix the dispatch flags. Ref builds
 * by-reference arguments that point into a caller's Variant. ObjectOf and Get turn a result into
 * an object pointer, throwing when there is none.
 */
#include "tests/win/server/RawDispatch.h"

#include <stdexcept>

#include "base/WideText.h"
#include "win/com/HResult.h"

namespace orvik::testing {

Outcome Invoke(IDispatch* object, const std::string& member, WORD flags, const std::vector<VARIANT>& args) {
    Outcome out;
    std::wstring name = base::Wide(member);
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    out.hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(out.hr)) return out;
    // IDispatch::Invoke takes arguments last-first, so caller args {a, b} become rgvarg {b, a}.
    // These are shallow copies, so the caller keeps ownership.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // Automation requires a property put to name its value argument DISPID_PROPERTYPUT, passed as
    // the one named argument.
    if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    EXCEPINFO info{};
    out.hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, out.result.Out(), &info, &out.argError);
    // EXCEPINFO is only meaningful on DISP_E_EXCEPTION. A deferred fill-in callback must run
    // before its fields are read.
    if (out.hr == DISP_E_EXCEPTION) {
        if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
        out.scode = info.scode;
        out.description = win::Utf8(info.bstrDescription);
    }
    // These are freed on every path. SysFreeString accepts null, so the zero-initialised info is
    // fine when nothing was filled.
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    return out;
}

Outcome Call(IDispatch* object, const std::string& member, const std::vector<VARIANT>& args) {
    return Invoke(object, member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args);
}

Outcome Put(IDispatch* object, const std::string& member, const VARIANT& value) {
    return Invoke(object, member, DISPATCH_PROPERTYPUT, {value});
}

// The callee writes through pvarVal into out. The returned VARIANT owns nothing, so out must
// outlive the call.
VARIANT Ref(win::Variant& out) {
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | VT_VARIANT;
    ref.pvarVal = out.get();
    return ref;
}

win::ComPtr<IDispatch> ObjectOf(const Outcome& outcome) {
    // Only S_OK with a non-null VT_DISPATCH counts. S_FALSE, another type or a null object all
    // throw, with the HRESULT, exception text and VARIANT type in the message.
    if (outcome.hr != S_OK || outcome.result.type() != VT_DISPATCH || !outcome.result.get()->pdispVal) {
        throw std::runtime_error("no object: " + win::DescribeHResult(outcome.hr) + " " + outcome.description +
                                 " (VARIANT type " + std::to_string(outcome.result.type()) + ")");
    }
    return win::ComPtr<IDispatch>::Share(outcome.result.get()->pdispVal);
}

win::ComPtr<IDispatch> Get(IDispatch* object, const std::string& member, const std::vector<VARIANT>& args) {
    return ObjectOf(Call(object, member, args));
}

}  // namespace orvik::testing
