// Where the settings file lies and where the window may stand: the program's path with ".ini",
// or the user's application-data folder when the program's folder cannot be written; a stored
// position that lies on no monitor today is moved onto the nearest one.
#pragma once

#include <windows.h>

#include <filesystem>

namespace orvik::win::ui {

struct SettingsFiles {
    std::filesystem::path read;   // loaded at start
    std::filesystem::path write;  // saved at close
};

// programFolderWritable: both are the program's path with ".ini". Otherwise the settings are
// saved under userFolder with the same file name and read back from there once that file
// exists; until then the program's own file (as installed) is read.
SettingsFiles ChooseSettingsFiles(const std::filesystem::path& programFile,
                                  bool programFolderWritable,
                                  const std::filesystem::path& userFolder);

// True when a file can be made in folder (made and removed again).
bool FolderWritable(const std::filesystem::path& folder);

// The running program's file.
std::filesystem::path ProgramFile();

// The folder for this user's settings: the roaming application-data folder's "Orvik".
std::filesystem::path UserSettingsFolder();

// ChooseSettingsFiles for the running program.
SettingsFiles SettingsFilesOfProgram();

// window moved as little as possible to lie whole inside area (its top-left corner wins when
// it is larger than area).
RECT MoveInto(RECT window, RECT area);

// window as it is when it overlaps a monitor; otherwise moved into the work area of the
// nearest monitor.
RECT OntoNearestMonitor(RECT window);

}  // namespace orvik::win::ui
