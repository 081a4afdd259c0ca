/*
 * Tests for finding the CAD main window on an in-memory desktop, for sending it a command through
 * WM_COPYDATA, and for the typed reads of host variables. Each test builds a DesktopContext and
 * adds windows with a title, class name and process id. It then checks what FindCadMainWindow
 * returns, or what SendCommandToCad left in the desktop's copyData and nulls records. The found
 * handle is kept in the context's state: a later search replaces it when another window matches,
 * keeps it when none does, and SendCommandToCad sends nothing to a remembered window that no
 * longer exists.
 */
#include <gtest/gtest.h>

#include "kit/HostRoutines.h"
#include "tests/support/DesktopFixture.h"

namespace orvik::host {
namespace {

using test::DesktopContext;

// The table shows that the title match is case-sensitive and needs a blank after the product name
// ("AutoCAD" alone fails), that IJCAD titles are refused, and that the class must be either an
// "Afx:" name whose third field is 8 or an AfxMDIFrame name.
TEST(FindCadMainWindow, NeedsAnAutocadFamilyTitleAndAnAfxFrameClass) {
    struct Case {
        std::string title, className;
        bool found;
    };
    const Case cases[] = {
        {"AutoCAD 2023 - [a.dwg]", "Afx:400000:8:10003:0:0", true},
        {"AutoCAD 2023 - [a.dwg]", "AfxFrameOrView", false},
        {"AutoCAD 2023 - [a.dwg]", "AfxMDIFrame140u", true},
        {"autocad 2023", "Afx:400000:8:10003:0:0", false},
        {"DWG TrueView 2023", "Afx:400000:8:10003:0:0", true},
        {"Autodesk Viewer", "AfxMDIFrame140u", true},
        {"AutoCAD", "Afx:400000:8:10003:0:0", false},  // no blank after the name
        {"IJCAD 2023 - [a.dwg]", "Afx:400000:8:10003:0:0", false},
        {"AutoCAD 2023", "Afx:400000:b:10003:0:0", false},
        {"AutoCAD 2023", "MyAfx:8:", false},
        {"", "Afx:400000:8:10003:0:0", false},
    };
    for (const Case& c : cases) {
        // A fresh context for each case, so a window remembered by one case cannot answer for the
        // next.
        DesktopContext t;
        const WindowHandle w = t.desktop.AddWindow(c.title, c.className, 1);
        // A case that must not match expects handle 0, and the streamed title and class name
        // identify the failing row.
        EXPECT_EQ(FindCadMainWindow(t.ctx), c.found ? w : 0) << c.title << " / " << c.className;
    }
}

TEST(FindCadMainWindow, TakesTheFirstMatchAndRemembersIt) {
    DesktopContext t;
    t.desktop.AddWindow("Notepad", "Notepad", 1);
    const WindowHandle first = t.desktop.AddWindow("AutoCAD 2022", "AfxMDIFrame140u", 2);
    t.desktop.AddWindow("AutoCAD 2023", "AfxMDIFrame140u", 3);
    EXPECT_EQ(FindCadMainWindow(t.ctx), first);
    t.desktop.DestroyWindow(first);
    // Once the 2022 window is gone, the search moves on to the 2023 window, and this line destroys
    // that one as well.
    t.desktop.DestroyWindow(FindCadMainWindow(t.ctx));  // the second one, found now
    EXPECT_NE(FindCadMainWindow(t.ctx), 0u);            // remembered though gone
    // The remembered handle names a destroyed window, so the send fails and no WM_COPYDATA is
    // recorded.
    EXPECT_FALSE(SendCommandToCad(t.ctx, u"\x03"));    // … and not used
    EXPECT_TRUE(t.desktop.copyData.empty());
}

TEST(SendCommandToCad, SendsTheTextWithItsTerminatorThenPostsWmNull) {
    DesktopContext t;
    const WindowHandle cad = t.desktop.AddWindow("AutoCAD 2023", "AfxMDIFrame140u", 1);
    ASSERT_TRUE(SendCommandToCad(t.ctx, u"\x03"));
    ASSERT_EQ(t.desktop.copyData.size(), 1u);
    const auto& sent = t.desktop.copyData[0];
    EXPECT_EQ(sent.window, cad);
    EXPECT_EQ(sent.dwData, 1u);
    // cbData counts bytes of the text and its terminator: (1 unit + 1 zero) × 2 bytes = 4.
    EXPECT_EQ(sent.cbData, 4u);
    // The buffer is a fixed 512 UTF-16 units whatever the text's length.
    ASSERT_EQ(sent.buffer.size(), 512u);
    EXPECT_EQ(sent.buffer[0], 3);
    EXPECT_EQ(sent.buffer[1], 0);
    // After the copy, WM_NULL is posted once, and only to the same window.
    EXPECT_EQ(t.desktop.nulls, std::vector<WindowHandle>{cad});
}

// 600 units are cut to 511 plus a terminating zero, so cbData is 512 × 2 = 1024, unit 510 is the
// last 'x' and unit 511 is the zero.
TEST(SendCommandToCad, LimitsTheTextTo511Units) {
    DesktopContext t;
    t.desktop.AddWindow("AutoCAD 2023", "AfxMDIFrame140u", 1);
    ASSERT_TRUE(SendCommandToCad(t.ctx, std::u16string(600, u'x')));
    const auto& sent = t.desktop.copyData.at(0);
    EXPECT_EQ(sent.cbData, 1024u);
    EXPECT_EQ(sent.buffer.size(), 512u);
    EXPECT_EQ(sent.buffer[510], u'x');
    EXPECT_EQ(sent.buffer[511], 0);
}

// An IJCAD main window is not a CAD main window here, so neither the copy nor the WM_NULL happens.
TEST(SendCommandToCad, WithOnlyIjcadRunningSendsNothing) {
    DesktopContext t;
    test::AddIjcad(t.desktop);
    EXPECT_FALSE(SendCommandToCad(t.ctx, u"\x03"));
    EXPECT_TRUE(t.desktop.copyData.empty());
    EXPECT_TRUE(t.desktop.nulls.empty());
}

// AsReal widens an int32 (3 gives 3.0), but AsInt refuses a double rather than truncating it, and
// every other kind mismatch throws HostError.
TEST(Variables, TypedReadsAcceptTheirKindAndRealsAlsoIntegers) {
    EXPECT_EQ(AsInt(Variable{std::int32_t{3}}), 3);
    EXPECT_EQ(AsReal(Variable{std::int32_t{3}}), 3.0);
    EXPECT_EQ(AsReal(Variable{2.5}), 2.5);
    EXPECT_EQ(AsText(Variable{std::string("H_TEXT")}), "H_TEXT");
    EXPECT_EQ(AsPoint(Variable{Point3{1, 2, 3}}), (Point3{1, 2, 3}));
    EXPECT_THROW(AsInt(Variable{2.5}), HostError);
    EXPECT_THROW(AsReal(Variable{std::string("1")}), HostError);
    EXPECT_THROW(AsText(Variable{std::int32_t{1}}), HostError);
    EXPECT_THROW(AsPoint(Variable{1.0}), HostError);
}

}  // namespace
}  // namespace orvik::host
