/*
 * Runs the task-bar window that stands in for the tool window. The constructor creates a zero-size
 * window of the registered class, passing this object as its creation parameter. WindowProc stores
 * that pointer in the window's user data at WM_NCCREATE, then passes activation, restores and
 * close requests on to the tool window set by Serve. The pointer and window_ are cleared at
 * WM_NCDESTROY, so the destructor only destroys a window that still exists.
 */
#include "win/ui/ApplicationWindow.h"

#include "app/Controls.h"
#include "base/WideText.h"

namespace orvik::win::ui {

void ApplicationWindow::RegisterClasses(HINSTANCE instance) {
    WNDCLASSEXW application{};
    application.cbSize = sizeof application;
    application.lpfnWndProc = WindowProc;
    application.hInstance = instance;
    application.lpszClassName = L"OrvikApplication";
    RegisterClassExW(&application);
}

ApplicationWindow::ApplicationWindow(HINSTANCE instance) {
    const std::wstring title = base::Wide(app::kApplicationTitle);
    // Shown but of no size: only its task-bar button is seen.
    CreateWindowExW(0, L"OrvikApplication", title.c_str(),
                    WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                    nullptr, nullptr, instance, this);
    // SW_SHOWNOACTIVATE shows the task-bar button without taking the focus from the active window.
    ShowWindow(window_, SW_SHOWNOACTIVATE);
}

ApplicationWindow::~ApplicationWindow() {
    if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK ApplicationWindow::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        // WM_NCCREATE is the first message that carries lpCreateParams; messages before it find no
        // pointer and go straight to DefWindowProcW.
        auto* self = static_cast<ApplicationWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<ApplicationWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
        switch (message) {
            case WM_ACTIVATE:
                // Restored or picked on the task bar: the tool window takes over.
                if (LOWORD(w) != WA_INACTIVE && !HIWORD(w) && IsWindow(self->tool_)) {
                    SetActiveWindow(self->tool_);
                    return 0;
                }
                break;
            case WM_SIZE:
                // Restored from the task bar: the tool window comes back.
                if (w == SIZE_RESTORED && IsWindow(self->tool_) && !IsWindowVisible(self->tool_)) {
                    ShowWindow(self->tool_, SW_SHOW);
                }
                break;
            case WM_CLOSE:
                if (IsWindow(self->tool_)) {
                    // The close is sent on instead of destroying this window, and returning 0
                    // keeps DefWindowProcW from destroying it.
                    SendMessageW(self->tool_, WM_CLOSE, 0, 0);
                    return 0;
                }
                break;
            case WM_NCDESTROY:
                // With the pointer cleared, later messages skip the switch, and the destructor
                // does not destroy the window a second time.
                SetWindowLongPtrW(window, GWLP_USERDATA, 0);
                self->window_ = nullptr;
                break;
            default:
                break;
        }
    }
    return DefWindowProcW(window, message, w, l);
}

}  // namespace orvik::win::ui
