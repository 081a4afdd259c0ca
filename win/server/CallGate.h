// Incoming member calls the server refuses or dies on, as a busy host or one closed mid-command would.
// Asked once per incoming call by the message filter, on the server's thread.
#pragma once

#include <functional>
#include <utility>

namespace orvik::win::server {

class CallGate {
public:
    enum class Verdict { Accept, Reject, Exit };

    // The next n incoming calls are rejected.
    void RejectNext(long n) { rejectLeft_ = n > 0 ? n : 0; }
    // The n-th incoming call from now ends the process (0 = never).
    void ExitAt(long n) { exitIn_ = n > 0 ? n : 0; }

    // Runs before every call let in.
    void OnAccepted(std::function<void()> run) { onAccepted_ = std::move(run); }

    Verdict Incoming() {
        if (exitIn_ > 0 && --exitIn_ == 0) return Verdict::Exit;
        if (rejectLeft_ > 0) {
            --rejectLeft_;
            return Verdict::Reject;
        }
        if (onAccepted_) onAccepted_();
        return Verdict::Accept;
    }

private:
    std::function<void()> onAccepted_;
    long rejectLeft_ = 0;
    long exitIn_ = 0;
};

}  // namespace orvik::win::server
