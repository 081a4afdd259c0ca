// The File menu's recent drawings: newest first, each once, at most kRecentFiles, kept one path
// a line in a file beside the settings.
#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>

namespace orvik::app::gui {

inline constexpr int kRecentFiles = 8;

// The list with `file` moved to the front (added when missing), cut to kRecentFiles.
QStringList WithRecentFile(QStringList files, const QString& file);

// Read: an unreadable or missing file is an empty list. Written atomically; false on failure.
QStringList ReadRecentFiles(const std::filesystem::path& file);
bool WriteRecentFiles(const std::filesystem::path& file, const QStringList& files);

}  // namespace orvik::app::gui
