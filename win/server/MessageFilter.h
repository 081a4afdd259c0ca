// The server's COM message filter: every incoming member call (Invoke) passes the call gate,
// which may reject it (busy) or end the process (a host closed mid-command).
#pragma once

#include <objbase.h>

#include "win/server/CallGate.h"
#include "win/server/Unknown.h"

namespace orvik::win::server {

// Exit status of a process ended by the gate.
constexpr int kExitMidCall = 3;

class MessageFilter final : public Unknown<IMessageFilter, IID_IMessageFilter> {
public:
    explicit MessageFilter(CallGate& gate);

    DWORD STDMETHODCALLTYPE HandleInComingCall(DWORD callType, HTASK caller, DWORD tickCount,
                                               LPINTERFACEINFO info) override;
    DWORD STDMETHODCALLTYPE RetryRejectedCall(HTASK callee, DWORD tickCount, DWORD rejectType) override;
    DWORD STDMETHODCALLTYPE MessagePending(HTASK callee, DWORD tickCount, DWORD pendingType) override;

private:
    CallGate& gate_;
    DWORD busyAnswer_;
};

}  // namespace orvik::win::server
