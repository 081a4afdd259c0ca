// The file questions of the tool window: where the session's workbook goes, which file SIMA読込
// reads and where SIMA保存 writes. One common dialog for all three.
#include <windows.h>
#include <commdlg.h>

#include <array>

#include "win/ui/ToolWindow.h"

namespace orvik::win::ui {

namespace {

struct FileQuestion {
    const wchar_t* filter;  // pairs of description and pattern, ended by an empty pair
    const wchar_t* title;
    const wchar_t* extension;  // added to a name typed without one
    bool save;
};

std::optional<std::filesystem::path> Ask(HWND owner, const FileQuestion& q) {
    std::array<wchar_t, 32768> name{};  // long paths too
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = q.filter;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrTitle = q.title;
    dialog.lpstrDefExt = q.extension;
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER | (q.save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    if (!(q.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))) return std::nullopt;
    return std::filesystem::path(name.data());
}

constexpr wchar_t kSimaFilter[] = L"SIMA 座標ファイル (*.sim)\0*.sim\0\0";

}  // namespace

std::optional<std::filesystem::path> AskWorkbookFile(HWND owner) {
    return Ask(owner, {L"Excel ブック (*.xlsx)\0*.xlsx\0\0", L"求積表を保存", L"xlsx", true});
}

std::optional<std::filesystem::path> AskSimaFileToRead(HWND owner) {
    return Ask(owner, {kSimaFilter, L"SIMA 読込", L"sim", false});
}

std::optional<std::filesystem::path> AskSimaFileToSave(HWND owner) {
    return Ask(owner, {kSimaFilter, L"SIMA 保存", L"sim", true});
}

}  // namespace orvik::win::ui
