// The save button's question: where the session's workbook goes.
#include <windows.h>
#include <commdlg.h>

#include <array>

#include "win/ui/ToolWindow.h"

namespace orvik::win::ui {

std::optional<std::filesystem::path> AskWorkbookFile(HWND owner) {
    std::array<wchar_t, 32768> name{};  // long paths too
    // Pairs of description and pattern, ended by an empty pair.
    static constexpr wchar_t kFilter[] = L"Excel ブック (*.xlsx)\0*.xlsx\0\0";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrTitle = L"求積表を保存";
    dialog.lpstrDefExt = L"xlsx";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (!GetSaveFileNameW(&dialog)) return std::nullopt;
    return std::filesystem::path(name.data());
}

}  // namespace orvik::win::ui
