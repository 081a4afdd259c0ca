// 作成 on the embedded engine: placing, cancelling, numbering of the temporary block, settings
// refused before anything is created, and the fault sweep.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "area/AreaRecords.h"
#include "area/AreaTable.h"
#include "area/AreaTableBlocks.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FaultSweep.h"

namespace orvik {
namespace {

using ::testing::ElementsAre;
using testing::EngineFixture;
using ::testing::HasSubstr;

// Each char goes through unsigned char because std::toupper requires a value that fits in unsigned
// char or is EOF.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

struct TableFixture : EngineFixture {
    // The active document, taken once when the fixture is built.
    std::shared_ptr<host::IDocument> doc = engine.Application()->ActiveDocument();
    // Every table the command hands to Build's callback, in order.
    std::vector<AreaTable> placed;

    // A number text carrying a record, as the annotation writer leaves it.
    void Number(const std::string& text, double x, double y, double a, double b, double c) {
        const auto t = doc->ModelSpace()->AddText(text, {x, y, 0}, 400);
        AttachAreaRecord(*t, a, b, c);
    }
    void Build() {
        // Button3Click is run with a callback that records each placed table.
        Button3Click(ctx, [&](const AreaTable& t) { placed.push_back(t); });
    }
    // Names of the block definitions that are not erased.
    std::vector<std::string> BlockNames() {
        std::vector<std::string> names;
        for (const cad::BlockDef& b : drawing().blocks) {
            if (!b.erased) names.push_back(b.name);
        }
        return names;
    }
    // Definitions named Orvik_N in any letter case.
    std::vector<std::string> TableBlocks() {
        std::vector<std::string> names;
        for (const std::string& n : BlockNames()) {
            if (Upper(n).starts_with("ORVIK_")) names.push_back(n);
        }
        return names;
    }
    // The table texts that ended in model space, by content.
    const cad::TextGeom* TableText(const std::string& text) {
        // The first matching text wins; the table's texts all stand on the H_TEXT layer.
        for (const cad::TextGeom* t : Texts("H_TEXT")) {
            if (t->text == text) return t;
        }
        return nullptr;
    }
};

// Sides 5000, 4000 and 3000 mm make a 3-4-5 triangle of 6 m², with the table's corner at the
// picked point (10000, 20000).
TEST(AreaTableCommand, PlacesAnExplodedTableAtThePickedCorner) {
    TableFixture f;
    f.Number("1", 0, 0, 5000, 4000, 3000);
    f.user->Point(10000, 20000);
    f.Build();

    EXPECT_TRUE(f.messages.shown.empty());
    ASSERT_EQ(f.placed.size(), 1u);
    EXPECT_THAT(f.placed[0].rows[1], ElementsAre("1", "5.00", "4.00", "3.00", "6.0000"));
    // Plain lines and texts on the text layer; no reference, no definition left.
    EXPECT_TRUE(f.Live("INSERT").empty());
    EXPECT_TRUE(f.TableBlocks().empty());
    // Five horizontal lines for four rows and six verticals for five columns make 11 lines.
    EXPECT_EQ(f.Lines("H_TEXT").size(), 11u);
    // Five header texts, five for the record, and two each for the 合計 and 面積 rows, whose empty
    // cells draw no text.
    EXPECT_EQ(f.Texts("H_TEXT").size(), 5u + 5u + 4u);

    // The final area is padded with two spaces; its layout position (14600, −2800) is moved by the
    // picked corner.
    const cad::TextGeom* area = f.TableText("6.00  ");
    ASSERT_NE(area, nullptr);
    EXPECT_DOUBLE_EQ(area->alignment.x, 10000 + 14600);
    EXPECT_DOUBLE_EQ(area->alignment.y, 20000 - 2800);
    const cad::TextGeom* header = f.TableText("No.");
    ASSERT_NE(header, nullptr);
    EXPECT_DOUBLE_EQ(header->alignment.x, 10000 + 750);
    EXPECT_DOUBLE_EQ(header->alignment.y, 20000 - 400);
    EXPECT_DOUBLE_EQ(header->height, 400);
    EXPECT_TRUE(f.drawing().FindLayer("H_TEXT"));
}

// Records are added as 10, 2, 3 but come out by their numeric key.
TEST(AreaTableCommand, RowsFollowTheNumberOrder) {
    TableFixture f;
    f.Number("10", 0, 0, 5000, 4000, 3000);
    f.Number("2", 0, 0, 5000, 4000, 3000);
    f.Number("3", 0, 0, 5000, 4000, 3000);
    f.user->Point(0, 0);
    f.Build();
    ASSERT_EQ(f.placed.size(), 1u);
    const auto& rows = f.placed[0].rows;
    EXPECT_EQ(rows[1][0], "2");
    EXPECT_EQ(rows[2][0], "3");
    EXPECT_EQ(rows[3][0], "10");
}

// A cancelled pick leaves as many live entities and the same block definitions as before; erased
// entities may remain in the list, so only live ones are counted.
TEST(AreaTableCommand, CancelledInsertLeavesTheDrawingAsBefore) {
    TableFixture f;
    f.Number("1", 0, 0, 5000, 4000, 3000);
    const std::size_t entities = f.drawing().entities.size();
    const std::vector<std::string> blocks = f.BlockNames();
    f.user->Cancel();
    f.Build();
    EXPECT_TRUE(f.placed.empty());
    EXPECT_TRUE(f.messages.shown.empty());
    std::size_t live = 0;
    for (const cad::Entity& e : f.drawing().entities) live += !e.erased;
    EXPECT_EQ(live, entities);
    EXPECT_EQ(f.BlockNames(), blocks);
}

// A text is found but it carries no record, so the command names the missing data and creates no
// table block.
TEST(AreaTableCommand, TextsWithoutRecordsGetTheMessage) {
    TableFixture f;
    f.doc->ModelSpace()->AddText("1", {0, 0, 0}, 400);
    f.Build();
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, "求積データが見つかりません．");
    EXPECT_EQ(f.messages.shown[0].caption, "Acad_Orvik");
    EXPECT_TRUE(f.TableBlocks().empty());
}

// With no text at all the command ends without a message.
TEST(AreaTableCommand, NoTextAtAllEndsSilently) {
    TableFixture f;
    f.Line(0, 0, 10, 10);
    f.Build();
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_TRUE(f.Texts().empty());
}

// The window around the origin takes only "1"; the rows are the header, one record, 合計 and 面積.
TEST(AreaTableCommand, PickedNumbersOnlyWhenAllDataIsOff) {
    TableFixture f;
    f.Number("1", 0, 0, 5000, 4000, 3000);
    f.Number("2", 50000, 0, 5000, 4000, 3000);
    f.settings.allData = false;
    f.user->Window(-1000, -1000, 1000, 1000).Point(0, -5000);
    f.Build();
    ASSERT_EQ(f.placed.size(), 1u);
    EXPECT_EQ(f.placed[0].rows.size(), 1u + 1u + 2u);
    EXPECT_EQ(f.placed[0].rows[1][0], "1");
}

// A bad width list is refused with a Stop message naming 幅1, even after the user has been asked to
// pick. No entity and no table block is created, and the next numbered block is still Orvik_1, so
// no number was used up.
TEST(AreaTableCommand, WrongSettingsAreReportedBeforeAnythingIsCreated) {
    const char* widths[] = {"1500,3000,3000,4500", "1500,3000,x,3000,4500"};
    for (const char* w : widths) {
        TableFixture f;
        f.Number("1", 0, 0, 5000, 4000, 3000);
        f.settings.allData = false;  // a pick would be asked for first
        f.settings.tableWidthsThreeSide = w;
        const std::size_t entities = f.drawing().entities.size();
        f.user->Window(-1000, -1000, 1000, 1000).Point(0, 0);
        f.Build();
        ASSERT_EQ(f.messages.shown.size(), 1u) << w;
        EXPECT_EQ(f.messages.shown[0].icon, host::MessageIcon::Stop);
        EXPECT_THAT(f.messages.shown[0].text, HasSubstr("幅1"));
        EXPECT_EQ(f.user->Remaining(), 2u) << "the user was asked to pick";
        EXPECT_EQ(f.drawing().entities.size(), entities);
        EXPECT_TRUE(f.TableBlocks().empty());
        // The next table still gets the first number.
        EXPECT_EQ(CreateNumberedBlock(*f.doc, "Orvik_").name, "Orvik_1");
    }
}

// Numbering takes one past the highest N among names matching the prefix in any case: 1 and 7 give
// 8. "orvik_x" has no number and "Other_9" has another prefix.
TEST(AreaTableBlocks, NumberingCountsEveryCaseOfThePrefix) {
    TableFixture f;
    f.drawing().AddBlock("Orvik_1", {0, 0, 0});
    f.drawing().AddBlock("ORVIK_7", {0, 0, 0});
    f.drawing().AddBlock("orvik_x", {0, 0, 0});
    f.drawing().AddBlock("Other_9", {0, 0, 0});
    const NumberedBlock made = CreateNumberedBlock(*f.doc, "Orvik_");
    EXPECT_EQ(made.name, "Orvik_8");
    ASSERT_TRUE(f.drawing().FindBlock("Orvik_8"));

    // Deleting ignores the case and takes the first match only.
    EXPECT_TRUE(DeleteBlockDefinition(*f.doc, "orvik_8"));
    EXPECT_FALSE(f.drawing().FindBlock("Orvik_8"));
    EXPECT_TRUE(f.drawing().FindBlock("ORVIK_7"));
    // Once deleted there is nothing left to match, so the second delete returns false.
    EXPECT_FALSE(DeleteBlockDefinition(*f.doc, "Orvik_8"));
}

// The table's own block would be Orvik_8; it is gone after placing, while the existing blocks
// stay.
TEST(AreaTableBlocks, TableNumberedAfterExistingBlocksKeepsThem) {
    TableFixture f;
    f.drawing().AddBlock("Orvik_1", {0, 0, 0});
    f.drawing().AddBlock("ORVIK_7", {0, 0, 0});
    f.Number("1", 0, 0, 5000, 4000, 3000);
    f.user->Point(0, 0);
    f.Build();
    ASSERT_EQ(f.placed.size(), 1u);
    EXPECT_THAT(f.BlockNames(), ::testing::IsSupersetOf({"Orvik_1", "ORVIK_7"}));
    EXPECT_FALSE(f.drawing().FindBlock("Orvik_8"));
    EXPECT_TRUE(f.Live("INSERT").empty());
}

// Explode acts only when the drawing's last entity is a reference whose block name matches in
// case; the block's line then stands in model space.
TEST(AreaTableBlocks, ExplodesOnlyAReferenceToTheNamedBlock) {
    TableFixture f;
    cad::BlockDef& other = f.drawing().AddBlock("Other", {0, 0, 0});
    f.drawing().AddToBlock(other, [] {
        cad::Entity e;
        e.type = "LINE";
        e.geometry = cad::LineGeom{{0, 0, 0}, {1, 0, 0}};
        return e;
    }());
    cad::AddInsert(f.drawing(), "Other", {5, 5, 0});
    EXPECT_FALSE(ExplodeLastReference(*f.doc, "other"));  // the name's case must match
    EXPECT_EQ(f.Live("INSERT").size(), 1u);
    EXPECT_TRUE(ExplodeLastReference(*f.doc, "Other"));
    EXPECT_TRUE(f.Live("INSERT").empty());
    EXPECT_EQ(f.Lines().size(), 1u);
    f.Line(0, 0, 1, 1);
    // The last entity is now a line, not a reference.
    EXPECT_FALSE(ExplodeLastReference(*f.doc, "Other"));  // the last entity is a line
}

// Every block Orvik_N left in the drawing is still referenced: a failure never leaves an
// unplaced table behind.
void ExpectNoUnplacedTable(cad::Drawing& d) {
    // Erased definitions and names without the prefix are skipped.
    for (const cad::BlockDef& b : d.blocks) {
        if (b.erased || !Upper(b.name).starts_with("ORVIK_")) continue;
        const bool referenced =
            std::any_of(d.entities.begin(), d.entities.end(), [&](const cad::Entity& e) {
                const auto* insert = std::get_if<cad::InsertGeom>(&e.geometry);
                // Reference names are compared in any letter case.
                return !e.erased && insert && Upper(insert->block) == Upper(b.name);
            });
        EXPECT_TRUE(referenced) << b.name << " left without a reference";
    }
}

// Every host call fails in turn, with all data and with picked numbers; no run may leave a table
// definition without a reference.
TEST(AreaTableCommand, FaultSweep) {
    for (const bool allData : {true, false}) {
        SCOPED_TRACE(allData ? "all data" : "picked numbers");
        testing::FaultSweep sweep;
        sweep.makeEngine = [] {
            auto engine = std::make_unique<cad::Engine>();
            engine->SetRunning(true);
            const auto doc = engine->Application()->ActiveDocument();
            AttachAreaRecord(*doc->ModelSpace()->AddText("1", {0, 0, 0}, 400), 5000, 4000, 3000);
            AttachAreaRecord(*doc->ModelSpace()->AddText("2", {100, 0, 0}, 400), 3000, 4000, 5000);
            return engine;
        };
        sweep.prepare = [allData](testing::SweepRun& run) {
            auto user = std::make_shared<cad::ScriptedOperator>();
            // Only the picking run needs a window before the corner point.
            if (!allData) user->Window(-1000, -1000, 1000, 1000);
            user->Point(0, -3000);
            run.engine.SetOperator(user);
            run.settings.allData = allData;
        };
        // Run without a callback, so tables are only placed.
        sweep.command = [](host::CommandContext& ctx) { Button3Click(ctx); };
        sweep.errors = host::ErrorPolicy::Reporting;
        sweep.check = [](testing::SweepRun& run) {
            ExpectNoUnplacedTable(run.engine.GetDrawing());
        };
        testing::RunFaultSweep(sweep);
    }
}

}  // namespace
}  // namespace orvik
