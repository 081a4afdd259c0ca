/*
 * Installs the font substitutions before the QApplication exists, then sets the C numeric locale,
 * the name and the Fusion style once it does.
 */
#include "app/gui/ApplicationSetup.h"

#include <QApplication>
#include <QStyleFactory>
#include <clocale>

#include "app/picture/FontSetup.h"

namespace orvik::app::gui {

void BeforeApplication() { picture::InstallFontSubstitutions(); }

void AfterApplication() {
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("orvik-gui");
    QApplication::setStyle(QStyleFactory::create("Fusion"));
}

}  // namespace orvik::app::gui
