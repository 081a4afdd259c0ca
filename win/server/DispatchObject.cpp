/*
 * Implements the IDispatch half shared by every served object, leaving name lookup, running a
 * member, counting and the interface name to the derived class. GetIDsOfNames resolves only the
 * member name, and Invoke checks the calling form and named arguments before handing the
 * positional count to Run. Invoke also catches every exception Run throws and turns it into an
 * HRESULT.
 */
#include "win/server/DispatchObject.h"

#include <new>

#include "win/server/DispatchErrors.h"
#include "win/server/ServedTypeInfo.h"
#include "win/server/Traffic.h"

namespace orvik::win::server {

DispatchObject::DispatchObject() { ObjectCreated(); }

DispatchObject::~DispatchObject() = default;

// Runs when the last reference goes; the release is counted after the object is destroyed.
void DispatchObject::LastReleased() {
    delete this;
    ObjectReleased();
}

HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    // Any failure to build type information reports a count of 0 with S_OK, so callers simply see
    // no type information.
    try {
        *count = ServedTypeInfo(InterfaceName()) ? 1 : 0;
    } catch (const std::exception&) {
        *count = 0;
    }
    return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    // *info is already null here, so every error return leaves the caller with nothing to release.
    if (index != 0) return DISP_E_BADINDEX;
    try {
        *info = ServedTypeInfo(InterfaceName());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception&) {
        return E_FAIL;
    }
    // An interface without type information answers as if index 0 did not exist, matching a count
    // of 0.
    if (!*info) return DISP_E_BADINDEX;
    (*info)->AddRef();
    return S_OK;
}

HRESULT DispatchObject::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids || count == 0) return E_INVALIDARG;
    // Named arguments are not supported: only the member name gets an id.
    ids[0] = names[0] ? Find(names[0]) : DISPID_UNKNOWN;
    for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    // For names {"Layer", "Value"}, ids[0] still gets Layer's id but the call answers
    // DISP_E_UNKNOWNNAME because of the second name.
    return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT DispatchObject::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                               VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    // Counting comes before any validation, so rejected calls are counted too, except members
    // marked as test controls.
    if (Counted(id)) CountInvoke();
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (!params) params = &none;
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    // A put must carry exactly the one named argument DISPID_PROPERTYPUT; for example cArgs 1 and
    // cNamedArgs 1 leave 0 positional arguments for Run.
    if (put ? params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT
            : params->cNamedArgs != 0) {
        return DISP_E_NONAMEDARGS;
    }
    if (!put && !(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return E_INVALIDARG;
    // Initialized before Run so each failure path below can VariantClear it without freeing
    // garbage.
    if (result) VariantInit(result);
    Invocation call(*params, result);
    try {
        return Run(id, flags, params->cArgs - params->cNamedArgs, call);
    } catch (const DispatchFault& fault) {
        if (result) VariantClear(result);
        if (fault.argument && argError) *argError = *fault.argument;
        return fault.hr;
    } catch (const host::HostError& e) {
        if (result) VariantClear(result);
        return RaiseException(exception, e.what(), ScodeOf(e.kind()));
    } catch (const std::bad_alloc&) {
        if (result) VariantClear(result);
        return E_OUTOFMEMORY;
    } catch (const std::exception& e) {
        if (result) VariantClear(result);
        return RaiseException(exception, e.what(), kFailedScode);
    }
}

}  // namespace orvik::win::server
