/*
 * Checks how the command line becomes Options: one drawing path, options anywhere with their
 * values given separately or after "=", and steps in which each command, found by name or caption,
 * takes the answers that follow it (points, window and crossing boxes, all, cancel). RunOrvik must
 * refuse unusable arguments with status kExitUnusable and a single "orvik: " line on the error
 * stream, writing nothing to the output stream. The last test checks TablesToCsv, which writes
 * numbers with their table decimals and quotes cells a CSV reader would split or trim.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/cli/Arguments.h"
#include "app/cli/Orvik.h"
#include "app/cli/TableCsv.h"

namespace orvik::app::cli {
namespace {

using Kind = Answer::Kind;

// Each command word starts a new step; "3e3" is read as 3000, and a point answer leaves the second
// corner at 0.
TEST(ArgumentsTest, StepsTakeTheAnswersThatFollowThem) {
    Options o = ParseArguments({"lot.dxf", "自動", "9000,8000", "group", "window:-1,2.5,3e3,4",
                                "crossing:0,0,1,1", "all", "作成", "cancel", "a-b反転", "MAX"});
    EXPECT_EQ(o.drawing, "lot.dxf");
    // Five commands appear, and each answer that follows belongs to the step before it.
    ASSERT_EQ(o.steps.size(), 5u);
    EXPECT_EQ(o.steps[0].command->name, "auto");
    EXPECT_EQ(o.steps[0].answers, (std::vector<Answer>{{Kind::Point, 9000, 8000, 0, 0}}));
    EXPECT_EQ(o.steps[1].command->name, "group");
    EXPECT_EQ(o.steps[1].answers, (std::vector<Answer>{{Kind::Window, -1, 2.5, 3000, 4},
                                                        {Kind::Crossing, 0, 0, 1, 1},
                                                        {Kind::All}}));
    EXPECT_EQ(o.steps[2].answers, (std::vector<Answer>{{Kind::Cancel}}));
    EXPECT_EQ(o.steps[3].command->name, "swap");
    EXPECT_EQ(o.steps[4].command->name, "max");
    EXPECT_TRUE(o.steps[4].answers.empty());
}

TEST(ArgumentsTest, EveryCommandByNameAndCaption) {
    // Every command must be found by both its name and its caption as the same object, appear in
    // the help text and have a run function; the table holds 13 commands.
    for (const CommandStep& c : CommandSteps()) {
        EXPECT_EQ(FindCommandStep(c.name), &c) << c.name;
        EXPECT_EQ(FindCommandStep(c.Caption()), &c) << c.name;
        EXPECT_NE(HelpText().find(c.Caption()), std::string::npos) << c.name;
        EXPECT_NE(c.run, nullptr) << c.name;
    }
    EXPECT_EQ(CommandSteps().size(), 13u);
}

TEST(ArgumentsTest, OptionsAnywhereAndNegativeCoordinates) {
    // "-5,-2.5" after a command is read as a point, not an option, and --set pairs keep their
    // order.
    Options o = ParseArguments({"--png", "a.png", "lot.dxf", "-o", "out.dxf", "split", "-5,-2.5",
                                "--set", "Keta1=3", "--set=Kyuuseki=0x1", "--number", "5",
                                "--svg=a.svg", "--table-csv", "t.csv", "--settings", "s.ini",
                                "--set", "M_Layer=文字"});
    EXPECT_EQ(o.output, "out.dxf");
    EXPECT_EQ(o.png, "a.png");
    EXPECT_EQ(o.svg, "a.svg");
    EXPECT_EQ(o.tableCsv, "t.csv");
    EXPECT_EQ(o.settingsFile, "s.ini");
    EXPECT_EQ(o.number, 5);
    using Set = std::pair<std::string, std::string>;
    EXPECT_EQ(o.sets, (std::vector<Set>{{"Keta1", "3"}, {"Kyuuseki", "0x1"}, {"M_Layer", "文字"}}));
    // Keys of section Orvik_Ext apart: flags 0 or 1, the width list as typed (checked when used).
    EXPECT_EQ(ParseArguments({"lot.dxf", "--set", "Bunkatu=1", "--set=Haba3=1,2,x"}).extensionSets,
              (std::vector<Set>{{"Bunkatu", "1"}, {"Haba3", "1,2,x"}}));
    ASSERT_EQ(o.steps.size(), 1u);
    EXPECT_EQ(o.steps[0].answers, (std::vector<Answer>{{Kind::Point, -5, -2.5, 0, 0}}));
    // After "--" a drawing may begin with a dash.
    EXPECT_EQ(ParseArguments({"--", "-odd.dxf"}).drawing, "-odd.dxf");
    EXPECT_TRUE(ParseArguments({"-h"}).help);
    EXPECT_TRUE(ParseArguments({"--version"}).version);
}

TEST(ArgumentsTest, DefaultOutputSitsBesideTheDrawing) {
    // The output path is the drawing's path with its extension, if any, replaced by ".out.dxf".
    EXPECT_EQ(DefaultOutput("dir/lot.dxf"), "dir/lot.out.dxf");
    EXPECT_EQ(DefaultOutput("lot"), "lot.out.dxf");
}

// Unusable arguments: exit status 2 and one line naming the problem, before any file is read.
TEST(ArgumentsTest, UnusableArgumentsGiveOneLineAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;  // a part of the one-line reason
    };
    const Case cases[] = {
        {{}, "no drawing"},
        {{"-o", "x.dxf"}, "no drawing"},
        {{"lot.dxf", "9000,8000"}, "before any command"},
        {{"lot.dxf", "fly", "1,2"}, "'fly' is neither"},
        {{"lot.dxf", "auto", "1,2,3"}, "'1,2,3' is neither"},
        {{"lot.dxf", "auto", "1,x"}, "'1,x'"},
        {{"lot.dxf", "group", "window:1,2,3"}, "'window:1,2,3'"},
        {{"lot.dxf", "auto", "nan,1"}, "'nan,1'"},
        {{"lot.dxf", "--frobnicate"}, "unknown option '--frobnicate'"},
        {{"lot.dxf", "-o"}, "-o needs a value"},
        {{"lot.dxf", "--png="}, "--png needs a file name"},
        {{"lot.dxf", "--number", "0"}, "1 to 1000"},
        {{"lot.dxf", "--number", "1001"}, "1 to 1000"},
        {{"lot.dxf", "--number", "2x"}, "1 to 1000"},
        {{"lot.dxf", "--set", "Keta1"}, "KEY=VALUE"},
        {{"lot.dxf", "--set", "=3"}, "KEY=VALUE"},
        {{"lot.dxf", "--set", "Top=3"}, "unknown key 'Top'"},
        {{"lot.dxf", "--set", "keta1=3"}, "unknown key 'keta1'"},
        {{"lot.dxf", "--set", "Keta1=three"}, "needs an integer"},
        {{"lot.dxf", "--set", "Bunkatu=2"}, "needs 0 or 1"},
        {{"lot.dxf", "--set", "Tsubo="}, "needs 0 or 1"},
        {{"lot.dxf", "--set", "Timoku=4"}, "from 0 to 3"},
        {{"lot.dxf", "--sima"}, "--sima needs a value"},
        {{"lot.dxf", "--sima-out="}, "--sima-out needs a file name"},
        {{"lot.dxf", "--set", "Timoku=宅地"}, "from 0 to 3"},
        {{"lot.dxf", "--help=yes"}, "takes no value"},
    };
    // Each case runs through RunOrvik with string streams, so the status and both outputs can be
    // checked.
    for (const Case& c : cases) {
        std::ostringstream out, err;
        int status = RunOrvik(c.args, out, err);
        std::string text = err.str();
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        EXPECT_EQ(status, kExitUnusable) << joined;
        EXPECT_NE(text.find(c.reason), std::string::npos) << joined << "→ " << text;
        // rfind starting at position 0 matches only at the start, so this checks the "orvik: "
        // prefix.
        EXPECT_EQ(text.rfind("orvik: ", 0), 0u) << text;
        // The reason must take exactly one line.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_TRUE(out.str().empty());
    }
}

// Numbers are formatted with their decimals (6 with 4 gives "6.0000", -0.5 with 2 gives "-0.50");
// cells with a comma, a quote or a leading blank are quoted, with inner quotes doubled; tables are
// separated by a blank line, and a table's non-empty note follows its rows on a line of its own.
TEST(TableCsvTest, NumbersWithTheirDecimalsAndQuotesWhatAReaderWouldSplitOrTrim) {
    const std::string none;
    std::vector<TableRecord> tables{
        {TableKind::Area,
         {{std::string("No."), std::string("a")},
          {std::string("02"), TableNumber{6, 4}},
          {none, TableNumber{-0.5, 2}},
          {none, TableNumber{1000, 0}}},
         1,
         ""},
        {TableKind::Coordinate, {{std::string("x,y"), std::string("say \"hi\"")}, {std::string(" 合計"), std::string("6.00 m")}}, 1, "※注"},
    };
    // A number text stays a text ("02"); a number is written as the table shows it.
    EXPECT_EQ(TablesToCsv(tables), "No.,a\n02,6.0000\n,-0.50\n,1000\n\n\"x,y\",\"say \"\"hi\"\"\"\n"
                                   "\" 合計\",6.00 m\n※注\n");  // the note, a line of its own
    // With no tables the result is empty.
    EXPECT_EQ(TablesToCsv({}), "");
}

}  // namespace
}  // namespace orvik::app::cli
