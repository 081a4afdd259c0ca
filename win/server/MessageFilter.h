// The server's COM message filter: every incoming member call (Invoke) passes the call gate,
// which may reject it (busy) or end the process (a host closed mid-command).
#pragma once

#include <objbase.h>

#include <atomic>

#include "win/server/CallGate.h"

namespace orvik::win::server {

// Exit status of a process ended by the gate.
constexpr int kExitMidCall = 3;

class MessageFilter final : public IMessageFilter {
public:
    explicit MessageFilter(CallGate& gate);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD callType, HTASK caller, DWORD tickCount,
                                               LPINTERFACEINFO info) override;
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK callee, DWORD tickCount, DWORD rejectType) override;
    DWORD STDMETHODCALLTYPE MessagePending(HTASK callee, DWORD tickCount, DWORD pendingType) override;

private:
    CallGate& gate_;
    std::atomic<ULONG> references_{1};
    DWORD busyAnswer_;
};

}  // namespace orvik::win::server
