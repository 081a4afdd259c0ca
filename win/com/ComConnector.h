// Finding the running host over COM: its ProgID's class, the class's object in the
// running-object table, and IDispatch on it. The client is late-bound throughout and never asks
// for an interface id of the host's own: the x64 and x86 headers of one SDK already disagree on
// the application's.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Host.h"
#include "win/com/Dispatch.h"

namespace orvik::win {

// COM for this thread (apartment-threaded) while alive.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialized_ = false;
};

inline constexpr char kHostProgId[] = "Gcad.Application.23";

// One step of attaching, as orvik-check reports it.
struct AttachStep {
    std::string name;           // "ProgID Gcad.Application.23 known", "running object found", …
    std::optional<HRESULT> hr;  // none: not tried, since an earlier step failed
    std::string detail;         // the failure's text; what the step found when it passed
};

// Every step of one attach and, when all of them passed, the application.
struct Attachment {
    std::vector<AttachStep> steps;
    std::shared_ptr<host::IApplication> application;
};

class ComConnector final : public host::IHostConnector {
public:
    explicit ComConnector(std::string progId = kHostProgId);

    // The class of the ProgID and its running object, not kept. HostError when the ProgID is
    // not registered (the host is not installed); false when it is not running.
    bool IsRunning() override;
    // The running object's IDispatch. HostError (Gone) when it is not running any more.
    std::shared_ptr<host::IApplication> GetRunningApplication() override;
    // The attach step by step, ActiveDocument included; never throws for the host's answers.
    Attachment Attach();

    // How long calls the host rejects as busy are retried (every application this connector
    // hands out).
    void SetBusyDeadline(std::chrono::milliseconds deadline);
    // Name lookups made so far through this connector's applications.
    long NameLookups() const { return session_->dispatcher.nameLookups; }
    // What the host answered where hosts of the family differ.
    const HostObservations& Observations() const { return session_->seen; }
    // Whether the type information of each interface met is read (HostObservations).
    void ReadTypeInformation(bool on) { session_->seen.readTypeInformation = on; }
    // Round trips so far through this connector's applications: calls, name lookups and the
    // releases of the objects the host handed back.
    long RoundTrips() const {
        const Dispatcher& d = session_->dispatcher;
        return d.invokes + d.nameLookups + d.objectsReturned;
    }

private:
    // The steps up to IDispatch, each noted in steps when given; HostError at the first that
    // fails.
    ComPtr<IDispatch> RunningDispatch(std::vector<AttachStep>* steps);

    std::string progId_;
    // DISPIDs stay valid for the host's type library: one cache for every attach.
    std::shared_ptr<ComSession> session_;
};

}  // namespace orvik::win
