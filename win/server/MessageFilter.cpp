#include "win/server/MessageFilter.h"

#include <windows.h>

namespace orvik::win::server {

namespace {

// Reference counting and QueryInterface of remote clients travel on these interfaces.
constexpr IID kRemUnknown = {0x00000131, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kRemUnknown2 = {0x00000143, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// IDispatch::Invoke's place in the interface (QueryInterface, AddRef, Release, GetTypeInfoCount,
// GetTypeInfo, GetIDsOfNames, Invoke).
constexpr WORD kInvokeMethod = 6;

// Wine's COM runs a call answered SERVERCALL_RETRYLATER as if accepted (its client side has no
// retry), so under Wine a busy server must answer SERVERCALL_REJECTED to be seen as busy.
DWORD BusyAnswer() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const bool wine = ntdll && GetProcAddress(ntdll, "wine_get_version");
    return wine ? SERVERCALL_REJECTED : SERVERCALL_RETRYLATER;
}

}  // namespace

MessageFilter::MessageFilter(CallGate& gate) : gate_(gate), busyAnswer_(BusyAnswer()) {}

DWORD MessageFilter::HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO info) {
    // Only member calls (IDispatch::Invoke) pass the gate: name lookups and reference counting
    // always go through, so that "the n-th call" means the same to every client.
    if (!info || info->wMethod != kInvokeMethod || IsEqualIID(info->iid, kRemUnknown) ||
        IsEqualIID(info->iid, kRemUnknown2)) {
        return SERVERCALL_ISHANDLED;
    }
    switch (gate_.Incoming()) {
        case CallGate::Verdict::Exit: ExitProcess(kExitMidCall);
        case CallGate::Verdict::Reject: return busyAnswer_;
        case CallGate::Verdict::Accept: break;
    }
    return SERVERCALL_ISHANDLED;
}

// The server makes no outgoing calls of its own; should one be rejected, give up at once.
DWORD MessageFilter::RetryRejectedCall(HTASK, DWORD, DWORD) { return static_cast<DWORD>(-1); }

DWORD MessageFilter::MessagePending(HTASK, DWORD, DWORD) { return PENDINGMSG_WAITDEFPROCESS; }

}  // namespace orvik::win::server
