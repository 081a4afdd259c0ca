// The program on the task bar: the application title, minimising as a whole, closing from the
// task bar.
#include "tests/win/ui/support/ToolWindowFixture.h"

#include "base/WideText.h"
#include "win/ui/ApplicationWindow.h"

namespace orvik::win::ui::testing {
namespace {

// Gives each test a tool window owned by an ApplicationWindow, so that the owner acts as the
// task-bar window.
class ApplicationTest : public ToolWindowTest {
protected:
    void SetUp() override {
        application_ = std::make_unique<ApplicationWindow>(GetModuleHandleW(nullptr));
        Open(application_->Handle());
        // The application window is told which tool window it serves only after Open has created
        // that window.
        application_->Serve(window_->Handle());
    }
    void TearDown() override {
        // The tool window is destroyed before the application window that owns it.
        window_.reset();
        application_.reset();
    }
    std::unique_ptr<ApplicationWindow> application_;
};

TEST_F(ApplicationTest, TheTaskBarWindowCarriesTheApplicationTitle) {
    HWND owner = GetWindow(window_->Handle(), GW_OWNER);
    ASSERT_EQ(owner, application_->Handle());
    EXPECT_EQ(TextOf(owner), base::Wide(app::kApplicationTitle));
    EXPECT_TRUE(IsWindowVisible(owner));
    EXPECT_EQ(TextOf(window_->Handle()), base::Wide(app::kWindowCaption));
}

TEST_F(ApplicationTest, MinimisingTheToolWindowMinimisesTheProgram) {
    // Minimising the tool window must iconify the owner and hide the tool window. Restoring the
    // owner must show the tool window again.
    SendMessageW(window_->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // Pump lets posted messages be handled before the window state is checked.
    Pump();
    EXPECT_TRUE(IsIconic(application_->Handle()));
    EXPECT_FALSE(IsWindowVisible(window_->Handle()));
    SendMessageW(application_->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    Pump();
    EXPECT_FALSE(IsIconic(application_->Handle()));
    EXPECT_TRUE(IsWindowVisible(window_->Handle()));
}

TEST_F(ApplicationTest, ClosingFromTheTaskBarClosesAndSavesTheToolWindow) {
    HWND tool = window_->Handle();
    // Task-bar close arrives at the owner. The tool window must be destroyed and its settings
    // written to settingsFile_.
    SendMessageW(application_->Handle(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(tool));
    EXPECT_TRUE(std::filesystem::exists(settingsFile_));
}

}  // namespace
}  // namespace orvik::win::ui::testing
