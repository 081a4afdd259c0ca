/*
 * Builds the application object that the test server hands out. One member table holds the host's
 * application members followed by the Orvik controls, and MakeApplicationObject wraps a session in
 * a HostDispatch over that table. The controls reach the session's gate, engine, operator answers
 * and drawing, or the process-wide traffic counters.
 */
#include "win/server/TestControls.h"

#include <stdexcept>

#include "base/WideText.h"
#include "win/server/HostDispatch.h"
#include "win/server/Traffic.h"

namespace orvik::win::server {

namespace {

using S = HostSession;

Member<S> Control(const char* name, std::uint8_t args, void (*call)(S&, Invocation&)) {
    return {name, MemberKind::Method, args, args, call, nullptr, true};
}

// The argument's text is converted by base::Wide before it becomes a path.
std::filesystem::path PathArg(const Invocation& in, std::size_t i) { return std::filesystem::path(base::Wide(in.Text(i))); }

const MemberTable<S>& ApplicationTable() {
    // Static, so it is built on first use and shared by every application object made from it.
    static const MemberTable<S> table{"IGcadApplication", {
        ApplicationMembers<S>(),
        {
            Control("OrvikCallCounts", 0, [](S&, Invocation& in) {
                const TrafficCounts counts = CurrentTraffic();
                // Both counts are narrowed from long to 32-bit integers for the VT_I4 array,
                // invokes first.
                in.Return(MakeI4Array({static_cast<std::int32_t>(counts.invokes), static_cast<std::int32_t>(counts.releases)}));
            }),
            Control("OrvikResetCounts", 0, [](S&, Invocation&) { ResetTraffic(); }),
            Control("OrvikRejectCalls", 1, [](S& s, Invocation& in) { s.Gate().RejectNext(in.I4(0)); }),
            Control("OrvikExitAfterCalls", 1, [](S& s, Invocation& in) { s.Gate().ExitAt(in.I4(0)); }),
            Control("OrvikFailAtCall", 1, [](S& s, Invocation& in) { s.Engine().FailAtCall(in.I4(0)); }),
            Control("OrvikHostCalls", 0, [](S& s, Invocation& in) {
                in.Return(MakeI4(static_cast<std::int32_t>(s.Engine().CallCount())));
            }),
            Control("OrvikPush", 1, [](S& s, Invocation& in) {
                try {
                    s.Operator().Push(in.Text(0));
                } catch (const std::invalid_argument& e) {
                    // An answer that Push refuses reaches the client as an InvalidCall host error
                    // rather than as a bare std::invalid_argument.
                    throw host::HostError(e.what(), host::HostErrorKind::InvalidCall);
                }
            }),
            Control("OrvikSave", 1, [](S& s, Invocation& in) { s.Save(PathArg(in, 0)); }),
            Control("OrvikOpen", 1, [](S& s, Invocation& in) { s.Open(PathArg(in, 0)); }),
            Control("OrvikQuit", 0, [](S& s, Invocation&) { s.RequestQuit(); }),
        },
    }};
    return table;
}

}  // namespace

Variant MakeApplicationObject(std::shared_ptr<HostSession> session) {
    // The session is moved into the dispatch object, which shares ownership of it with other
    // holders.
    return HostDispatch<S>::Make(std::move(session), ApplicationTable());
}

}  // namespace orvik::win::server
