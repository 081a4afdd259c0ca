/*
 * Finds the window's interface face and makes its fonts for one DPI. Each font is made on first
 * request and kept in a map keyed by height, boldness and character width until the set is
 * destroyed. Fitting measures text on a screen DC and, when the text is too wide, tries ever
 * narrower lfWidth values through the same cache.
 */
#include "win/ui/Fonts.h"

#include <array>

#include "app/Controls.h"
#include "base/WideText.h"

namespace orvik::win::ui {

namespace {

// Returning 0 ends the enumeration at the first match, since one match is enough to know that the
// face exists.
int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool HasFace(HDC dc, const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // The struct is value-initialised, so the name stays terminated after the copy; faces longer
    // than 31 characters are cut.
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// Runs measure on a screen DC with font selected.
template <class Measure>
int Measured(HFONT font, Measure measure) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    const int result = measure(dc);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return result;
}

// The average character width of a font as made, the unit of LOGFONT's lfWidth.
int AverageWidth(HFONT font) {
    return Measured(font, [](HDC dc) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        return static_cast<int>(metrics.tmAveCharWidth);
    });
}

int TextWidth(HFONT font, const std::wstring& text) {
    return Measured(font, [&](HDC dc) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        return static_cast<int>(extent.cx);
    });
}

}  // namespace

std::wstring InterfaceFace(HDC dc) {
    const std::array<std::wstring, 5> faces = {
        base::Wide(app::kFontName), L"MS PGothic", L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic"};
    for (const std::wstring& face : faces) {
        if (HasFace(dc, face)) return face;
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfMessageFont.lfFaceName;
}

FontSet::~FontSet() {
    // The set owns every font it made, so handles from Get or Fitting must not outlive it.
    for (auto& [key, font] : fonts_) DeleteObject(font);
}

HFONT FontSet::Get(int height96, bool bold) { return Made(height96, bold, 0); }

HFONT FontSet::Fitting(int height96, const std::wstring& text, int width) {
    HFONT regular = Get(height96, false);
    const int extent = TextWidth(regular, text);
    // Text that already fits keeps the regular font, and a zero extent (empty text) would
    // otherwise divide by zero below.
    if (extent <= width || extent == 0) return regular;
    // Glyphs narrow about in proportion to lfWidth, which is whole pixels: from the proportional
    // guess down until the text fits.
    for (int w = AverageWidth(regular) * width / extent; w > 1; --w) {
        HFONT condensed = Made(height96, false, w);
        if (TextWidth(condensed, text) <= width) return condensed;
    }
    // Width 1 is returned without measuring, as the narrowest that can be asked for; 0 would mean
    // the face's own width.
    return Made(height96, false, 1);
}

HFONT FontSet::Made(int height96, bool bold, int characterWidth) {
    // Condensed fonts are cached under their own lfWidth, so repeated Fitting calls for the same
    // text reuse them.
    const auto key = std::make_tuple(height96, bold, characterWidth);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    LOGFONTW font{};
    // The table's 96-DPI height is scaled, e.g. −12 at 144 DPI becomes −18; MulDiv rounds the
    // result.
    font.lfHeight = MulDiv(height96, dpi_, 96);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    face_.copy(font.lfFaceName, LF_FACESIZE - 1);
    font.lfWidth = characterWidth;
    HFONT made = CreateFontIndirectW(&font);
    fonts_.emplace(key, made);
    return made;
}

}  // namespace orvik::win::ui
