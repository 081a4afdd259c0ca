// Registering this program as the local server of the host's ProgID (HKLM classes: Wine
// ignores per-user class registrations).
//
// The application interface is described by a small type library written next to the program,
// so that QueryInterface for it works across processes (its calls marshal as IDispatch).
#pragma once

#include <filesystem>

namespace orvik::win::server {

// Writes the ProgID, the class (ProgID, LocalServer32 = program) and the type library.
// Throws std::runtime_error with the failing step.
void RegisterServer(const std::filesystem::path& program);
// RegisterServer when the ProgID is free, or names this server but not this program or its type
// library is gone; a ProgID of another server (the real host) is left alone.
void EnsureRegistered(const std::filesystem::path& program);
// Removes them; the ProgID only while it still names this server.
void UnregisterServer(const std::filesystem::path& program);

}  // namespace orvik::win::server
