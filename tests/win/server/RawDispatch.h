// Late-bound calls made by hand, as any automation client makes them: GetIDsOfNames, then
// Invoke with the client's own VARIANTs, and everything the call answered.
#pragma once

#include <oaidl.h>

#include <string>
#include <vector>

#include "win/com/ComPtr.h"
#include "win/com/ComValue.h"

namespace orvik::testing {

struct Outcome {
    HRESULT hr = S_OK;
    win::Variant result;
    HRESULT scode = S_OK;     // of EXCEPINFO
    std::string description;  // of EXCEPINFO, UTF-8
    UINT argError = ~0u;
};

// args in the caller's order; they stay owned by the caller (put into DISPPARAMS as they are).
Outcome Invoke(IDispatch* object, const std::string& member, WORD flags, const std::vector<VARIANT>& args);
Outcome Call(IDispatch* object, const std::string& member, const std::vector<VARIANT>& args = {});
Outcome Put(IDispatch* object, const std::string& member, const VARIANT& value);

// A by-reference VARIANT argument that the callee fills.
VARIANT Ref(win::Variant& out);

// The result as an object; std::runtime_error when the call gave none.
win::ComPtr<IDispatch> ObjectOf(const Outcome& outcome);
// Call(...) that must return an object.
win::ComPtr<IDispatch> Get(IDispatch* object, const std::string& member, const std::vector<VARIANT>& args = {});

}  // namespace orvik::testing
