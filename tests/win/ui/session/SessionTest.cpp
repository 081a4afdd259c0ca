// A whole session through the window, cross-process: the test presses 自動 and 作成 (BM_CLICK)
// while orvik-host.exe, the engine as an automation server, answers the picks from its script.
// The drawing it saves equals the one the same steps leave on the engine in this process. A
// host that goes away in the middle of a pick leaves the window alive and usable; with IJCAD not
// running a button does nothing.
#include "tests/win/ui/support/ToolWindowFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "annot/Commands.h"
#include "app/WindowSteps.h"
#include "area/AreaTable.h"
#include "area/SimaFile.h"
#include "base/WideText.h"
#include "kit/CommandFrame.h"
#include "tests/conformance/HostUnderTest.h"
#include "tests/win/com/support/HostServer.h"
#include "win/desktop/Win32Desktop.h"

namespace orvik::win::ui::testing {
namespace {

using app::ControlId;
namespace fs = std::filesystem;

std::string Utf8Path(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string ExampleLot() {
    const char* root = std::getenv("ORVIK_SOURCE_DIR");
    return orvik::testing::WindowsPath(std::string(root ? root : ".") + "/examples/lot.dxf");
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unique_ptr<orvik::testing::HostUnderTest> ExampleLotOnEngine() {
    auto engine = orvik::testing::EngineHost::Make();
    engine->Open(ExampleLot());
    return engine;
}

// The example lot on the engine in this process, driven through the command code with a
// context of its own: what the window's session must leave. The context is made after the
// drawing is opened (opening gives the engine a new connector).
struct EngineSession {
    // Lets go of the host, then saves the drawing.
    void Save(const fs::path& file) {
        state = host::ModuleState{};
        engine->Save(Utf8Path(file));
    }

    std::unique_ptr<orvik::testing::HostUnderTest> engine = ExampleLotOnEngine();
    host::MemoryDesktop desktop;
    host::RecordingMessageSink messages;
    settings::ToolSettings settings;
    host::ModuleState state;
    host::CommandContext ctx{engine->Connector(), desktop, messages, settings, state};
};

class SessionTest : public ToolWindowTest {
protected:
    // The window over the server's connector and the real desktop, whose message pump runs
    // while commands wait for the host.
    void OpenOn(orvik::testing::HostServer& server) {
        window_ = std::make_unique<ToolWindow>(GetModuleHandleW(nullptr),
                                               ToolServices{server.Connector(), desktop_, messages_},
                                               SettingsFiles{settingsFile_, settingsFile_}, false);
        Pump();
    }
    win::Win32Desktop desktop_;
};

TEST_F(SessionTest, AutoThenTableByButtonsMatchesTheEngine) {
    // The same steps on the engine in this process, through the command code.
    const fs::path onEngine = folder_ / "engine.dxf";
    int numberAfterAuto = 0;
    {
        EngineSession on;
        on.engine->Push("point 9000,8000");
        Button10Click(on.ctx);
        numberAfterAuto = on.settings.nextNumber;
        on.engine->Push("point 24000,30000");
        Button3Click(on.ctx);
        ASSERT_TRUE(on.messages.shown.empty());
        on.Save(onEngine);
    }
    ASSERT_GT(numberAfterAuto, 2);

    const fs::path throughWindow = folder_ / "window.dxf";
    orvik::testing::HostServer server;
    server.Open(ExampleLot());
    OpenOn(server);
    server.Push("point 9000,8000");
    Click(Control(ControlId::Button10));
    // No. follows the triangles the command numbered.
    EXPECT_EQ(TextOf(Control(ControlId::Edit16)), std::to_wstring(numberAfterAuto));
    server.Push("point 24000,30000");
    Click(Control(ControlId::Button3));
    for (const host::ShownMessage& m : messages_.shown) ADD_FAILURE() << m.caption << ": " << m.text;
    CloseWindow();  // lets go of the host before it saves
    server.Save(orvik::testing::WindowsPath(Utf8Path(throughWindow)));

    const std::string expected = ReadAll(onEngine);
    EXPECT_GT(expected.size(), 1000u);
    EXPECT_EQ(ReadAll(throughWindow), expected);
}

// 見やすさ優先 checked on the last tab: 自動 splits as the command line's --set Bunkatu=1 does
// (the shared step table with the option on, here on the engine in this process), the status
// line shows the split's cross-check, and the save button writes the session's table.
TEST_F(SessionTest, WidestSplitAndStatusLineAndWorkbookFromTheLastTab) {
    const fs::path onEngine = folder_ / "engine.dxf";
    std::string checkLine;
    {
        EngineSession on;
        app::StepHooks hooks;
        on.settings.widestSplit = true;
        hooks.onCrossCheck = [&](const AreaCrossCheck& check) { checkLine = app::CrossCheckLine("自動", check); };
        on.engine->Push("point 9000,8000");
        app::FindCommandStep(ControlId::Button10)->run(on.ctx, hooks);
        on.engine->Push("point 24000,30000");
        app::FindCommandStep(ControlId::Button3)->run(on.ctx, hooks);
        ASSERT_TRUE(on.messages.shown.empty());
        on.Save(onEngine);
    }
    ASSERT_FALSE(checkLine.empty());

    const fs::path throughWindow = folder_ / "window.dxf";
    const fs::path book = folder_ / "表.xlsx";  // a name beyond ASCII
    orvik::testing::HostServer server;
    server.Open(ExampleLot());
    window_ = std::make_unique<ToolWindow>(
        GetModuleHandleW(nullptr),
        ToolServices{server.Connector(), desktop_, messages_, [&](HWND) { return std::optional<fs::path>(book); }},
        SettingsFiles{settingsFile_, settingsFile_}, false);
    Pump();
    ShowTab(4);
    Click(Control(ControlId::CheckBox5));
    server.Push("point 9000,8000");
    Click(Control(ControlId::Button10));
    EXPECT_EQ(TextOf(Control(ControlId::Label27)), base::Wide(checkLine));
    server.Push("point 24000,30000");
    Click(Control(ControlId::Button3));
    EXPECT_TRUE(IsWindowEnabled(Control(ControlId::Button16)));
    Click(Control(ControlId::Button16));
    for (const host::ShownMessage& m : messages_.shown) ADD_FAILURE() << m.caption << ": " << m.text;
    CloseWindow();
    server.Save(orvik::testing::WindowsPath(Utf8Path(throughWindow)));

    EXPECT_EQ(ReadAll(throughWindow), ReadAll(onEngine));
    // A zip file (the workbook's parts are compressed; their cells are read back on Linux).
    const std::string workbook = ReadAll(book);
    EXPECT_GT(workbook.size(), 1000u);
    EXPECT_EQ(workbook.substr(0, 4), std::string("PK\x03\x04", 4));
}

// SIMA読込 draws a hand-written file through the host (layout: A00, A01,<点番号>,<点名>,<X north>,
// <Y east>,<Z>, … A99; D00,<画地番号>,<画地名>,1, B01,<点番号>,<点名>, per vertex and the first
// again, D99), 座標求積 runs on it, and SIMA保存 writes back the same corners.
TEST_F(SessionTest, SimaReadTabulatedAndSavedThroughTheHost) {
    const fs::path sim = folder_ / "parcel.sim";
    const fs::path back = folder_ / "back.sim";
    std::ofstream(sim, std::ios::binary) << "G00,01,lot,\r\nA00,\r\n"
                                            "A01,1,K1,110.000,200.000,0.000,\r\nA01,2,K2,110.000,220.000,0.000,\r\n"
                                            "A01,3,K3,100.000,220.000,0.000,\r\nA01,4,K4,100.000,200.000,0.000,\r\n"
                                            "A99,\r\nD00,1,P1,1,\r\nB01,1,K1,\r\nB01,2,K2,\r\nB01,3,K3,\r\n"
                                            "B01,4,K4,\r\nB01,1,K1,\r\nD99,\r\n";
    orvik::testing::HostServer server;
    server.Open(ExampleLot());
    window_ = std::make_unique<ToolWindow>(
        GetModuleHandleW(nullptr),
        ToolServices{server.Connector(), desktop_, messages_, AskWorkbookFile,
                     [&](HWND) { return std::optional<fs::path>(sim); }, [&](HWND) { return std::optional<fs::path>(back); }},
        SettingsFiles{settingsFile_, settingsFile_}, false);
    Pump();
    ShowTab(4);
    Click(Control(ControlId::Button17));
    server.Push("point 210000,105000");
    server.Push("point 240000,120000");
    Click(Control(ControlId::Button15));
    EXPECT_TRUE(IsWindowEnabled(Control(ControlId::Button18)));
    Click(Control(ControlId::Button18));
    for (const host::ShownMessage& m : messages_.shown) ADD_FAILURE() << m.caption << ": " << m.text;
    CloseWindow();
    const SimaFile in = ReadSima(ReadAll(sim));
    const SimaFile out = ReadSima(ReadAll(back));
    ASSERT_EQ(out.parcels.size(), 1u);
    ASSERT_EQ(out.parcels[0].vertices.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(out.points[out.parcels[0].vertices[k]].name, in.points[k].name);
        EXPECT_EQ(out.points[out.parcels[0].vertices[k]].x, in.points[k].x);
        EXPECT_EQ(out.points[out.parcels[0].vertices[k]].y, in.points[k].y);
    }
}

TEST_F(SessionTest, HostGoneDuringAPickLeavesTheWindowUsable) {
    orvik::testing::HostServer server;
    server.Open(ExampleLot());
    OpenOn(server);
    // 自動's fourth call to the host is its pick (after HWND, ActiveDocument and Utility).
    server.ExitAfterCalls(4);
    Click(Control(ControlId::Button10));
    ASSERT_TRUE(server.Exited(std::chrono::seconds(10)));
    EXPECT_TRUE(IsWindow(window_->Handle()));
    EXPECT_FALSE(window_->Running());
    // The lost host is told once, by the general error handler.
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].icon, host::MessageIcon::Stop);
    const std::size_t shown = messages_.shown.size();
    // With the host gone a click does nothing, and the window still answers.
    Click(Control(ControlId::Button12));
    EXPECT_EQ(messages_.shown.size(), shown);
    Click(Control(ControlId::CheckBox3));
    EXPECT_FALSE(IsWindowEnabled(Control(ControlId::Edit14)));
}

TEST_F(SessionTest, IjcadNotRunningButtonsDoNothingAndSayNothing) {
    { orvik::testing::HostServer server; }  // installed (its class registered), then ended
    win::ComConnector connector;
    window_ = std::make_unique<ToolWindow>(GetModuleHandleW(nullptr), ToolServices{connector, desktop_, messages_},
                                           SettingsFiles{settingsFile_, settingsFile_}, false);
    Pump();
    for (ControlId button : {ControlId::Button10, ControlId::Button3, ControlId::Button4, ControlId::Button11}) {
        Click(Control(button));
    }
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(TextOf(Control(ControlId::Edit16)), L"1");
    EXPECT_TRUE(IsWindow(window_->Handle()));
}

}  // namespace
}  // namespace orvik::win::ui::testing
