// Registering this program as the local server of the host's ProgID (HKLM classes: Wine
// ignores per-user class registrations). Its objects are IDispatch only: no type library is
// needed for their calls to marshal.
#pragma once

#include <filesystem>

namespace orvik::win::server {

// Writes the ProgID and the class (ProgID, LocalServer32 = program).
// Throws std::runtime_error with the failing step.
void RegisterServer(const std::filesystem::path& program);
// RegisterServer when the ProgID is free, or names this server but not this program; a ProgID of
// another server (the real host) is left alone.
void EnsureRegistered(const std::filesystem::path& program);
// Removes them; the ProgID only while it still names this server.
void UnregisterServer();

}  // namespace orvik::win::server
