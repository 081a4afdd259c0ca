// orvik-gui [drawing.dxf]: the tool window and a drawing view on the embedded engine.
#include <QApplication>
#include <QStyleFactory>
#include <clocale>

#include "app/gui/MainWindow.h"
#include "app/gui/SettingsLocation.h"
#include "app/picture/FontSetup.h"

int main(int argc, char* argv[]) {
    // Before any widget: the interface font's substitute, one style everywhere.
    orvik::app::picture::InstallFontSubstitutions();
    QApplication app(argc, argv);
    // Qt takes the user's locale; numbers in texts keep the C form all the same.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("orvik-gui");
    QApplication::setStyle(QStyleFactory::create("Fusion"));

    orvik::app::gui::MainWindow window(orvik::app::gui::SettingsFileOfProgram());
    window.show();
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) window.Open(args.at(1));
    return QApplication::exec();
}
