// The SIMA buttons' questions: which file SIMA読込 reads, where SIMA保存 writes.
#include <windows.h>
#include <commdlg.h>

#include <array>

#include "win/ui/ToolWindow.h"

namespace orvik::win::ui {

namespace {

// Pairs of description and pattern, ended by an empty pair.
constexpr wchar_t kFilter[] = L"SIMA 座標ファイル (*.sim)\0*.sim\0\0";

std::optional<std::filesystem::path> AskSimaFile(HWND owner, bool save) {
    std::array<wchar_t, 32768> name{};  // long paths too
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrTitle = save ? L"SIMA 保存" : L"SIMA 読込";
    dialog.lpstrDefExt = L"sim";
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    if (!(save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))) return std::nullopt;
    return std::filesystem::path(name.data());
}

}  // namespace

std::optional<std::filesystem::path> AskSimaFileToRead(HWND owner) { return AskSimaFile(owner, false); }

std::optional<std::filesystem::path> AskSimaFileToSave(HWND owner) { return AskSimaFile(owner, true); }

}  // namespace orvik::win::ui
