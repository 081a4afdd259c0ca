// What the engine adds to a drawing, written and read back by outside readers: ezdxf audits
// each written file and reads the "LT_ORVIK" records; LibreCAD converts one to PDF.
#include <gtest/gtest.h>

#include <fstream>

#include "cad/dxf/DxfFile.h"
#include "tests/cad/dxf/Oracle.h"

namespace orvik::cad::dxf {
namespace {

using testing::Python;
using testing::ReadBytes;
using testing::ScratchDir;

// A drawing of the oldest kind: R12 with only an ENTITIES section and no handles.
constexpr const char* kMinimalR12 =
    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n10.0\n 21\n5.0\n 31\n0.0\n"
    "  0\nENDSEC\n  0\nEOF\n";

XDataApp AreaRecord(double a, double b, double c)
{
    return XDataApp{"LT_ORVIK", {XDataItem{1010, std::vector<double>{a, b, c}}}};
}

// What the triangle commands leave in a drawing: a layer, side lines, a numbered circle and a
// number text with its record, a block reference, a leader; one existing entity changed.
void AddCommandOutput(Drawing& d, const std::string& numberText, const std::string& layer, bool leader)
{
    d.AddLayer(layer);
    AddLine(d, {0, 0, 0}, {3, 0, 0}, layer);
    AddLine(d, {3, 0, 0}, {3, 4, 0}, layer);
    AddLine(d, {3, 4, 0}, {0, 0, 0}, layer);
    AddCircle(d, {2, 1.3, 0}, 0.8, layer);
    Entity& text = AddText(d, numberText, {2, 1.3, 0}, 0.5, layer);
    std::get<TextGeom>(text.geometry).halign = 1;
    std::get<TextGeom>(text.geometry).valign = 2;
    text.xdata.push_back(AreaRecord(3, 4, 5));
    AddLwPolyline(d, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0, 0.5, 0}, true, layer);
    AddArc(d, {5, 5, 0}, 2, 0, 1.5);
    BlockDef& block = d.AddBlock("ORVIK_MARK", {0, 0, 0});
    Entity circle;
    circle.type = "CIRCLE";
    circle.geometry = CircleGeom{{0, 0, 0}, 1};
    d.AddToBlock(block, circle);
    AddInsert(d, "ORVIK_MARK", {20, 20, 0});
    if (leader) {
        Entity e;
        e.type = "LEADER";
        e.layer = layer;
        e.geometry = LeaderGeom{{{0, 0, 0}, {5, 5, 0}, {8, 5, 0}}, true, 2.5, "", "Standard"};
        d.Add(e);
    }
    for (Entity& e : d.entities)
        if (e.type == "LINE" && !OriginalTags(e).empty()) {  // a loaded line moved to the new layer
            e.layer = layer;
            e.modified = true;
            break;
        }
}

struct Source {
    const char* name;
    const char* version;   // made by ezdxf; "" = no file, "min12" = kMinimalR12
    const char* codePage;  // "" = ezdxf's default
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Source& c, std::ostream* os) { *os << c.name; }

class WrittenFile : public ::testing::TestWithParam<Source> {};

TEST_P(WrittenFile, EzdxfAuditsItAndReadsTheRecords)
{
    SKIP_WITHOUT_EZDXF();
    const Source& src = GetParam();
    const auto dir = ScratchDir();
    const auto in = dir / "in.dxf";
    const auto out = dir / "out.dxf";
    Drawing d;
    const std::string version = src.version;
    if (version == "min12") {
        std::ofstream(in) << kMinimalR12;
        d = LoadDxf(in);
    } else if (!version.empty()) {
        std::vector<std::string> args{version, in.string()};
        if (*src.codePage) args.push_back(src.codePage);
        auto made = Python("make_rich.py", args);
        ASSERT_EQ(made.status, 0) << made.output;
        d = LoadDxf(in);
    }
    const bool japanese = std::string(src.codePage) == "ANSI_932";
    // 한 is outside CP932: it travels as a \U+ escape in code-page files.
    const std::string number = japanese ? "三斜１한" : "1";
    const std::string layer = japanese ? "求積" : "H_TEXT";
    AddCommandOutput(d, number, layer, version != "R12" && version != "min12");
    SaveDxf(d, out);

    const std::string bytes = ReadBytes(out);
    EXPECT_NE(bytes.find("1001\nLT_ORVIK\n1010\n3.0\n1020\n4.0\n1030\n5.0\n"), std::string::npos);
    if (japanese) {
        EXPECT_NE(bytes.find("\\U+D55C"), std::string::npos);
    }
    if (version == "min12") {
        EXPECT_EQ(bytes.find("\n  5\n"), std::string::npos) << "handles in a file that had none";
    }

    auto audit = Python("audit.py", {out.string()});
    EXPECT_EQ(audit.status, 0) << audit.output;
    EXPECT_NE(audit.output.find("errors 0\n"), std::string::npos) << audit.output;
    EXPECT_NE(audit.output.find("xdata " + number + " (3.0, 4.0, 5.0)\n"), std::string::npos) << audit.output;
    EXPECT_NE(audit.output.find(layer), std::string::npos) << audit.output;

    // And back through our own reader.
    Drawing back = LoadDxf(out);
    bool found = false;
    for (const Entity& e : back.entities)
        if (const auto* t = std::get_if<TextGeom>(&e.geometry); t && t->text == number) {
            found = true;
            ASSERT_EQ(e.xdata.size(), 1u);
            EXPECT_EQ(e.xdata[0], AreaRecord(3, 4, 5));
            EXPECT_EQ(e.layer, layer);
        }
    EXPECT_TRUE(found);
    EXPECT_NE(back.FindBlock("ORVIK_MARK"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sources, WrittenFile,
                         ::testing::Values(Source{"NewDrawing", "", ""}, Source{"R12", "R12", ""},
                                           Source{"R12WithoutHandles", "min12", ""}, Source{"R2000", "R2000", ""},
                                           Source{"R2000_CP932", "R2000", "ANSI_932"}, Source{"R2018", "R2018", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WrittenFile, LibreCadConvertsIt)
{
    if (testing::Run("command -v librecad").status != 0) GTEST_SKIP() << "LibreCAD is not installed";
    const auto dir = ScratchDir();
    Drawing d;
    AddCommandOutput(d, "1", "H_TEXT", true);
    SaveDxf(d, dir / "drawing.dxf");
    auto run = testing::Run("cd '" + dir.string() + "' && QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf -a -t '" +
                            dir.string() + "' drawing.dxf");
    EXPECT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(std::filesystem::exists(dir / "drawing.pdf")) << run.output;
    EXPECT_GT(std::filesystem::file_size(dir / "drawing.pdf"), 500u);
}

}  // namespace
}  // namespace orvik::cad::dxf
