/*
 * Adds the font substitution once per process through a function-local static, and creates a
 * display-less QGuiApplication when none exists, so fonts can be measured outside the window
 * program.
 */
#include "app/picture/FontSetup.h"

#include <QFont>
#include <QGuiApplication>

namespace orvik::app::picture {

void InstallFontSubstitutions() {
    // The static's initialiser runs once, so later calls insert nothing.
    static const bool installed = [] {
        QFont::insertSubstitutions(QString::fromUtf8("ＭＳ Ｐゴシック"), {QStringLiteral("IPAPGothic")});
        return true;
    }();
    (void)installed;
}

OffscreenGui::OffscreenGui() {
    if (QGuiApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "orvik";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QGuiApplication>(argc, argv);
    InstallFontSubstitutions();
}

OffscreenGui::~OffscreenGui() = default;

}  // namespace orvik::app::picture
