// Files as other producers write them, Japanese names included: each loads with its names
// decoded, saves, and loads again the same, with the audit finding only what the producer's
// habit calls for.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "cad/dxf/DxfFile.h"
#include "tests/cad/dxf/Oracle.h"

namespace orvik::cad::dxf {
namespace {

using testing::Python;
using testing::Run;
using testing::ScratchDir;

// Checked on each call rather than cached; exit status 0 means the shell found ogr2ogr on PATH.
bool HaveOgr2ogr() { return Run("command -v ogr2ogr").status == 0; }

// GDAL's DXF driver: ANSI_1252 declared, names UTF-8, labels as MTEXT with \U+ escapes.
std::string WriteWithGdal(const std::filesystem::path& dir)
{
    // Two features on layer 地番: a line, and a point whose OGR_STYLE LABEL holds the text, so the
    // test can expect two entities and a text containing the name.
    const auto in = dir / "in.geojson";
    std::ofstream(in, std::ios::binary)
        << R"j({"type":"FeatureCollection","features":[)j"
        << R"j({"type":"Feature","properties":{"Layer":"地番"},"geometry":{"type":"LineString","coordinates":[[0,0],[10,5]]}},)j"
        << R"j({"type":"Feature","properties":{"Layer":"地番","OGR_STYLE":"LABEL(f:\"Arial\",t:\"地番 12-3\",s:2g)"},)j"
        << R"j("geometry":{"type":"Point","coordinates":[3,4]}}]})j";
    const auto out = dir / "gdal.dxf";
    const auto r = Run("ogr2ogr -f DXF '" + out.string() + "' '" + in.string() + "'");
    // The exception ends the test, and GoogleTest reports it as a failure together with ogr2ogr's
    // output.
    if (r.status != 0) throw std::runtime_error("ogr2ogr failed: " + r.output);
    return out.string();
}

// version and encoding are copied into the lambda, so they outlive this call; an empty encoding
// leaves the third script argument off.
std::function<std::string(const std::filesystem::path&)> WithEzdxf(std::string version, std::string encoding = "")
{
    return [=](const std::filesystem::path& dir) {
        const auto out = dir / ("ezdxf-" + version + ".dxf");
        std::vector<std::string> args{version, out.string()};
        if (!encoding.empty()) args.push_back(encoding);
        const auto r = Python("make_producer.py", args);
        if (r.status != 0) throw std::runtime_error("ezdxf failed: " + r.output);
        return out.string();
    };
}

// Bytes are written verbatim in binary mode, so the raw UTF-8 and the \n line ends reach the
// loader unchanged.
std::function<std::string(const std::filesystem::path&)> Literal(std::string bytes)
{
    return [=](const std::filesystem::path& dir) {
        const auto out = dir / "literal.dxf";
        std::ofstream(out, std::ios::binary) << bytes;
        return out.string();
    };
}

// Selects which outside tool a case needs; without it the case is skipped, not failed.
enum class Needs { Nothing, Ezdxf, Ogr2ogr };

struct ProducerCase {
    const char* name;
    Needs needs;
    std::function<std::string(const std::filesystem::path&)> write;
    // When false, the test requires that the audit does not report Utf8UnderCodePage.
    bool utf8UnderCodePage;  // the audit's finding expected
};

// Makes GoogleTest print the case name instead of the bytes of the struct.
void PrintTo(const ProducerCase& c, std::ostream* os) { *os << c.name; }

// Every text group of the drawing's entities, decoded, for "contains" checks.
std::string AllTexts(const Drawing& d)
{
    // Joins every code 1 and code 3 value from each entity's original groups, one per line, so
    // separate texts cannot run together into a false match.
    std::string all;
    for (const Entity& e : d.entities)
        for (const Tag& t : OriginalTags(e))
            if (t.code == 1 || t.code == 3) all += t.value + "\n";
    return all;
}

class Producer : public ::testing::TestWithParam<ProducerCase> {};

TEST_P(Producer, NamesAndTextsSurviveLoadAndSave)
{
    const ProducerCase& c = GetParam();
    // The skip happens before ScratchDir, so skipped cases create no folder.
    if (c.needs == Needs::Ezdxf) SKIP_WITHOUT_EZDXF();
    if (c.needs == Needs::Ogr2ogr && !HaveOgr2ogr()) GTEST_SKIP() << "no ogr2ogr (gdal-bin)";
    const auto dir = ScratchDir();
    const std::string file = c.write(dir);

    DxfAudit audit;
    const Drawing d = LoadDxf(file, &audit);
    EXPECT_TRUE(std::any_of(d.layers.begin(), d.layers.end(), [](const Layer& l) { return l.name == "地番"; }));
    ASSERT_GE(d.entities.size(), 2u);
    EXPECT_EQ(d.entities[0].layer, "地番");
    EXPECT_NE(AllTexts(d).find("地番"), std::string::npos) << AllTexts(d);
    EXPECT_EQ(audit.Has(AuditCode::Utf8UnderCodePage), c.utf8UnderCodePage) << FormatAudit(audit);
    // The names must be decoded from what the file declares or contains, never by falling back to
    // an assumed encoding.
    EXPECT_FALSE(audit.Has(AuditCode::EncodingAssumed)) << FormatAudit(audit);

    // Saving and reloading must keep the entity count, each entity's type and layer by index, and
    // every text.
    const auto saved = dir / "saved.dxf";
    SaveDxf(d, saved);
    const Drawing again = LoadDxf(saved);
    ASSERT_EQ(again.entities.size(), d.entities.size());
    for (std::size_t i = 0; i < d.entities.size(); ++i) {
        EXPECT_EQ(again.entities[i].type, d.entities[i].type);
        EXPECT_EQ(again.entities[i].layer, d.entities[i].layer);
    }
    EXPECT_EQ(AllTexts(again), AllTexts(d));
}

// An R12 file with no code-page variable in its header, holding raw UTF-8 names in the layer
// table, on both entities and in the text; the case expects the Utf8UnderCodePage finding.
const std::string kNoCodePageUtf8 =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n  0\nLAYER\n  2\n地番\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n"
    "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\n地番\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n"
    "  0\nTEXT\n  8\n地番\n 10\n0.0\n 20\n0.0\n 40\n1.0\n  1\n地番 12-3\n  0\nENDSEC\n  0\nEOF\n";

// Each case name becomes the test name, so it must contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Habits, Producer,
    ::testing::Values(ProducerCase{"Gdal", Needs::Ogr2ogr, WriteWithGdal, true},
                      ProducerCase{"EzdxfR12", Needs::Ezdxf, WithEzdxf("R12"), false},
                      ProducerCase{"EzdxfR2000", Needs::Ezdxf, WithEzdxf("R2000"), false},
                      ProducerCase{"EzdxfR2004", Needs::Ezdxf, WithEzdxf("R2004"), false},
                      ProducerCase{"EzdxfR2007", Needs::Ezdxf, WithEzdxf("R2007"), false},
                      ProducerCase{"EzdxfR2010", Needs::Ezdxf, WithEzdxf("R2010"), false},
                      ProducerCase{"EzdxfR2013", Needs::Ezdxf, WithEzdxf("R2013"), false},
                      ProducerCase{"EzdxfR2018", Needs::Ezdxf, WithEzdxf("R2018"), false},
                      ProducerCase{"EzdxfCp932", Needs::Ezdxf, WithEzdxf("R2000", "cp932"), false},
                      ProducerCase{"NoCodePageUtf8", Needs::Nothing, Literal(kNoCodePageUtf8), true}),
    [](const ::testing::TestParamInfo<ProducerCase>& info) { return std::string(info.param.name); });

