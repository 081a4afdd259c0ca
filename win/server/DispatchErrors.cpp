/*
 * Maps host error kinds to scodes and fills EXCEPINFO so Invoke can report a host failure as
 * DISP_E_EXCEPTION.
 */
#include "win/server/DispatchErrors.h"

#include "win/com/ComValue.h"

namespace orvik::win::server {

HRESULT ScodeOf(host::HostErrorKind kind) {
    switch (kind) {
        case host::HostErrorKind::Cancelled: return kCancelledScode;
        case host::HostErrorKind::Busy: return RPC_E_SERVERCALL_RETRYLATER;
        case host::HostErrorKind::Gone: return CO_E_OBJNOTCONNECTED;
        case host::HostErrorKind::InvalidCall: return E_INVALIDARG;
        case host::HostErrorKind::Failed: break;
    }
    // Failed, and any kind value outside the listed cases, falls through to kFailedScode.
    return kFailedScode;
}

HRESULT RaiseException(EXCEPINFO* info, const std::string& text, HRESULT scode) {
    if (info) {
        *info = EXCEPINFO{};
        info->bstrSource = Bstr(std::string("orvik-host")).Detach();
        info->bstrDescription = Bstr(text).Detach();
        info->scode = scode;
    }
    return DISP_E_EXCEPTION;
}

}  // namespace orvik::win::server
