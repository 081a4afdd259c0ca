#include "app/cli/Orvik.h"

#include <QtGlobal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/IniFile.h"
#include "app/SettingsFile.h"
#include "app/cli/Arguments.h"
#include "app/cli/RunReport.h"
#include "app/cli/SettingsCheck.h"
#include "app/cli/SheetOutput.h"
#include "app/cli/StepRunner.h"
#include "app/cli/TableCsv.h"
#include "app/picture/FontSetup.h"
#include "app/picture/PictureFile.h"
#include "area/DrawingTables.h"
#include "area/SimaFile.h"
#include "area/SimaTables.h"
#include "base/AtomicFile.h"
#include "base/Paths.h"
#ifdef ORVIK_XLSX
#include "app/xlsx/TableXlsx.h"
#endif
#include "cad/Engine.h"
#include "cad/Geometry.h"
#include "cad/dxf/DxfFile.h"

namespace orvik::app::cli {

namespace {

std::string ReadFileBytes(const std::string& path, const char* what) {
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    const std::string reason = std::string("cannot read the ") + what + " " + path;
    if (!std::filesystem::is_regular_file(path, ec) || !in) throw std::runtime_error(reason);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw std::runtime_error(reason);
    return bytes.str();
}

// Standard error carries the message boxes: Qt's own notes (a missing XDG_RUNTIME_DIR and the
// like) stay off it; only its critical errors get through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "orvik: %s\n", text.toLocal8Bit().constData());
    }
}

// The settings file with every --set of its sections written into it.
IniFile SettingsDocument(const IniFile& file, const Options& o) {
    IniFile ini = file;
    for (const auto& [key, value] : o.sets) ini.Set(settings::kSettingsSection, key, value);
    for (const auto& [key, value] : o.extensionSets) ini.Set(settings::kExtensionSection, key, value);
    return ini;
}

// The design defaults, then the settings file, then every --set, then --number.
settings::ToolSettings MakeSettings(const Options& o, const IniFile& ini) {
    settings::ToolSettings settings;
    // Without a file or a key of its section the window keeps its design values, which are not
    // all what a missing key gives.
    if (o.settingsFile || !o.sets.empty())
        ReadToolSettings(ini, settings);
    else
        ReadToolSection(ini, settings::kExtensionSection, settings);
    settings::ComputeScaleTexts(settings);
    if (o.number) settings::SetNextNumber(settings, *o.number);
    return settings;
}

// The settings file of --settings, read once; an empty one without it. What it holds that the
// tool cannot read goes to err as a warning.
IniFile SettingsFile(const Options& o, std::ostream& err) {
    if (!o.settingsFile) return {};
    IniFile file = IniFile::FromBytes(ReadFileBytes(*o.settingsFile, "settings file"));
    if (file.EndsInStrayByte())
        err << "orvik: " << *o.settingsFile << ": the last byte is half a UTF-16 character and was ignored" << std::endl;
    if (const auto warning = SettingsFileWarning(file)) err << "orvik: " << *o.settingsFile << ": " << *warning << std::endl;
    return file;
}

// The settings the run uses, refused where a choice is none of its values; the spinner values
// it takes otherwise than written go to err as warnings.
settings::ToolSettings CheckedSettings(const Options& o, const IniFile& file, std::ostream& err) {
    const IniFile ini = SettingsDocument(file, o);
    if (const auto refused = RefusedChoice(ini)) throw std::runtime_error("setting " + *refused);
    for (const std::string& note : AdjustedSpinners(ini)) err << "orvik: setting " << note << std::endl;
    settings::ToolSettings settings = MakeSettings(o, ini);
    if (const auto fault = UnusableSetting(settings, o)) throw std::runtime_error("setting " + *fault);
    return settings;
}

// Side outputs are replaced in one step too: a failed write leaves the old file whole.
void WriteTextFile(const std::string& path, const std::string& text) {
    try {
        base::WriteFileAtomically(base::PathFromUtf8(path), text);
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot write " + path + ": " + e.what());
    }
}

