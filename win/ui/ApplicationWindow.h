// The program's own window on the task bar, titled with the application title ("Bcad_Orvik
// 2023"). It has no area of its own: the tool window belongs to it, so the task bar shows the
// application title rather than the tool window's caption, minimising the tool window
// minimises the program, and closing the program from the task bar closes the tool window.
#pragma once

#include <windows.h>

namespace orvik::win::ui {

class ApplicationWindow {
public:
    // Registers the window class; once per process, before the first window.
    static void RegisterClasses(HINSTANCE instance);

    explicit ApplicationWindow(HINSTANCE instance);
    ~ApplicationWindow();
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    HWND Handle() const { return window_; }
    // The tool window it stands for: activation passes to it, a close from the task bar goes to it.
    void Serve(HWND tool) { tool_ = tool; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);

    HWND window_ = nullptr;
    HWND tool_ = nullptr;
};

}  // namespace orvik::win::ui
