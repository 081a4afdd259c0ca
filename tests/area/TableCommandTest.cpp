// The frame of the table commands: the creation log emptied, the table settings read before
// the work, and a wrong one reported in a message box instead of running the work.
#include "area/TableCommand.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/EngineFixture.h"

namespace orvik {
namespace {

TEST(TableCommand, ReadsTheSettingsBeforeTheWorkAndReportsAWrongOne) {
    struct Case {
        const char* scaleDivisor;
        std::optional<double> workSees;  // nothing: the work does not run
    };
    const Case cases[] = {{"100", 100.0}, {"x", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaleDivisor);
        testing::EngineFixture f;
        f.state.CreationLog = {{42}, true};
        f.state.swapEnabled = true;
        f.settings.scaleDivisor = c.scaleDivisor;
        std::optional<double> seen;
        RunTableCommand(f.ctx, [&](host::CommandRun&, const AreaTableSettings& s) { seen = s.scaleDivisor; });
        EXPECT_EQ(seen, c.workSees);
        EXPECT_EQ(f.messages.shown.size(), c.workSees ? 0u : 1u);
        EXPECT_TRUE(f.state.CreationLog.ids.empty());
        EXPECT_FALSE(f.state.CreationLog.recording);
        EXPECT_FALSE(f.state.swapEnabled);
    }
}

}  // namespace
}  // namespace orvik
