#include "win/ui/Fonts.h"

#include <array>

#include "app/Controls.h"
#include "win/desktop/WideText.h"

namespace orvik::win::ui {

namespace {

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool HasFace(HDC dc, const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

}  // namespace

std::wstring InterfaceFace(HDC dc) {
    const std::array<std::wstring, 5> faces = {
        Wide(app::kFontName), L"MS PGothic", L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic"};
    for (const std::wstring& face : faces) {
        if (HasFace(dc, face)) return face;
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfMessageFont.lfFaceName;
}

FontSet::~FontSet() {
    for (auto& [key, font] : fonts_) DeleteObject(font);
}

HFONT FontSet::Get(int height96, bool bold) {
    const auto key = std::make_pair(height96, bold);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    LOGFONTW font{};
    font.lfHeight = MulDiv(height96, dpi_, 96);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    face_.copy(font.lfFaceName, LF_FACESIZE - 1);
    HFONT made = CreateFontIndirectW(&font);
    fonts_.emplace(key, made);
    return made;
}

}  // namespace orvik::win::ui
