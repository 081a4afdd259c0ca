// The settings of a run as the command line checks them: a file it cannot read is warned of
// once, a spinner value it takes otherwise is named as taken, and a radio index or choice that
// is none of its values is refused, from the file and from --set alike.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/app/cli/OrvikRun.h"

namespace orvik::app::cli {
namespace {

class SettingsCheck : public RunFolderTest {};

struct SettingsCase {
    const char* name;
    std::string file;               // the settings file's bytes
    std::vector<std::string> sets;  // --set KEY=VALUE
    int status;
    std::vector<std::string> said;  // what standard error holds, each once; {file}: "orvik: " and the file
};

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(SettingsCheck, FilesAndSetsAsTheRunTakesThem) {
    using namespace std::string_literals;
    const std::string noSection = "no section the tool reads ([Form], [LT_Orvik], [Orvik_Ext], [Orvik_Sheet]), defaults used";
    const std::vector<SettingsCase> cases{
        {"Clean", "[LT_Orvik]\r\nKeta2=2\r\n", {}, kExitOk, {}},
        {"RandomBytes", "\x8F\xFE\x01garbage\x81\r\n\x02\x03"s, {}, kExitOk,
         {"{file}: " + noSection + "; line 1 cannot be read: \"", "garbage", "\" (and 1 more such lines)\n"}},
        {"KeysBeforeAnySection", "Keta1=3\r\n[LT_Orvik]\r\nKeta2=2\r\n", {}, kExitOk,
         {"{file}: line 1 cannot be read: \"Keta1=3\"\n"}},
        {"OnlyOtherSections", "[Other]\r\nA=1\r\n", {}, kExitOk, {"{file}: " + noSection + "\n"}},
        {"SpinnerBelowItsEnd", "[LT_Orvik]\r\nKeta1=-1\r\n", {}, kExitOk,
         {"orvik: setting Keta1=-1 → 0 (its spinner goes from 0 to 6)\n"}},
        {"IntegerBeyond32Bits", "[LT_Orvik]\r\nKeta1=99999999999999999999\r\n", {}, kExitOk,
         {"orvik: setting Keta1=99999999999999999999 → 2 (not an integer: its default)\n"}},
        {"SetSpinnerBelowItsEnd", "", {"Keta1=-1"}, kExitOk, {"setting Keta1=-1 → 0 (its spinner goes from 0 to 6)"}},
        {"SetSpinnerAboveItsEnd", "", {"Syakudo=9"}, kExitOk, {"setting Syakudo=9 → 3 (its spinner goes from 0 to 3)"}},
        // The --set value replaces the file's: one note, of the value used.
        {"FileAndSetNamedOnce", "[LT_Orvik]\r\nKeta1=-1\r\n", {"Keta1=-2"}, kExitOk, {"setting Keta1=-2 → 0", "Keta1"}},
        {"RadioIndexInFile", "[LT_Orvik]\r\nKyuuseki=5\r\n", {}, kExitUnusable,
         {"orvik: setting Kyuuseki=5: not one of 0 (Orvik), 1 (三斜)\n"}},
        {"RadioIndexSet", "", {"Kyuuseki=5"}, kExitUnusable, {"orvik: setting Kyuuseki=5: not one of 0 (Orvik), 1 (三斜)\n"}},
        {"RoundingInFile", "[LT_Orvik]\r\nNagasa=7\r\n", {}, kExitUnusable,
         {"orvik: setting Nagasa=7: not one of 0 (切捨), 1 (四捨), 2 (切上)\n"}},
        {"RadioIndexNotANumber", "[LT_Orvik]\r\nMenseki=abc\r\n", {}, kExitUnusable,
         {"setting Menseki=abc: not one of 0 (切捨), 1 (四捨), 2 (切上)"}},
        {"RoundingSet", "", {"Goukei=-1"}, kExitUnusable, {"setting Goukei=-1: not one of 0 (切捨), 1 (四捨), 2 (切上)"}},
        {"ChoiceInFile", "[Orvik_Ext]\r\nTimoku=9\r\n", {}, kExitUnusable,
         {"setting Timoku=9: not one of 0 (なし), 1 (宅地), 2 (鉱泉地), 3 (その他)"}},
        // The file's out-of-range index is replaced by a sound one.
        {"SetReplacesTheFilesIndex", "[LT_Orvik]\r\nKyuuseki=5\r\n", {"Kyuuseki=1"}, kExitOk, {}},
    };
    for (const SettingsCase& c : cases) {
        std::ofstream(P("s.ini"), std::ios::binary) << c.file;
        std::vector<std::string> args{"-o", P("out.dxf"), "--settings", P("s.ini")};
        for (const std::string& set : c.sets) args.insert(args.end(), {"--set", set});
        args.insert(args.end(), {Lot(), "max"});
        const Outcome r = Orvik(args);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        for (std::string part : c.said) {
            if (part.starts_with("{file}")) part.replace(0, 6, "orvik: " + P("s.ini"));
            EXPECT_EQ(Occurrences(r.err, part), 1u) << c.name << ": " << part << "\n" << r.err;
        }
        if (c.said.empty()) {
            EXPECT_EQ(r.err, "") << c.name;
        }
    }
}

}  // namespace
}  // namespace orvik::app::cli
