// orvik-gui [drawing.dxf]: the tool window and a drawing view on the embedded engine.
#include <QApplication>

#include "app/gui/ApplicationSetup.h"
#include "app/gui/MainWindow.h"
#include "app/gui/SettingsLocation.h"

int main(int argc, char* argv[]) {
    orvik::app::gui::BeforeApplication();
    QApplication app(argc, argv);
    orvik::app::gui::AfterApplication();

    orvik::app::gui::MainWindow window(orvik::app::gui::SettingsFileOfProgram());
    window.show();
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) window.Open(args.at(1));
    return QApplication::exec();
}
