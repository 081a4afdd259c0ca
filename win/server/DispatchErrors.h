// A failed member as the caller sees it: DISP_E_EXCEPTION with EXCEPINFO carrying the host's
// text (UTF-16) and an scode that keeps the HostError's kind.
//
// Invalid calls, busy and vanished hosts get the standard HRESULTs that mean the same
// (E_INVALIDARG, RPC_E_SERVERCALL_RETRYLATER, CO_E_OBJNOTCONNECTED); a refusal and a
// cancelled pick get codes of our own, so a cancelled pick stays distinguishable.
#pragma once

#include <oaidl.h>

#include <string>

#include "host/Host.h"

namespace orvik::win::server {

constexpr HRESULT kFailedScode = static_cast<HRESULT>(0x80200001);
constexpr HRESULT kCancelledScode = static_cast<HRESULT>(0x80200002);

HRESULT ScodeOf(host::HostErrorKind kind);

// Fills info (when the caller gave one) and returns DISP_E_EXCEPTION.
HRESULT RaiseException(EXCEPINFO* info, const std::string& text, HRESULT scode);

}  // namespace orvik::win::server
