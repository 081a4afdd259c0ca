// Drawings made by ezdxf, rich in entity types the engine does not model: loaded and saved
// without commands they come back unchanged but for the handle seed and the extents.
#include <gtest/gtest.h>

#include "cad/dxf/DxfFile.h"
#include "tests/cad/dxf/Oracle.h"

namespace orvik::cad::dxf {
namespace {

using testing::FirstDifference;
using testing::Python;
using testing::ScratchDir;

// Both fields are handed to make_rich.py; codePage is appended only when it is non-empty.
struct RichCase {
    const char* version;
    const char* codePage;  // "" = ezdxf's default
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const RichCase& c, std::ostream* os) { *os << c.version << ' ' << c.codePage; }

class RichRoundTrip : public ::testing::TestWithParam<RichCase> {};

// Same typed content and same kept groups.
void ExpectSameDrawing(const Drawing& a, const Drawing& b)
{
    ASSERT_EQ(a.entities.size(), b.entities.size());
    for (std::size_t i = 0; i < a.entities.size(); ++i) {
        const Entity& x = a.entities[i];
        const Entity& y = b.entities[i];
        EXPECT_EQ(x.type, y.type);
        EXPECT_EQ(x.handle, y.handle);
        EXPECT_EQ(x.layer, y.layer);
        EXPECT_EQ(x.xdata, y.xdata) << x.type << " " << x.handle;
        EXPECT_EQ(OriginalTags(x), OriginalTags(y)) << x.type << " " << x.handle;
        // Compares only which geometry alternative is held, not the geometry values.
        EXPECT_EQ(x.geometry.index(), y.geometry.index());
    }
    ASSERT_EQ(a.layers.size(), b.layers.size());
    for (std::size_t i = 0; i < a.layers.size(); ++i) {
        EXPECT_EQ(a.layers[i].name, b.layers[i].name);
        EXPECT_EQ(a.layers[i].tags, b.layers[i].tags);
    }
    ASSERT_EQ(a.blocks.size(), b.blocks.size());
    for (std::size_t i = 0; i < a.blocks.size(); ++i) {
        EXPECT_EQ(a.blocks[i].name, b.blocks[i].name);
        EXPECT_EQ(a.blocks[i].entities.size(), b.blocks[i].entities.size());
    }
    // HEADER is skipped because seed and extents may differ. Only keys present in a are checked,
    // so extra passthrough sections in b go unnoticed.
    for (const auto& [key, tags] : a.passthrough) {
        if (key == "HEADER") continue;
        auto other = b.passthrough.find(key);
        ASSERT_NE(other, b.passthrough.end()) << key;
        EXPECT_EQ(tags, other->second) << key;
    }
}

TEST_P(RichRoundTrip, LoadSaveChangesOnlySeedAndExtents)
{
    SKIP_WITHOUT_EZDXF();
    const auto dir = ScratchDir();
    const auto original = dir / "original.dxf";
    const auto saved = dir / "saved.dxf";
    std::vector<std::string> args{GetParam().version, original.string()};
    // An empty code page adds no argument, leaving the choice to the script.
    if (*GetParam().codePage) args.push_back(GetParam().codePage);
    auto made = Python("make_rich.py", args);
    ASSERT_EQ(made.status, 0) << made.output;

    const Drawing first = LoadDxf(original);
    SaveDxf(first, saved);
    // The byte-level comparison allows only these three header values to differ.
    EXPECT_EQ(FirstDifference(original, saved, {"HANDSEED", "EXTMIN", "EXTMAX"}), "");
    const Drawing second = LoadDxf(saved);
    ExpectSameDrawing(first, second);

    auto audit = Python("audit.py", {saved.string()});
    EXPECT_EQ(audit.status, 0) << audit.output;
    // The status check alone is not enough; the output must also contain a line reporting zero
    // errors.
    EXPECT_NE(audit.output.find("errors 0\n"), std::string::npos) << audit.output;
}

INSTANTIATE_TEST_SUITE_P(EzdxfDrawings, RichRoundTrip,
                         ::testing::Values(RichCase{"R12", ""}, RichCase{"R2000", ""}, RichCase{"R2018", ""},
                                           RichCase{"R2000", "ANSI_932"}),
                         [](const auto& info) {
                             // Adds _CP932 to the name of any case with a code page, since R2000
                             // appears twice.
                             return std::string(info.param.version) + (*info.param.codePage ? "_CP932" : "");
                         });

}  // namespace
}  // namespace orvik::cad::dxf