int Run(const Options& o, std::ostream& out, std::ostream& err) {
    const IniFile settingsFile = SettingsFile(o, err);
    settings::ToolSettings settings = CheckedSettings(o, settingsFile, err);
    // The default output never names the input: it always gains ".out" before ".dxf".
    std::string output = o.output.value_or(DefaultOutput(o.drawing));
    // The whole SIMA file is read before the drawing is touched: a malformed record draws nothing.
    std::optional<SimaFile> sima;
    if (o.sima) {
        try {
            sima = ReadSima(ReadFileBytes(*o.sima, "SIMA file"));
        } catch (const SimaError& e) {
            throw std::runtime_error(*o.sima + ": " + e.what());
        }
        for (const std::string& note : sima->notes) err << "orvik: " << *o.sima << ": " << note << std::endl;
    }
    // The sheet's settings are checked before any step, like the window's.
    std::optional<SheetSettings> sheetSettings;
    if (o.sheet) sheetSettings = MakeSheetSettings(o, settingsFile);

    cad::dxf::DxfAudit audit;
    cad::Drawing drawing = cad::dxf::LoadDxf(o.drawing, &audit);
    if (o.audit) {
        out << cad::dxf::FormatAudit(audit);
        return audit.Clean() ? kExitOk : kExitRepaired;
    }
    err << cad::dxf::FormatAudit(audit);
    cad::Engine engine(std::move(drawing));
    StepsReport report = RunSteps(engine, settings, o.steps, err, sima ? &*sima : nullptr);
    if (report.unanswered) return kExitUnusable;  // the steps as typed cannot run: nothing is written
    for (const StepRecord& step : report.steps) {
        for (const AreaCrossCheck& check : step.checks) out << step.label << ": " << FormatCrossCheck(check) << "\n";
    }
    // A walk into block references stopped at the expansion cap: the run goes on with what came
    // before the cap, says so, and fails, as a picture cut short does.
    bool capped = engine.ExpansionCapped();
    if (capped)
        err << "orvik: a block reference expands to more than " << cad::kMaxExpandedEntities
            << " entities; the rest of it was left out of BOUNDARY, picks and selections" << std::endl;

    cad::dxf::SaveDxf(engine.GetDrawing(), output);
    out << "drawing: " << output << "\n";
    const std::vector<TableRecord> tables = DrawingTables(*engine.Application()->ActiveDocument());
    // The drawing is saved: an output beside it that fails is a failed run, not an unusable one.
    bool sideFailed = false;
    auto side = [&](const auto& write) {
        try {
            write();
        } catch (const std::exception& e) {
            err << "orvik: " << e.what() << std::endl;
            sideFailed = true;
        }
    };
    std::optional<SheetRecord> sheet;
    if (o.png || o.svg || o.sheet) {
        qInstallMessageHandler(QuietQtMessages);
        picture::OffscreenGui gui;
        // A picture cut short at the expansion cap is still written, with a word on what it
        // lacks, and the run fails.
        auto written = [&](const char* kind, const std::string& path, bool cut) {
            out << kind << ": " << path << "\n";
            if (cut)
                err << "orvik: " << path << ": a block reference expands to more than "
                    << cad::kMaxExpandedEntities << " entities; the rest of it is not drawn" << std::endl;
            capped = capped || cut;
        };
        side([&] {
            if (o.png) written("picture", *o.png, picture::SavePng(engine.GetDrawing(), *o.png).capped);
        });
        side([&] {
            if (o.svg) written("picture", *o.svg, picture::SaveSvg(engine.GetDrawing(), *o.svg).capped);
        });
        if (o.sheet) {
            sheet = SheetRecord{*o.sheet, {}, false, false};
            side([&] {
                WriteSheet(engine.GetDrawing(), WithDrawingEntries(o, *sheetSettings, engine.GetDrawing()), tables, *sheet,
                           err);
                written("sheet", *o.sheet, sheet->capped);
            });
        }
    }
    if (o.tableXlsx) {
        side([&] {
#ifdef ORVIK_XLSX
            WriteTextFile(*o.tableXlsx, TablesXlsxBytes(tables));
            out << "table: " << *o.tableXlsx << "\n";
#else
            throw std::runtime_error("--table-xlsx: this orvik was built without libxlsxwriter");
#endif
        });
    }
    if (o.report) {
        side([&] {
            WriteTextFile(*o.report, RunReportJson(report, sheet));
            out << "report: " << *o.report << "\n";
        });
    }
    if (o.tableCsv) {
        side([&] {
            WriteTextFile(*o.tableCsv, TablesToCsv(tables));
            out << "table: " << *o.tableCsv << " (" << tables.size() << " table" << (tables.size() == 1 ? "" : "s")
                << ")\n";
        });
    }
    if (o.simaOut) {
        side([&] {
            const SimaFile file = SimaOfDrawing(*engine.Application()->ActiveDocument(), "Orvik");
            WriteTextFile(*o.simaOut, WriteSima(file));
            out << "sima: " << *o.simaOut << " (" << file.parcels.size() << " parcel"
                << (file.parcels.size() == 1 ? "" : "s") << ")\n";
        });
    }
    return report.failed || sideFailed || capped ? kExitStepFailed : kExitOk;
}

}  // namespace

int RunOrvik(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        Options o = ParseArguments(args);
        if (o.help) {
            out << HelpText();
            return kExitOk;
        }
        if (o.version) {
            out << "orvik " << ORVIK_VERSION << "\n";
            return kExitOk;
        }
        return Run(o, out, err);
    } catch (const std::exception& e) {
        // Bad arguments, an unreadable drawing or settings file, an output that cannot be
        // written: the reason on one line.
        std::string reason = e.what();
        for (char& c : reason) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        while (!reason.empty() && reason.back() == ' ') reason.pop_back();
        err << "orvik: " << reason << std::endl;
    }
    return kExitUnusable;
}

}  // namespace orvik::app::cli