// Debian's LibreCAD ships 1,335 drawings from many writers, six of them from an old dxflib with
// header variables after a stray ENDSEC: every one loads, saves and loads again the same.
TEST(Producer, LibreCadDataFolder)
{
    const std::filesystem::path folder = "/usr/share/librecad";
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no " << folder;
    std::size_t files = 0, repaired = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string ext = entry.path().extension().string();
        // Lower-cases the extension so files ending in .DXF are counted as well.
        for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (!entry.is_regular_file() || ext != ".dxf") continue;
        ++files;
        // Tags every failure inside this iteration with the drawing's path.
        SCOPED_TRACE(entry.path().string());
        try {
            DxfAudit audit;
            const Drawing d = LoadDxf(entry.path(), &audit);
            // Adds 1 for each file whose audit reports the stray-ENDSEC repair.
            repaired += audit.Has(AuditCode::HeaderAfterEndsec);
            DxfAudit again;
            // The round trip stays in memory: WriteDxf output goes straight into ReadDxf under a
            // made-up name.
            const Drawing back = ReadDxf(WriteDxf(d), "saved.dxf", &again);
            // The written text must carry the header variables in place, so the repair is not
            // needed a second time.
            EXPECT_FALSE(again.Has(AuditCode::HeaderAfterEndsec));
            ASSERT_EQ(back.entities.size(), d.entities.size());
            for (std::size_t i = 0; i < d.entities.size(); ++i) EXPECT_EQ(back.entities[i].type, d.entities[i].type);
        } catch (const DxfError& e) {
            // A DxfError is recorded and the loop moves on to the next drawing; any other
            // exception ends the test.
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_GT(files, 0u);
    EXPECT_GE(repaired, 1u);  // the dxflib files
}

}  // namespace
}  // namespace orvik::cad::dxf
