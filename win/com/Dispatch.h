// The one late-bound call routine of the COM client: member names resolved once per object type
// and cached, arguments in the order the host lists them, failures turned into HostError.
//
// A call the host rejects as busy (RPC_E_CALL_REJECTED, RPC_E_SERVERCALL_RETRYLATER) is retried
// here until a deadline, because no message filter of ours would be called (Wine never calls a
// client's filter); between tries the thread's windows get their messages; after the deadline
// it fails with HostErrorKind::Busy.
#pragma once

#include <oaidl.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "win/com/ComPtr.h"
#include "win/com/ComValue.h"
#include "win/com/GcadMembers.h"
#include "win/com/TypeInformation.h"

namespace orvik::win {

class Dispatcher {
public:
    // How long a call the host rejects as busy is retried, on clock (tests give their own).
    std::chrono::milliseconds busyDeadline{std::chrono::seconds(30)};
    std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now;

    // Calls member of object as it is, published or not (the test server's controls too);
    // type names the object's type (its canonical class name, or its interface) and keys the
    // DISPID cache. args in the order the member lists them; a put's value as the named
    // DISPID_PROPERTYPUT argument. Returns the result (VT_EMPTY when there is none).
    Variant Invoke(IDispatch* object, const std::string& type, const std::string& member,
                   MemberKind kind, std::initializer_list<const Variant*> args = {});

    // Whether the host answers ObjectID only in its 32-bit form (found at the first call).
    bool thirtyTwoBitIds = false;
    // Name lookups (GetIDsOfNames) made: round trips of their own, which the host does not
    // count among its calls.
    long nameLookups = 0;
    // Calls made (each try of one), and objects the host handed back as a call's result (each
    // costs a round trip more when its proxy lets go).
    long invokes = 0;
    long objectsReturned = 0;

private:
    DISPID Resolve(IDispatch* object, const std::string& type, const std::string& member);

    std::map<std::string, DISPID, std::less<>> dispids_;
};

// Where hosts of the family differ, what this one answered: the spelling of its class names
// as ObjectName reported the first one ("AcDbLine" or "GcDbLine"), and the array Explode returned.
struct HostObservations {
    std::string firstClassName;
    VARTYPE explodeResult = VT_EMPTY;
    // With readTypeInformation set (orvik-check), what the host's type information declares for
    // each interface of GcadVbaLib the client met, read before the first call on one of its
    // objects (a round trip or two of their own).
    bool readTypeInformation = false;
    std::map<std::string, DeclaredInterface, std::less<>> typeInformation;
};

// The state shared by every proxy of one attached host.
struct ComSession {
    Dispatcher dispatcher;
    HostObservations seen;
};

// One remote object as a proxy holds it: the session, one reference, its type (a canonical
// class name such as "AcDbLine", or an interface of GcadVbaLib such as "IGcadDocument").
// Its calls are checked against the published members of the type's interface
// (GcadMembers.h) before they leave: an unpublished name, a wrong kind or a wrong argument
// type is HostError(InvalidCall) without a round trip.
struct Remote {
    std::shared_ptr<ComSession> session;
    ComPtr<IDispatch> object;
    std::string type;

    Variant Call(const std::string& member, std::initializer_list<const Variant*> args = {}) const;
    Variant Get(const std::string& member) const;
    void Put(const std::string& member, const Variant& value) const;
    // The object a call returns (VT_DISPATCH), with its own reference; fails when none.
    ComPtr<IDispatch> CallObject(const std::string& member,
                                 std::initializer_list<const Variant*> args = {}) const;
    ComPtr<IDispatch> GetObject(const std::string& member) const;

private:
    Variant Invoke(const std::string& member, MemberKind kind,
                   std::initializer_list<const Variant*> args) const;
};

// HostError(InvalidCall) unless the interface publishes member with this kind and the
// arguments fit its declared parameters.
void CheckPublished(std::string_view interfaceName, const std::string& member, MemberKind kind,
                    std::initializer_list<const Variant*> args);

// The reference a VARIANT result holds, shared; HostError(Failed) when it holds no object.
ComPtr<IDispatch> ObjectOf(const Variant& result, const std::string& member);

}  // namespace orvik::win
