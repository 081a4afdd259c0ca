// orvik-host.exe: the embedded engine as the host's automation server, for testing the COM
// client across processes. Registers under the host's ProgID (--register), serves one drawing
// with scripted picks until OrvikQuit, then lets its clients let go and ends.
#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/WideText.h"
#include "cad/dxf/DxfError.h"
#include "win/com/ComValue.h"
#include "win/server/ComRegistrations.h"
#include "win/server/HostSession.h"
#include "win/server/Registration.h"
#include "win/server/ServerOptions.h"
#include "win/server/TestControls.h"
#include "win/server/Traffic.h"

namespace orvik::win::server {
namespace {

// How long clients may keep objects after OrvikQuit before the server ends anyway.
constexpr UINT kReleaseGraceMs = 5000;

std::filesystem::path ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void SignalReady(const std::wstring& eventName) {
    if (eventName.empty()) return;
    const HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, eventName.c_str());
    if (!event) throw std::runtime_error("cannot open the ready event " + base::Utf8(eventName));
    SetEvent(event);
    CloseHandle(event);
}

// Serves incoming calls until OrvikQuit.
void ServeUntilQuit() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == nullptr && msg.message == kQuitRequested) return;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Keeps serving until the clients have released every object, for at most the grace time.
void DrainClients() {
    if (LiveObjects() == 0) return;
    const UINT_PTR timer = SetTimer(nullptr, 0, kReleaseGraceMs, nullptr);
    MSG msg;
    while (LiveObjects() > 0 && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == nullptr && msg.message == WM_TIMER && msg.wParam == timer) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    KillTimer(nullptr, timer);
}

int Serve(const ServerOptions& options) {
    Apartment apartment;
    try {
        EnsureRegistered(ProgramPath());
    } catch (const std::runtime_error& e) {
        // Clients that know the class id still find the server in the running-object table.
        std::fprintf(stderr, "orvik-host: not registered: %s\n", e.what());
    }
    ServedDialect() = options.dialect;
    const std::shared_ptr<HostSession> session = OpenSession(options.drawing, options.answers);
    {
        Variant application = MakeApplicationObject(session);
        RegisteredFilter filter(session->Gate());
        RegisteredClass factory(application.get()->pdispVal);
        RegisteredActiveObject running(application.get()->pdispVal);
        SignalReady(options.readyEvent);
        ServeUntilQuit();
        // No new clients from here on; the present ones finish.
        running.Revoke();
        factory.Revoke();
        application = Variant();
        DrainClients();
    }
    if (!options.saveOnExit.empty()) session->Save(options.saveOnExit);
    return 0;
}

int Run(const std::vector<std::wstring>& args) {
    ServerOptions options;
    try {
        options = ParseServerOptions(args);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "orvik-host: %s\n%s", e.what(), kUsage);
        return 2;
    }
    try {
        switch (options.action) {
            case ServerOptions::Action::Register: {
                Apartment apartment;
                RegisterServer(ProgramPath());
                return 0;
            }
            case ServerOptions::Action::Unregister: {
                Apartment apartment;
                UnregisterServer();
                return 0;
            }
            case ServerOptions::Action::Serve: return Serve(options);
        }
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "orvik-host: %s\n", e.what());  // a bad operator answer
        return 2;
    } catch (const cad::dxf::DxfError& e) {
        std::fprintf(stderr, "orvik-host: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvik-host: %s\n", e.what());
        return 1;
    }
    return 1;
}

}  // namespace
}  // namespace orvik::win::server

int wmain(int argc, wchar_t** argv) {
    return orvik::win::server::Run(std::vector<std::wstring>(argv + 1, argv + argc));
}
