// The window's fonts at one DPI: the interface font ("ＭＳ Ｐゴシック" −12, or the system's
// Japanese interface font where it is missing) and the larger bold faces some controls use.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace orvik::win::ui {

// The face the window uses: the table's font when the system has it, else the first Japanese
// interface font it has, else the system's message font.
std::wstring InterfaceFace(HDC dc);

class FontSet {
public:
    FontSet(std::wstring face, int dpi) : face_(std::move(face)), dpi_(dpi) {}
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Height in pixels at 96 DPI as the control table gives it (negative: character height);
    // the font is made once and owned by the set.
    HFONT Get(int height96, bool bold);
    // The regular font of that height, condensed as far as text needs to fit in width pixels
    // (not at all when it fits).
    HFONT Fitting(int height96, const std::wstring& text, int width);
    const std::wstring& Face() const { return face_; }

private:
    // characterWidth: LOGFONT's lfWidth (0: the face's own).
    HFONT Made(int height96, bool bold, int characterWidth);

    std::wstring face_;
    int dpi_;
    std::map<std::tuple<int, bool, int>, HFONT> fonts_;
};

}  // namespace orvik::win::ui
