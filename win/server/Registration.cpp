/*
 * Writes, checks and removes the server's COM class registration under
 * HKEY_LOCAL_MACHINE\Software\Classes: the ProgID's CLSID, and the CLSID's ProgID and
 * LocalServer32 command. RegisterServer writes unconditionally. EnsureRegistered writes only when
 * the ProgID is unclaimed, or is claimed by this class with a different program path. Failed
 * writes and deletes throw std::runtime_error with the HRESULT's description.
 */
#include "win/server/Registration.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "win/com/HResult.h"
#include "win/server/ServerIds.h"

namespace orvik::win::server {

namespace {

const wchar_t* const kClasses = L"Software\\Classes\\";

void Check(HRESULT hr, const char* step) {
    if (FAILED(hr)) throw std::runtime_error(std::string(step) + " failed: " + DescribeHResult(hr));
}

// Turns a Win32 status into an HRESULT so both kinds share one message format.
void CheckStatus(LSTATUS status, const char* step) { Check(HRESULT_FROM_WIN32(status), step); }

std::wstring GuidText(const GUID& id) {
    wchar_t text[40];
    // 40 characters hold the 38-character braced GUID and its terminator.
    StringFromGUID2(id, text, 40);
    return text;
}

void SetValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    const std::wstring path = kClasses + key;
    // The size is in bytes and includes the terminating null, as REG_SZ data needs.
    CheckStatus(RegSetKeyValueW(HKEY_LOCAL_MACHINE, path.c_str(), name, REG_SZ, value.c_str(),
                                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                "writing the class registration");
}

std::wstring ReadValue(const std::wstring& key) {
    const std::wstring path = kClasses + key;
    wchar_t value[256];
    DWORD size = sizeof value;
    // Any failure, whether the key is missing or the value is longer than 255 characters, yields
    // an empty string, which callers read as unregistered.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return {};
    return value;
}

void DeleteKey(const std::wstring& key) {
    const std::wstring path = kClasses + key;
    const LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
    // A key that is already absent is not an error.
    if (status != ERROR_FILE_NOT_FOUND) CheckStatus(status, "removing the class registration");
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, path.c_str());
}

}  // namespace

void RegisterServer(const std::filesystem::path& program) {
    const std::wstring clsid = GuidText(kServerClsid);
    const std::wstring progId = kProgId;
    SetValue(progId, nullptr, L"Orvik test host");
    SetValue(progId + L"\\CLSID", nullptr, clsid);
    SetValue(L"CLSID\\" + clsid, nullptr, L"Orvik test host");
    SetValue(L"CLSID\\" + clsid + L"\\ProgID", nullptr, progId);
    // The path is quoted so that spaces in it do not split the command line.
    SetValue(L"CLSID\\" + clsid + L"\\LocalServer32", nullptr, L"\"" + program.wstring() + L"\"");
}

void EnsureRegistered(const std::filesystem::path& program) {
    const std::wstring clsid = GuidText(kServerClsid);
    const std::wstring owner = ReadValue(std::wstring(kProgId) + L"\\CLSID");
    // A ProgID claimed by another class id is left as it is.
    if (!owner.empty() && owner != clsid) return;
    const bool current =
        owner == clsid && ReadValue(L"CLSID\\" + clsid + L"\\LocalServer32") == L"\"" + program.wstring() + L"\"";
    if (!current) RegisterServer(program);
}

void UnregisterServer() {
    const std::wstring clsid = GuidText(kServerClsid);
    // The ProgID is removed only if it points at this class; the CLSID key is always removed.
    if (ReadValue(std::wstring(kProgId) + L"\\CLSID") == clsid) DeleteKey(kProgId);
    DeleteKey(L"CLSID\\" + clsid);
}

}  // namespace orvik::win::server
