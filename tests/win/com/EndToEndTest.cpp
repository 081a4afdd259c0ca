// 自動 and then 作成 on the example lot give the same drawing through COM (orvik-host.exe) as on
// the engine in this process: both drawings are saved and read back with the engine's reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "annot/Commands.h"
#include "area/AreaTable.h"
#include "base/Text.h"
#include "cad/dxf/DxfFile.h"
#include "kit/CommandFrame.h"
#include "kit/ModuleState.h"
#include "settings/ToolSettings.h"
#include "tests/conformance/HostUnderTest.h"
#include "tests/support/MemoryDesktop.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/win/com/support/HostServer.h"

namespace orvik::testing {
namespace {

// Builds a path under the source tree named by ORVIK_SOURCE_DIR, or under the working directory
// when it is unset, and passes it through WindowsPath so the out-of-process server can open it
// too; root /src with "examples/lot.dxf" gives Z:\src\examples\lot.dxf.
std::string SourcePath(const std::string& relative) {
    const char* root = std::getenv("ORVIK_SOURCE_DIR");
    return WindowsPath(std::string(root ? root : ".") + "/" + relative);
}

// Copies the UTF-8 code units byte for byte, since path::u8string returns std::u8string, which
// cannot be joined with the tests' std::string paths.
std::string Utf8(const std::u8string& text) { return std::string(text.begin(), text.end()); }

// Six fixed decimals make both drawings print the same text for the same value, and so absorb most
// float noise: 1.0 and 1.0000001 both print as "1.000000".
std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    return buffer;
}

std::string PointText(const host::Point3& p) {
    return "(" + Number(p.x) + "," + Number(p.y) + "," + Number(p.z) + ")";
}

// One line per live model-space entity: type, layer, geometry, text and extended data.
std::vector<std::string> Summaries(const cad::Drawing& drawing) {
    std::vector<std::string> out;
    for (const cad::Entity& e : drawing.entities) {
        // Erased and paper-space entities are skipped, so records a host leaves behind as erased
        // do not count.
        if (e.erased || e.paperSpace) continue;
        std::string s = e.type + " [" + e.layer + "]";
        // Only these five geometry kinds add coordinates; an entity of any other kind is
        // summarised by its type and layer alone.
        if (const auto* g = std::get_if<cad::LineGeom>(&e.geometry)) {
            s += " " + PointText(g->start) + "-" + PointText(g->end);
        } else if (const auto* g = std::get_if<cad::CircleGeom>(&e.geometry)) {
            s += " " + PointText(g->center) + " r" + Number(g->radius);
        } else if (const auto* g = std::get_if<cad::TextGeom>(&e.geometry)) {
            s += " \"" + g->text + "\" " + PointText(g->insertion) + " " + PointText(g->alignment) +
                 " h" + Number(g->height) + " a" + Number(g->rotation) + " " +
                 std::to_string(g->halign) + "/" + std::to_string(g->valign);
        } else if (const auto* g = std::get_if<cad::LwPolylineGeom>(&e.geometry)) {
            for (const cad::LwVertex& v : g->vertices) s += " " + Number(v.x) + "," + Number(v.y);
            s += g->closed ? " closed" : "";
        } else if (const auto* g = std::get_if<cad::InsertGeom>(&e.geometry)) {
            s += " " + g->block + " " + PointText(g->insertion);
        }
        // Each extended-data application becomes a braced group of "code=value" items, so a record
        // written under another group code or value type changes the line.
        for (const cad::XDataApp& app : e.xdata) {
            s += " {" + app.app;
            for (const cad::XDataItem& item : app.items) {
                s += " " + std::to_string(item.code) + "=";
                // Strings are appended as they are, real arrays as one "d;" per element, and any
                // other alternative goes through Number after a cast to double, so an integer 5
                // shows as "5.000000".
                std::visit(
                    [&](const auto& v) {
                        using T = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<T, std::string>) s += v;
                        else if constexpr (std::is_same_v<T, std::vector<double>>) {
                            for (double d : v) s += Number(d) + ";";
                        } else s += Number(static_cast<double>(v));
                    },
                    item.value);
            }
            s += "}";
        }
        // Lines keep the order of drawing.entities, so the comparison also checks that both hosts
        // create entities in the same order.
        out.push_back(s);
    }
    return out;
}

// The main job's steps on one host; returns the drawing as saved and read back.
cad::Drawing AutoThenTable(HostUnderTest& host, const std::string& saveAs) {
    host.Open(SourcePath("examples/lot.dxf"));
    host::MemoryDesktop desktop;
    host::RecordingMessageSink messages;
    settings::ToolSettings settings;
    host::ModuleState state;
    // The commands reach the host, desktop, messages, settings and module state only through this
    // context; each run gets fresh ones.
    host::CommandContext ctx{host.Connector(), desktop, messages, settings, state};
    // Each Push queues one answer that a following command takes when it asks for a point, so the
    // pushes must come in the order the commands ask.
    host.Push("point 9000,8000");
    orvik::Button10Click(ctx);
    host.Push("point 24000,30000");
    orvik::Button3Click(ctx);
    // A shown message fails the test with its caption and text, but the run goes on so the drawing
    // is still saved and compared.
    for (const host::ShownMessage& m : messages.shown) ADD_FAILURE() << m.caption << ": " << m.text;
    state = host::ModuleState{};  // lets go of the host before saving
    host.Save(saveAs);
    // Both hosts' files are read back with the engine's own DXF reader, so only what was written
    // to disk is compared.
    return cad::dxf::LoadDxf(std::filesystem::path(std::u8string(saveAs.begin(), saveAs.end())));
}

