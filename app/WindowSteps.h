// A tool window's buttons as both windows run them: the command with the window's options of
// section Orvik_Ext, its cross-check line brought back into the model, and the drawing's
// tables saved as a workbook or a SIMA file.
#pragma once

#include <filesystem>
#include <vector>

#include "app/CommandSteps.h"
#include "app/ToolModel.h"
#include "area/SimaFile.h"
#include "kit/CommandFrame.h"
#include "records/TableRecord.h"

namespace orvik::app {

// Runs the step; a failure that passes the command's frame is shown as the window's general
// error handler shows it.
void RunWindowStep(const CommandStep& step, host::CommandContext& ctx, ToolModel& model);

// The status line's text for a cross-check after the step of this caption.
std::string CrossCheckLine(std::string_view caption, const AreaCrossCheck& check);

// The tables of the host's drawing as it is now (DrawingTables), the last placed last.
std::vector<TableRecord> TablesOfDrawing(host::IHostConnector& connector);

// xlsx保存: the tables of the drawing as it is now as an .xlsx workbook, replacing file in one
// step; a drawing without a table is told so and nothing is written. Errors are reported as a
// command's (also in a build without workbooks, whose button is off). True when written.
bool SaveDrawingWorkbook(host::CommandContext& ctx, const std::filesystem::path& file);

// SIMA読込's file, read whole before anything is drawn. Raises std::runtime_error naming the
// file (and the line of a malformed record).
SimaFile ReadSimaFile(const std::filesystem::path& file);

// SIMA保存: the coordinate tables and open lines of the drawing as a SIMA file (SimaOfDrawing),
// replacing file in one step; a drawing with neither is told so and nothing is written; a file
// that cannot be written is reported as a command's error.
void SaveDrawingSima(host::CommandContext& ctx, const std::filesystem::path& file);

}  // namespace orvik::app
