#include "app/WindowSteps.h"

#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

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
    hooks.onTablePlaced = [&](const AreaTable& table) { model.AddTable(table.rows); };
    hooks.onCrossCheck = [&](const AreaCrossCheck& check) { model.SetCrossCheck(CrossCheckLine(step.Caption(), check)); };
    try {
        step.run(ctx, hooks);
    } catch (const std::exception& e) {
        host::ReportError(ctx, e.what());
    }
}

void SaveSessionWorkbook(const ToolModel& model, const std::filesystem::path& file) {
#ifdef ORVIK_XLSX
    base::WriteFileAtomically(file, TablesXlsxBytes(model.Tables()));
#else
    (void)model;
    (void)file;
    throw std::runtime_error("この版は .xlsx ブックを書けません");
#endif
}

SimaFile ReadSimaFile(const std::filesystem::path& file) {
    const std::string name = base::Utf8OfPath(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("SIMA ファイルを読めません：" + name);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    try {
        return ReadSima(bytes.str());
    } catch (const SimaError& e) {
        throw std::runtime_error("SIMA ファイルを読めません：" + name + ": " + e.what());
    }
}

void SaveDrawingSima(host::CommandContext& ctx, const std::filesystem::path& file) {
    host::FrameRow row;
    row.errors = host::ErrorPolicy::Reporting;
    host::RunCommand(ctx, row, [&](host::CommandRun& run) {
        base::WriteFileAtomically(file, WriteSima(SimaOfDrawing(*run.doc, "Orvik")));
    });
}

}  // namespace orvik::app