TEST(EndToEnd, AutoThenTableThroughComMatchesTheEngine) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvik-com-e2e";
    std::filesystem::create_directories(folder);
    const std::string engineFile = Utf8((folder / "engine.dxf").u8string());
    const std::string comFile = Utf8((folder / "com.dxf").u8string());

    // The engine run comes first; each host object is a temporary that lives only for its call, so
    // the in-process engine is gone before the COM server starts.
    const cad::Drawing onEngine = AutoThenTable(*EngineHost::Make(), engineFile);
    const cad::Drawing throughCom = AutoThenTable(*ComHost::Make(), comFile);

    const std::vector<std::string> expected = Summaries(onEngine);
    const std::vector<std::string> actual = Summaries(throughCom);
    // The run did its work: triangles with records and a table.
    const auto count = [&](const std::string& prefix) {
        return std::count_if(expected.begin(), expected.end(),
                             [&](const std::string& s) { return s.starts_with(prefix); });
    };
    EXPECT_GT(count("TEXT"), 20);
    EXPECT_GT(count("CIRCLE"), 2);
    // The size is checked on its own and the loop stops at the shorter list, so a missing entity
    // reports the size and each shifted line without indexing past either vector.
    EXPECT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "entity " << i;
    }
    std::filesystem::remove_all(folder);
}

// The example lot with its number layer locked: 自動 ends with a message naming the layer before
// anything is written on it, on the engine as through COM.
TEST(EndToEnd, ALockedNumberLayerStopsAutoBeforeAnythingIsWrittenOnIt) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvik-com-locked";
    std::filesystem::create_directories(folder);
    // The example is loaded, changed and saved under the temp folder, so the file in the source
    // tree stays as it is.
    const std::string source = SourcePath("examples/lot.dxf");
    cad::Drawing drawing = cad::dxf::LoadDxf(std::filesystem::path(std::u8string(source.begin(), source.end())));
    // The layer to lock is the default ToolSettings' text layer, the same value the commands below
    // get from their own default settings.
    const std::string layerName = settings::ToolSettings{}.textLayer;
    cad::Layer* layer = drawing.FindLayer(layerName);
    // Added when the example has no such layer, so the lock always has a layer to sit on.
    if (!layer) layer = &drawing.AddLayer(layerName);
    layer->flags |= 4;  // locked
    layer->modified = true;
    const std::string locked = Utf8((folder / "locked.dxf").u8string());
    cad::dxf::SaveDxf(drawing, std::filesystem::path(std::u8string(locked.begin(), locked.end())));

    // Both hosts run the same steps from the same locked file, the engine first; SCOPED_TRACE
    // labels each failure with the host.
    for (const bool throughCom : {false, true}) {
        SCOPED_TRACE(throughCom ? "through COM" : "on the engine");
        const std::unique_ptr<HostUnderTest> host = throughCom ? ComHost::Make() : EngineHost::Make();
        host->Open(WindowsPath(locked));
        host::MemoryDesktop desktop;
        host::RecordingMessageSink messages;
        settings::ToolSettings settings;
        host::ModuleState state;
        host::CommandContext ctx{host->Connector(), desktop, messages, settings, state};
        host->Push("point 9000,8000");
        orvik::Button10Click(ctx);
        // Exactly one message must be shown; otherwise the test returns here, before the other
        // host's round.
        ASSERT_EQ(messages.shown.size(), 1u);
        // The message must contain the layer's name inside the quoted phrase, so a message naming
        // another layer fails.
        EXPECT_NE(messages.shown[0].text.find("「" + layerName + "」はロックされている"), std::string::npos)
            << messages.shown[0].text;
        state = host::ModuleState{};
        const std::string saved = Utf8((folder / (throughCom ? "com.dxf" : "engine.dxf")).u8string());
        host->Save(saved);
        const cad::Drawing after = cad::dxf::LoadDxf(std::filesystem::path(std::u8string(saved.begin(), saved.end())));
        // No live entity may be on the locked layer afterwards, with names compared in any letter
        // case; this includes any the example held there already.
        for (const cad::Entity& e : after.entities) {
            EXPECT_FALSE(!e.erased && base::EqualsIgnoreCase(e.layer.str(), layerName)) << e.type << " on " << e.layer;
        }
        // Header lookups throw when CLAYER is missing or not a string; a command stopped by the
        // lock must still leave layer "0" current.
        EXPECT_EQ(std::get<std::string>(after.header.at("CLAYER")), "0");  // put back
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orvik::testing
