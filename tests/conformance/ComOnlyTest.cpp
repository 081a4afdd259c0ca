// What only a host in another process can do: be missing, be busy, or go away mid-command.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "annot/Commands.h"
#include "kit/CommandFrame.h"
#include "kit/ModuleState.h"
#include "settings/ToolSettings.h"
#include "tests/support/MemoryDesktop.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/win/com/support/HostServer.h"
#include "win/com/ComConnector.h"

namespace orvik::testing {
namespace {

using host::HostError;
using host::HostErrorKind;

std::string SourcePath(const std::string& relative) {
    const char* root = std::getenv("ORVIK_SOURCE_DIR");
    return WindowsPath(std::string(root ? root : ".") + "/" + relative);
}

HostErrorKind KindOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const HostError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no HostError";
    return HostErrorKind::Failed;
}

TEST(ComHostOnly, NotInstalledIsAnErrorAndNotRunningIsFalse) {
    win::ComApartment apartment;
    win::ComConnector unregistered("Orvik.NotInstalled.23");
    try {
        unregistered.IsRunning();
        ADD_FAILURE() << "an unregistered ProgID passed the running check";
    } catch (const HostError& e) {
        EXPECT_NE(std::string(e.what()).find("登録されていません"), std::string::npos) << e.what();
    }
    {
        HostServer server;  // registers the ProgID, then quits
        EXPECT_TRUE(server.Connector().IsRunning());
    }
    win::ComConnector connector;
    EXPECT_FALSE(connector.IsRunning());
    EXPECT_EQ(KindOf([&] { connector.GetRunningApplication(); }), HostErrorKind::Gone);
}

TEST(ComHostOnly, BusyHostIsRetriedThenBusy) {
    HostServer server;
    auto doc = server.Connector().GetRunningApplication()->ActiveDocument();
    server.RejectCalls(5);
    EXPECT_EQ(doc->GetVariable("SNAPMODE").index(), 0u);

    // More rejections than fit in the deadline: Busy in about the deadline, then the host
    // answers again once it stops rejecting (the test's own controls take the rest).
    server.Connector().SetBusyDeadline(std::chrono::milliseconds(300));
    server.RejectCalls(30);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(KindOf([&] { doc->GetVariable("SNAPMODE"); }), HostErrorKind::Busy);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    server.ResetCounts();
    EXPECT_EQ(doc->GetVariable("SNAPMODE").index(), 0u);
}

// A layer looked up again in the same command costs no further round trip.
TEST(ComHostOnly, LayerFoundIsKept) {
    HostServer server;
    auto layers = server.Connector().GetRunningApplication()->ActiveDocument()->Layers();
    layers->Add("H_TEXT");
    server.ResetCounts();
    ASSERT_TRUE(layers->FindItem("H_TEXT"));
    ASSERT_TRUE(layers->FindItem("h_text"));
    EXPECT_FALSE(layers->FindItem("H_HEN"));
    EXPECT_FALSE(layers->FindItem("H_HEN"));
    EXPECT_EQ(server.Counts().invokes, 3);
}

// Items of a set selected with one entity type come typed without asking each its class; a
// set selected otherwise asks.
TEST(ComHostOnly, ItemsOfASetOfOneTypeAreTypedWithoutAsking) {
    HostServer server;
    auto doc = server.Connector().GetRunningApplication()->ActiveDocument();
    doc->ModelSpace()->AddText("1", {0, 0, 0}, 2.5);
    doc->ModelSpace()->AddLine({0, 0, 0}, {1, 0, 0});
    auto set = doc->SelectionSets()->Add("ONE_TYPE");
    const auto itemCalls = [&] {
        server.ResetCounts();
        const auto item = set->Item(0);
        const long calls = server.Counts().invokes;
        EXPECT_TRUE(host::As<host::IText>(item) || host::As<host::ILine>(item));
        return calls;
    };
    set->Select(host::kSelectAll, std::nullopt, std::nullopt, {{0}, {"text"}});
    EXPECT_EQ(itemCalls(), 1);
    EXPECT_TRUE(host::As<host::IText>(set->Item(0)));
    set->Select(host::kSelectAll, std::nullopt, std::nullopt, {{0}, {"LINE"}});  // now mixed
    EXPECT_EQ(itemCalls(), 2);
    set->Clear();
    set->Select(host::kSelectAll, std::nullopt, std::nullopt, {{0}, {"*LINE"}});
    EXPECT_EQ(itemCalls(), 2);
    set->Delete();
}

TEST(ComHostOnly, HostGoneIsGone) {
    HostServer server;
    auto doc = server.Connector().GetRunningApplication()->ActiveDocument();
    server.ExitAfterCalls(1);
    EXPECT_EQ(KindOf([&] { doc->GetVariable("SNAPMODE"); }), HostErrorKind::Gone);
    EXPECT_TRUE(server.Exited(std::chrono::seconds(10)));
    EXPECT_EQ(KindOf([&] { doc->Utility(); }), HostErrorKind::Gone);
}

// The host exits at every call of 自動 in turn: the command ends, reports the lost host once
// (quiet commands included), and nothing hangs.
TEST(ComHostOnly, HostExitingMidCommandIsReportedNotHung) {
    for (long n : {3L, 12L, 40L}) {
        SCOPED_TRACE("exit at call " + std::to_string(n));
        HostServer server;
        server.Open(SourcePath("examples/lot.dxf"));
        server.Push("point 9000,8000");
        server.ExitAfterCalls(n);
        host::MemoryDesktop desktop;
        host::RecordingMessageSink messages;
        settings::ToolSettings settings;
        host::ModuleState state;
        host::CommandContext ctx{server.Connector(), desktop, messages, settings, state};
        const auto start = std::chrono::steady_clock::now();
        EXPECT_NO_THROW(orvik::Button10Click(ctx));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
        EXPECT_TRUE(server.Exited(std::chrono::seconds(10)));
        EXPECT_EQ(messages.shown.size(), 1u);
    }
}

}  // namespace
}  // namespace orvik::testing
