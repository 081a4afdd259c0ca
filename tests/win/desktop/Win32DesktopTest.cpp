/*
 * Exercises Win32Desktop against real windows created in this process. TestWindow instances stand
 * in for the CAD host's frame and command-line windows, carrying the class names and titles the
 * host routines search for, and they record what they are sent. The tests cover enumeration order,
 * UTF-8 titles and class names, child and sibling navigation, WM_COPYDATA and WM_CHAR delivery,
 * the timeout on a receiver that never pumps, clipboard round trips and the message pump.
 * DesktopContext builds a CommandContext with no host attached, so host routines can be driven
 * against the desktop alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "kit/CommandLineChannel.h"
#include "kit/HostRoutines.h"
#include "settings/ToolSettings.h"
#include "tests/support/DesktopFixture.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/win/desktop/TestWindows.h"
#include "win/desktop/Win32Desktop.h"

namespace orvik::win {
namespace {

using test::TestWindow;

// Class names of the two frames the host routines are tested to find: FindCadMainWindow finds the
// first and TypeToCommandLine the second. kPlainClass marks windows that should match neither by
// class.
constexpr wchar_t kAutocadClass[] = L"Afx:400000:8:10003:0:0";
constexpr wchar_t kIjcadMainClass[] = L"Afx:00400000:8:00010003:00000000:00000000";
constexpr wchar_t kPlainClass[] = L"OrvikTestPlain";

// The command context of a tool running on this desktop with no host attached.
struct DesktopContext {
    host::test::NoHost connector;
    Win32Desktop desktop;
    host::RecordingMessageSink messages;
    settings::ToolSettings settings;
    host::ModuleState state;
    // ctx is built from the members above, which are constructed first because they are declared
    // earlier.
    host::CommandContext ctx{connector, desktop, messages, settings, state};
};

// IJCAD's main window as the command-line routines search it: the command line's edit is the
// first child of the next sibling of the command line's first child.
struct IjcadWindows {
    // Members are built top to bottom, so each parent's HWND exists before its children are
    // created; they are destroyed bottom to top, children first.
    TestWindow main{L"IJCAD 2023 - [Drawing1.dwg]", kIjcadMainClass};
    TestWindow commandLine{L"コマンド ライン", L"Afx:00400000:0", main.hwnd()};
    TestWindow first{L"", kPlainClass, commandLine.hwnd()};
    TestWindow second{L"", kPlainClass, commandLine.hwnd()};
    // firstEdit is the first child of the first child, a decoy that the typing test expects to
    // stay untouched.
    TestWindow firstEdit{L"", kPlainClass, first.hwnd()};
    TestWindow edit{L"", kPlainClass, second.hwnd()};
};

TEST(Win32Desktop, FindCadMainWindowFindsAnAutocadFrameAmongOtherWindows) {
    DesktopContext t;
    // wrongClass has a frame-like title but the plain class, so a search that matched titles alone
    // would pick it or notepad.
    TestWindow notepad(L"無題 - メモ帳", kPlainClass);
    TestWindow wrongClass(L"AutoCAD 2023 - [b.dwg]", kPlainClass);
    TestWindow cad(L"AutoCAD 2023 - [a.dwg]", kAutocadClass);
    EXPECT_EQ(host::FindCadMainWindow(t.ctx), cad.handle());
}

TEST(Win32Desktop, TopLevelWindowsComeInZOrderNewestFirst) {
    Win32Desktop desktop;
    TestWindow older(L"older", kPlainClass);
    TestWindow newer(L"newer", kPlainClass);
    TestWindow child(L"child", kPlainClass, newer.hwnd());
    // Windows created later come earlier in the list, which the test reads as Z order with the
    // newest on top.
    const auto windows = desktop.TopLevelWindows();
    const auto at = [&](const TestWindow& w) { return std::find(windows.begin(), windows.end(), w.handle()); };
    ASSERT_NE(at(older), windows.end());
    ASSERT_NE(at(newer), windows.end());
    // Comparing iterators compares positions: newer must come before older.
    EXPECT_LT(at(newer), at(older));
    EXPECT_EQ(at(child), windows.end());  // children are not top-level
}

TEST(Win32Desktop, TitlesAndClassNamesAreUtf8UpTo255Characters) {
    Win32Desktop desktop;
    struct Case {
        std::wstring title, className;
        std::string expectedTitle, expectedClass;
    };
    // 300 wide characters against an expected 255: the title is cut at 255 characters, and each 測
    // becomes three UTF-8 bytes, so the expected string is 765 bytes.
    const std::wstring long300(300, L'測');
    std::string long255;
    for (int i = 0; i < 255; ++i) long255 += "測";
    const Case cases[] = {
        {L"IJCAD 2023 - [図面1.dwg]", kIjcadMainClass, "IJCAD 2023 - [図面1.dwg]",
         "Afx:00400000:8:00010003:00000000:00000000"},
        {L"", L"クラス名", "", "クラス名"},
        {long300, std::wstring(255, L'c'), long255, std::string(255, 'c')},
    };
    for (const Case& c : cases) {
        TestWindow w(c.title, c.className);
        EXPECT_EQ(desktop.WindowTitle(w.handle()), c.expectedTitle);
        EXPECT_EQ(desktop.ClassName(w.handle()), c.expectedClass);
        // ProcessId reports the process that created the window, here the test itself.
        EXPECT_EQ(desktop.ProcessId(w.handle()), ::GetCurrentProcessId());
    }
}

TEST(Win32Desktop, FindChildFindsByExactTitleUnderAParentOrAtTheTop) {
    Win32Desktop desktop;
    IjcadWindows ijcad;
    EXPECT_EQ(desktop.FindChild(ijcad.main.handle(), "コマンド ライン"), ijcad.commandLine.handle());
    // FindChild matches the whole title, so a prefix finds nothing and yields the 0 handle.
    EXPECT_EQ(desktop.FindChild(ijcad.main.handle(), "コマンド"), 0u);
    // A zero parent means the top-level windows, and the search there does not descend into their
    // children.
    EXPECT_EQ(desktop.FindChild(0, "IJCAD 2023 - [Drawing1.dwg]"), ijcad.main.handle());
    EXPECT_EQ(desktop.FindChild(0, "コマンド ライン"), 0u);  // not a top-level window
    EXPECT_EQ(desktop.FirstChild(ijcad.commandLine.handle()), ijcad.first.handle());
    EXPECT_EQ(desktop.NextSibling(ijcad.first.handle()), ijcad.second.handle());
    EXPECT_EQ(desktop.NextSibling(ijcad.second.handle()), 0u);
    // edit has no children, so FirstChild returns 0.
    EXPECT_EQ(desktop.FirstChild(ijcad.edit.handle()), 0u);
}

TEST(Win32Desktop, IsWindowEndsWithTheWindow) {
    Win32Desktop desktop;
    TestWindow w(L"short-lived", kPlainClass);
    const host::WindowHandle handle = w.handle();
    EXPECT_TRUE(desktop.IsWindow(handle));
    w.Destroy();
    // The handle value kept after Destroy no longer names a window.
    EXPECT_FALSE(desktop.IsWindow(handle));
    EXPECT_FALSE(desktop.IsWindow(0));
}

TEST(Win32Desktop, OpenIconRestoresAMinimizedWindow) {
    Win32Desktop desktop;
    TestWindow w(L"minimized", kPlainClass);
    ::ShowWindow(w.hwnd(), SW_SHOWMINIMIZED);
    // ASSERT on the precondition, so that a failed minimize is not reported as a failure of
    // OpenIcon.
    ASSERT_TRUE(desktop.IsIconic(w.handle()));
    desktop.OpenIcon(w.handle());
    EXPECT_FALSE(desktop.IsIconic(w.handle()));
}

TEST(Win32Desktop, TheCancelMessageArrivesAsOneCopyDataRecordThenWmNull) {
    DesktopContext t;
    TestWindow cad(L"AutoCAD 2023 - [a.dwg]", kAutocadClass);
    // u"\x03" is one UTF-16 unit; the record below holds it with its terminator, 2 + 2 = 4 bytes.
    ASSERT_TRUE(host::SendCommandToCad(t.ctx, u"\x03"));
    const auto& received = cad.received();
    ASSERT_EQ(received.copyData.size(), 1u);
    EXPECT_EQ(received.copyData[0].dwData, 1u);
    EXPECT_EQ(received.copyData[0].cbData, 4u);
    EXPECT_EQ(received.copyData[0].bytes, (std::vector<unsigned char>{3, 0, 0, 0}));
    EXPECT_EQ(received.nulls, 0);  // posted, not sent: it waits for the message pump
    // Pumping delivers the WM_NULL that followed the copy data.
    t.desktop.ProcessMessages();
    EXPECT_EQ(received.nulls, 1);
}

TEST(Win32Desktop, AHungReceiverIsAHostGoneInsteadOfAHang) {
    // A window whose thread never pumps its messages, as a hung CAD's.
    std::promise<HWND> made;
    // Manual-reset event, initially unset; setting it lets the receiver thread destroy its window
    // and end.
    const HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread receiver([&] {
        // The window belongs to the receiver thread, which then blocks on the event, so messages
        // sent to it from here are never handled.
        HWND w = ::CreateWindowExW(0, L"STATIC", L"hung", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // The promise hands over the HWND only once the window exists, so the sends below target a
        // live window.
        made.set_value(w);
        ::WaitForSingleObject(release, INFINITE);
        ::DestroyWindow(w);
    });
    const HWND hung = made.get_future().get();
    Win32Desktop desktop;
    // A short timeout keeps the test quick; each send must give up after it and report
    // HostErrorKind::Gone.
    desktop.sendTimeoutMs = 300;
    const std::u16string buffer = u"x";
    // Both sending paths go through one loop; ADD_FAILURE marks a send that returned instead of
    // throwing.
    for (const auto& send : std::vector<std::function<void()>>{
             [&] { desktop.SendCopyData(FromHwnd(hung), 1, 2, buffer); },
             [&] { desktop.SendChar(FromHwnd(hung), u'x'); }}) {
        try {
            send();
            ADD_FAILURE() << "the hung window took the message";
        } catch (const host::HostError& e) {
            EXPECT_EQ(e.kind(), host::HostErrorKind::Gone);
        }
    }
    ::SetEvent(release);
    // The event is set before join; joining first would wait forever on the blocked thread.
    receiver.join();
    ::CloseHandle(release);
}

// u"ab" with its terminator is 6 bytes: a size of 6 is accepted, while 8 is refused before
// anything is sent, so only one record arrives.
TEST(Win32Desktop, CopyDataLargerThanItsBufferIsRefusedUnsent) {
    Win32Desktop desktop;
    TestWindow w(L"receiver", kPlainClass);
    const std::u16string buffer = u"ab";
    desktop.SendCopyData(w.handle(), 7, 6, buffer);  // the terminator may be sent
    try {
        desktop.SendCopyData(w.handle(), 7, 8, buffer);
        ADD_FAILURE() << "no error";
    } catch (const host::HostError& e) {
        EXPECT_EQ(e.kind(), host::HostErrorKind::InvalidCall);
    }
    ASSERT_EQ(w.received().copyData.size(), 1u);
    // Each UTF-16LE unit is its code followed by zero, then comes the two-byte terminator.
    EXPECT_EQ(w.received().copyData[0].bytes, (std::vector<unsigned char>{'a', 0, 'b', 0, 0, 0}));
}

TEST(Win32Desktop, TypingGoesToTheCommandLineEditCharacterByCharacter) {
    Win32Desktop desktop;
    host::ModuleState state;
    IjcadWindows ijcad;
    // The \r enters the command; the routine also stores the frame it found and that frame's
    // process in state.
    ASSERT_TRUE(host::TypeToCommandLine(desktop, state, "番号更新\r"));
    EXPECT_EQ(ijcad.edit.received().chars, u"番号更新\r");
    // Typing reaches the first child of the command line's second child, so the first child's own
    // child receives nothing.
    EXPECT_TRUE(ijcad.firstEdit.received().chars.empty());
    EXPECT_EQ(state.ijcadMainWindow, ijcad.main.handle());
    EXPECT_EQ(state.ijcadProcessId, ::GetCurrentProcessId());
}

// CF_UNICODETEXT as another program sees it.
std::u16string RawClipboardText() {
    // A marker text rather than an empty one, so a failed open can be told apart from an empty
    // clipboard in the failure output.
    if (!::OpenClipboard(nullptr)) return u"<not opened>";
    std::u16string text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        const auto* p = static_cast<const wchar_t*>(::GlobalLock(data));
        // On Windows wchar_t is 16 bits, so the null-terminated text converts to char16_t one unit
        // at a time.
        text.assign(p, p + ::wcslen(p));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

TEST(Win32Desktop, JapaneseTextRoundTripsThroughTheClipboard) {
    Win32Desktop desktop;
    // CRLF, a circled digit and an ideographic space check that the UTF-8 to UTF-16 conversion
    // keeps characters outside ASCII.
    const std::string text = "求積表\r\n三角形 1 ①　底辺 12.345";
    desktop.SetClipboardText(text);
    EXPECT_EQ(RawClipboardText(), u"求積表\r\n三角形 1 ①　底辺 12.345");
    EXPECT_EQ(desktop.ClipboardText(), text);
    EXPECT_EQ(Win32Desktop().ClipboardText(), text);  // it is the system's, not the object's
    // Setting empty text reads back as empty text.
    desktop.SetClipboardText("");
    EXPECT_EQ(desktop.ClipboardText(), "");
}

TEST(Win32Desktop, CommandHistoryIsReadFromTheClipboardTheCommandLineFilled) {
    Win32Desktop desktop;
    host::ModuleState state;
    IjcadWindows ijcad;
    // IJCAD's COPYHIST: the history onto the clipboard when the command is entered.
    ijcad.edit.received().onChar = [&](char16_t code) {
        if (code == u'\r' && ijcad.edit.received().chars == u"COPYHIST\r")
            Win32Desktop().SetClipboardText("コマンド: SELECT\n3 個を検出\nコマンド: COPYHIST");
    };
    std::vector<std::string> lines;
    // Three lines come back, split at \n.
    ASSERT_EQ(host::ReadCommandHistory(desktop, state, lines), 3);
    EXPECT_EQ(lines, (std::vector<std::string>{"コマンド: SELECT", "3 個を検出", "コマンド: COPYHIST"}));
    EXPECT_EQ(desktop.ClipboardText(), "");  // emptied after reading
}

TEST(Win32Desktop, ProcessMessagesDispatchesPostedMessagesAndLeavesWmQuit) {
    Win32Desktop desktop;
    TestWindow w(L"posted", kPlainClass);
    desktop.PostNull(w.handle());
    desktop.PostNull(w.handle());
    ::PostQuitMessage(7);
    // PostQuitMessage leaves WM_QUIT pending; ProcessMessages must dispatch the two WM_NULLs
    // without taking it, so an outer loop still sees exit code 7.
    desktop.ProcessMessages();
    EXPECT_EQ(w.received().nulls, 2);
    MSG message;
    // PeekMessageW limited to WM_QUIT takes the quit message that is still pending.
    ASSERT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

}  // namespace
}  // namespace orvik::win
