// Fonts and the Qt application a picture needs.
#pragma once

#include <memory>

class QGuiApplication;

namespace orvik::app::picture {

// Lets the window's interface font "ＭＳ Ｐゴシック" resolve to IPAPGothic where it is not
// installed (fontconfig has no alias for it). Idempotent; call before any text is measured.
void InstallFontSubstitutions();

// A QGuiApplication for programs without one (the command line, tests): created on the
// offscreen platform unless QT_QPA_PLATFORM names another, so no display is needed. Does
// nothing when an application exists already.
class OffscreenGui {
public:
    OffscreenGui();
    ~OffscreenGui();
    OffscreenGui(const OffscreenGui&) = delete;
    OffscreenGui& operator=(const OffscreenGui&) = delete;

private:
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace orvik::app::picture
