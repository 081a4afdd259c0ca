/*
 * Runs a tool window's command steps and its save buttons on the host's current drawing.
 * RunWindowStep gives the step a hook that turns each area cross-check into the model's status
 * line, and reports anything the step throws through the host. The save functions run inside
 * host::RunCommand with error reporting on: they collect the drawing's tables or SIMA parcels,
 * tell the user when there are none, and otherwise replace the target file in one atomic write.
 * ReadSimaFile reads a whole SIMA file from disk and parses it before anything is drawn.
 */
#include "app/WindowSteps.h"

#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "area/DrawingTables.h"
#include "area/SimaTables.h"
#include "base/AtomicFile.h"
#include "base/Paths.h"
#ifdef ORVIK_XLSX
#include "app/xlsx/TableXlsx.h"
#endif

namespace orvik::app {

std::string CrossCheckLine(std::string_view caption, const AreaCrossCheck& check) {
    return std::string(caption) + "：" + FormatCrossCheck(check);
}

void RunWindowStep(const CommandStep& step, host::CommandContext& ctx, ToolModel& model) {
    StepHooks hooks;
    // The lambda captures step and model by reference; it is only valid while step.run below is
    // executing.
    hooks.onCrossCheck = [&](const AreaCrossCheck& check) { model.SetCrossCheck(CrossCheckLine(step.Caption(), check)); };
    try {
        step.run(ctx, hooks);
    } catch (const std::exception& e) {
        host::ReportError(ctx, e.what());
    }
}

std::vector<TableRecord> TablesOfDrawing(host::IHostConnector& connector) {
    return DrawingTables(*connector.GetRunningApplication()->ActiveDocument());
}

bool SaveDrawingWorkbook(host::CommandContext& ctx, const std::filesystem::path& file) {
    bool written = false;
    host::FrameRow row;
    row.errors = host::ErrorPolicy::Reporting;
    // written is set only after the atomic write returns, so it stays false when the drawing has
    // no tables and when the write throws inside the frame.
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
#ifdef ORVIK_XLSX
        const std::vector<TableRecord> tables = DrawingTables(*run.doc);
        if (tables.empty()) {
            run.ShowMessage("図面に求積表も座標求積表もありません．", host::kAcadCaption);
            return;
        }
        base::WriteFileAtomically(file, TablesXlsxBytes(tables));
        written = true;
#else
        (void)run;
        (void)file;
        // Without workbook support the button still ends up here; throwing lets the command frame
        // report it like any other failure.
        throw std::runtime_error("この版は .xlsx ブックを書けません");
#endif
    });
    return written;
}

SimaFile ReadSimaFile(const std::filesystem::path& file) {
    const std::string name = base::Utf8OfPath(file);
    // The file is read in binary so the parser sees the bytes exactly as stored; name is computed
    // first so that both error messages can show the path.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("SIMA ファイルを読めません：" + name);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    try {
        return ReadSima(bytes.str());
    } catch (const SimaError& e) {
        // SimaError is rethrown as std::runtime_error carrying the parser's Japanese text on its
        // own line, so callers only need to catch standard exceptions.
        throw std::runtime_error("SIMA ファイルを読めません：" + name + "\n" + e.Japanese());
    }
}

void SaveDrawingSima(host::CommandContext& ctx, const std::filesystem::path& file) {
    host::FrameRow row;
    row.errors = host::ErrorPolicy::Reporting;
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        const SimaFile sima = SimaOfDrawing(*run.doc, "Orvik");
        if (sima.parcels.empty()) {
            run.ShowMessage("図面に座標求積表も SIMA の線もありません．", host::kAcadCaption);
            return;
        }
        try {
            base::WriteFileAtomically(file, WriteSima(sima));
        } catch (const SimaError& e) {
            // Rewrapped so the command frame reports it like its other std::exception failures.
            throw std::runtime_error("SIMA ファイルを書けません：" + e.Japanese());
        }
    });
}

}  // namespace orvik::app
