/*
 * Keeps the recent-drawing list: an opened path moves to the front, and the list is read from and
 * written to a file of one path per line.
 */
#include "app/gui/RecentFiles.h"

#include <exception>
#include <fstream>
#include <sstream>

#include "base/AtomicFile.h"

namespace orvik::app::gui {

// Removing first keeps each path once: reopening the third of eight moves it to the front, and the
// list stays eight long.
QStringList WithRecentFile(QStringList files, const QString& file) {
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > kRecentFiles) files.removeLast();
    return files;
}

QStringList ReadRecentFiles(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    QStringList files;
    // Blank lines are skipped, and so are repeats of an earlier line and any line after the eighth
    // kept one.
    for (const QString& line : QString::fromStdString(bytes.str()).split('\n', Qt::SkipEmptyParts)) {
        if (files.size() < kRecentFiles && !files.contains(line)) files.append(line);
    }
    return files;
}

bool WriteRecentFiles(const std::filesystem::path& file, const QStringList& files) {
    try {
        base::WriteFileAtomically(file, (files.join('\n') + '\n').toStdString());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace orvik::app::gui
