/*
 * Keeps three process-wide atomic counters: member calls, final releases and live objects.
 * ResetTraffic clears only the first two, so the live count keeps tracking objects across a reset.
 */
#include "win/server/Traffic.h"

#include <atomic>

namespace orvik::win::server {

namespace {

std::atomic<long> invokes{0};
std::atomic<long> releases{0};
std::atomic<long> live{0};

}  // namespace

TrafficCounts CurrentTraffic() { return {invokes.load(), releases.load()}; }

void ResetTraffic() {
    invokes = 0;
    releases = 0;
}

void CountInvoke() { ++invokes; }

void ObjectCreated() { ++live; }

void ObjectReleased() {
    ++releases;
    --live;
}

long LiveObjects() { return live.load(); }

}  // namespace orvik::win::server
