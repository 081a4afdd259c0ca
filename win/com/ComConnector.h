// Finding the running host over COM: its ProgID's class in the running-object table.
#pragma once

#include <chrono>
#include <memory>
#include <string>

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

class ComConnector final : public host::IHostConnector {
public:
    explicit ComConnector(std::string progId = kHostProgId);

    // The class of the ProgID and its running object, not kept. HostError when the ProgID is
    // not registered (the host is not installed); false when it is not running.
    bool IsRunning() override;
    // The running object, queried for the host's application interface. HostError (Gone) when
    // it is not running any more.
    std::shared_ptr<host::IApplication> GetRunningApplication() override;

    // How long calls the host rejects as busy are retried (every application this connector
    // hands out).
    void SetBusyDeadline(std::chrono::milliseconds deadline);
    // Name lookups made so far through this connector's applications.
    long NameLookups() const { return session_->dispatcher.nameLookups; }
    // What the host answered where hosts of the family differ.
    const HostObservations& Observations() const { return session_->seen; }

private:
    CLSID ClassId() const;

    std::string progId_;
    // DISPIDs stay valid for the host's type library: one cache for every attach.
    std::shared_ptr<ComSession> session_;
};

}  // namespace orvik::win
