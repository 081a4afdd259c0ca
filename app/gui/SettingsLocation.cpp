/*
 * Picks the settings file path: beside the program when the program's folder is a writable
 * directory, otherwise the same file name in the configuration folder.
 */
#include "app/gui/SettingsLocation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/SettingsFile.h"

namespace orvik::app::gui {

std::filesystem::path ChooseSettingsFile(const std::filesystem::path& programFile,
                                         const std::filesystem::path& configFolder) {
    const std::filesystem::path beside = SettingsPathFor(programFile);
    const QFileInfo folder(QString::fromStdString(beside.parent_path().string()));
    if (folder.isDir() && folder.isWritable()) return beside;
    return configFolder / beside.filename();
}

std::filesystem::path SettingsFileOfProgram() {
    const std::filesystem::path program = QCoreApplication::applicationFilePath().toStdString();
    // Qt's writable configuration folder for this application; the path is only chosen here and is
    // not created.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return ChooseSettingsFile(program, config.toStdString());
}

}  // namespace orvik::app::gui
