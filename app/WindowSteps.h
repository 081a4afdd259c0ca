// A tool window's buttons as both windows run them: the command with the window's options of
// section Orvik_Ext, its tables and cross-check line brought back into the model, and the
// session's tables saved as a workbook or a SIMA file.
#pragma once

#include <filesystem>

#include "app/CommandSteps.h"
#include "app/ToolModel.h"
#include "area/SimaFile.h"
#include "kit/CommandFrame.h"

namespace orvik::app {

// Runs the step; a failure that passes the command's frame is shown as the window's general
// error handler shows it.
void RunWindowStep(const CommandStep& step, host::CommandContext& ctx, ToolModel& model);

// The status line's text for a cross-check after the step of this caption.
std::string CrossCheckLine(std::string_view caption, const AreaCrossCheck& check);

// Writes the tables of the session as an .xlsx workbook, replacing file in one step. Raises
// std::runtime_error when it cannot (also in a build without workbooks, whose button is off).
void SaveSessionWorkbook(const ToolModel& model, const std::filesystem::path& file);

// SIMA読込's file, read whole before anything is drawn. Raises std::runtime_error naming the
// file (and the line of a malformed record).
SimaFile ReadSimaFile(const std::filesystem::path& file);

// SIMA保存: the coordinate tables and open lines of the drawing as a SIMA file (SimaOfDrawing),
// replacing file in one step; a file that cannot be written is reported as a command's error.
void SaveDrawingSima(host::CommandContext& ctx, const std::filesystem::path& file);

}  // namespace orvik::app
