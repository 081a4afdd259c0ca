#include "win/server/Registration.h"

#include <windows.h>

#include <oleauto.h>

#include <stdexcept>
#include <string>

#include "win/com/ComPtr.h"
#include "win/com/ComValue.h"
#include "win/com/HResult.h"
#include "win/server/HostDispatch.h"
#include "win/server/ServerIds.h"

namespace orvik::win::server {

namespace {

// {EDDF84C3-68E3-412B-8B8F-F7717007913B}
constexpr GUID kTypeLibId = {0xEDDF84C3, 0x68E3, 0x412B, {0x8B, 0x8F, 0xF7, 0x71, 0x70, 0x07, 0x91, 0x3B}};

const wchar_t* const kClasses = L"Software\\Classes\\";

void Check(HRESULT hr, const char* step) {
    if (FAILED(hr)) throw std::runtime_error(std::string(step) + " failed: " + DescribeHResult(hr));
}

void CheckStatus(LSTATUS status, const char* step) { Check(HRESULT_FROM_WIN32(status), step); }

std::wstring GuidText(const GUID& id) {
    wchar_t text[40];
    StringFromGUID2(id, text, 40);
    return text;
}

void SetValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    const std::wstring path = kClasses + key;
    CheckStatus(RegSetKeyValueW(HKEY_LOCAL_MACHINE, path.c_str(), name, REG_SZ, value.c_str(),
                                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                "writing the class registration");
}

std::wstring ReadValue(const std::wstring& key) {
    const std::wstring path = kClasses + key;
    wchar_t value[256];
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return {};
    return value;
}

void DeleteKey(const std::wstring& key) {
    const std::wstring path = kClasses + key;
    const LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
    if (status != ERROR_FILE_NOT_FOUND) CheckStatus(status, "removing the class registration");
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, path.c_str());
}

std::filesystem::path TypeLibraryOf(const std::filesystem::path& program) {
    return program.parent_path() / L"orvik-host.tlb";
}

// A type library with one dispinterface, the application interface, deriving from IDispatch.
void WriteTypeLibrary(const std::filesystem::path& file) {
    ComPtr<ICreateTypeLib2> library;
    Check(CreateTypeLib2(SYS_WIN64, file.c_str(), library.Out()), "CreateTypeLib2");
    Check(library->SetGuid(kTypeLibId), "ICreateTypeLib::SetGuid");
    Check(library->SetName(const_cast<LPOLESTR>(L"OrvikHost")), "ICreateTypeLib::SetName");
    Check(library->SetVersion(1, 0), "ICreateTypeLib::SetVersion");

    ComPtr<ITypeLib> stdole;
    Check(LoadTypeLib(L"stdole2.tlb", stdole.Out()), "loading stdole2.tlb");
    ComPtr<ITypeInfo> dispatch;
    Check(stdole->GetTypeInfoOfGuid(IID_IDispatch, dispatch.Out()), "finding IDispatch");

    ComPtr<ICreateTypeInfo> application;
    Check(library->CreateTypeInfo(const_cast<LPOLESTR>(L"OrvikApplication"), TKIND_DISPATCH, application.Out()),
          "ICreateTypeLib::CreateTypeInfo");
    Check(application->SetGuid(kApplicationIid), "ICreateTypeInfo::SetGuid");
    HREFTYPE base = 0;
    Check(application->AddRefTypeInfo(dispatch.get(), &base), "ICreateTypeInfo::AddRefTypeInfo");
    Check(application->AddImplType(0, base), "ICreateTypeInfo::AddImplType");
    Check(application->LayOut(), "ICreateTypeInfo::LayOut");
    Check(library->SaveAllChanges(), "writing the type library");
}

void RegisterTypeLibrary(const std::filesystem::path& file) {
    ComPtr<ITypeLib> library;
    Check(LoadTypeLibEx(file.c_str(), REGKIND_NONE, library.Out()), "loading the type library");
    Check(RegisterTypeLib(library.get(), const_cast<LPOLESTR>(file.c_str()), nullptr), "RegisterTypeLib");
}

}  // namespace

void RegisterServer(const std::filesystem::path& program) {
    const std::wstring clsid = GuidText(kServerClsid);
    const std::wstring progId = kProgId;
    SetValue(progId, nullptr, L"Orvik test host");
    SetValue(progId + L"\\CLSID", nullptr, clsid);
    SetValue(L"CLSID\\" + clsid, nullptr, L"Orvik test host");
    SetValue(L"CLSID\\" + clsid + L"\\ProgID", nullptr, progId);
    SetValue(L"CLSID\\" + clsid + L"\\LocalServer32", nullptr, L"\"" + program.wstring() + L"\"");
    const std::filesystem::path library = TypeLibraryOf(program);
    WriteTypeLibrary(library);
    RegisterTypeLibrary(library);
}

void EnsureRegistered(const std::filesystem::path& program) {
    const std::wstring clsid = GuidText(kServerClsid);
    const std::wstring owner = ReadValue(std::wstring(kProgId) + L"\\CLSID");
    if (!owner.empty() && owner != clsid) return;
    const bool current = owner == clsid &&
                         ReadValue(L"CLSID\\" + clsid + L"\\LocalServer32") == L"\"" + program.wstring() + L"\"" &&
                         std::filesystem::exists(TypeLibraryOf(program));
    if (!current) RegisterServer(program);
}

void UnregisterServer(const std::filesystem::path& program) {
    const std::wstring clsid = GuidText(kServerClsid);
    if (ReadValue(std::wstring(kProgId) + L"\\CLSID") == clsid) DeleteKey(kProgId);
    DeleteKey(L"CLSID\\" + clsid);
    UnRegisterTypeLib(kTypeLibId, 1, 0, LOCALE_NEUTRAL, SYS_WIN64);
    std::error_code ignored;
    std::filesystem::remove(TypeLibraryOf(program), ignored);
}

}  // namespace orvik::win::server
