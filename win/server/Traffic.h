// What reaches this server's objects: member calls (Invoke) and final releases, for the tests
// and the round-trip benchmark, and how many objects are alive (the server ends with the last).
#pragma once

namespace orvik::win::server {

struct TrafficCounts {
    long invokes = 0;   // member calls that reached an object
    long releases = 0;  // objects let go by their last holder (one remote release each)
};

TrafficCounts CurrentTraffic();
void ResetTraffic();
void CountInvoke();

// Every dispatch object is registered for its lifetime.
void ObjectCreated();
void ObjectReleased();  // the last reference went: counted as a release
long LiveObjects();

}  // namespace orvik::win::server
