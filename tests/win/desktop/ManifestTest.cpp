/*
 * Reads the application manifest embedded in the test executable (resource type 24, RT_MANIFEST,
 * id 1) as raw bytes and checks it for the asInvoker level and PerMonitorV2 DPI awareness. Then it
 * initializes the common controls and confirms that the loaded comctl32.dll comes from the
 * side-by-side version 6 directory.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cwctype>
#include <string>

namespace orvik::win {
namespace {

// This program carries the manifest every Orvik program gets (orvik_windows_manifest).
std::string OwnManifest() {
    // Looks in the module that started the process; returns an empty string when the resource is
    // absent, which the test's ASSERT_FALSE turns into a failure.
    HRSRC resource = ::FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (!resource) return {};
    // The manifest need not end in a null, so SizeofResource bounds the copy.
    const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(nullptr, resource)));
    return std::string(bytes, ::SizeofResource(nullptr, resource));
}

TEST(Manifest, RunsAsInvokerWithDpiAwareness) {
    const std::string manifest = OwnManifest();
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find(R"(level="asInvoker")"), std::string::npos);
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
}

// Version 6 lives side by side with version 5 (system32): the manifest's dependency picks it.
TEST(Manifest, LoadsTheSideBySideCommonControlsVersion6) {
    // The call makes sure comctl32.dll is in the process before its handle is looked up.
    INITCOMMONCONTROLSEX init{sizeof init, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    ASSERT_TRUE(::InitCommonControlsEx(&init));
    HMODULE comctl = ::GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(comctl, nullptr);
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(comctl, path, MAX_PATH);
    std::wstring file(path, length);
    // Lower-cased so the match does not depend on the letter case the loader reports for the
    // side-by-side directory.
    for (wchar_t& c : file) c = static_cast<wchar_t>(std::towlower(c));
    EXPECT_NE(file.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6."), std::wstring::npos)
        << std::string(file.begin(), file.end());
}

}  // namespace
}  // namespace orvik::win
