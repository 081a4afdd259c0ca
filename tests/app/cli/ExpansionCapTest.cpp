// A drawing whose block reference expands beyond the expansion cap: the run goes on with what
// came before the cap, says so on standard error, and ends with status 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli/Orvik.h"
#include "cad/BlockWalk.h"
#include "cad/dxf/DxfFile.h"
#include "tests/app/cli/OrvikRun.h"
#include "tests/support/NestedBlocks.h"

namespace orvik::app::cli {
namespace {

class ExpansionCap : public RunFolderTest {};

struct CapCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> steps;
    std::string said;  // on standard error
};

TEST_F(ExpansionCap, ARunThatHitItSaysSoAndFails) {
    // The example lot with ten million lines in one reference beside it.
    cad::Drawing d = cad::dxf::LoadDxf(Lot());
    testsupport::AddTenMillionLinesReference(d, {40000, 0, 0});
    cad::dxf::SaveDxf(d, P("fan.dxf"));
    const std::string cap = "more than " + std::to_string(cad::kMaxExpandedEntities) + " entities";
    const std::vector<CapCase> cases{
        {"Split", {}, {"自動", "9000,8000"}, cap + "; the rest of it was left out of BOUNDARY"},
        {"Picture", {"--png", P("fan.png")}, {"max"}, "fan.png: a block reference expands to " + cap},
    };
    for (const CapCase& c : cases) {
        std::vector<std::string> args{"-o", P("out.dxf")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(P("fan.dxf"));
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        const Outcome r = Orvik(args);
        EXPECT_EQ(r.status, kExitStepFailed) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.name << ": " << r.err;
        EXPECT_NE(r.out.find("drawing: "), std::string::npos) << c.name << ": the drawing is still saved";
    }
    const Outcome split = Orvik({"-o", P("out.dxf"), P("fan.dxf"), "自動", "9000,8000"});
    EXPECT_NE(split.out.find("step 1 (自動): 表"), std::string::npos) << "the lot is still split: " << split.out;
}

TEST_F(ExpansionCap, ARunBelowItSaysNothing) {
    const Outcome r = Orvik({"-o", P("out.dxf"), Lot(), "自動", "9000,8000"});
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err.find("expands to"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace orvik::app::cli
