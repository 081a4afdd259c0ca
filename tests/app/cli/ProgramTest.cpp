// End to end: the orvik program on the example lot, as a user runs it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "app/Controls.h"
#include "app/SheetSettings.h"
#include "area/SimaFile.h"
#include "cad/Drawing.h"
#include "cad/dxf/DxfFile.h"
#include "tests/support/MissingTool.h"

namespace orvik::app::cli {
namespace {

namespace fs = std::filesystem;

// The example's corners (examples/make_lot.py) and the point 自動 picks inside it.
const std::vector<std::pair<double, double>> kLot{
    {0, 0},         {18500, 0},     {19200, 7800}, {17600, 14200}, {11800, 17300},
    {6900, 16100},  {1200, 15000},  {-900, 9800},  {400, 4100},
};
// Nine corners plus the two points where neighbouring lot lines meet its sides.
constexpr int kBoundaryVertices = 11;
const std::string kInside = "9000,8000";
const std::string kTableCorner = "24000,30000";

double LotArea() {
    double twice = 0;
    for (std::size_t i = 0; i < kLot.size(); ++i) {
        auto [x1, y1] = kLot[i];
        auto [x2, y2] = kLot[(i + 1) % kLot.size()];
        twice += x1 * y2 - x2 * y1;
    }
    return twice / 2;
}

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test and process: builds may run these tests side by side.
        dir_ = fs::temp_directory_path() /
               ("orvik_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        lot_ = dir_ / "lot.dxf";
        fs::copy_file(fs::path(std::getenv("ORVIK_SOURCE_DIR")) / "examples" / "lot.dxf", lot_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    Result Run(const std::vector<std::string>& args) {
        std::string command = Quote(ORVIK_PROGRAM);
        for (const std::string& a : args) command += " " + Quote(a);
        command += " >" + Quote((dir_ / "stdout").string()) + " 2>" + Quote((dir_ / "stderr").string());
        int raw = std::system(command.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        r.out = ReadAll(dir_ / "stdout");
        r.err = ReadAll(dir_ / "stderr");
        return r;
    }

    std::string P(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
    fs::path lot_;
};

struct Record {
    std::string text;
    double a, b, c;
};

std::vector<Record> Records(const cad::Drawing& d) {
    std::vector<Record> records;
    for (const cad::Entity& e : d.entities) {
        if (e.erased || e.type != "TEXT") continue;
        for (const cad::XDataApp& app : e.xdata) {
            if (app.app != "LT_ORVIK") continue;
            for (const cad::XDataItem& item : app.items) {
                if (item.code != 1010) continue;
                const auto& v = std::get<std::vector<double>>(item.value);
                records.push_back({std::get<cad::TextGeom>(e.geometry).text, v[0], v[1], v[2]});
            }
        }
    }
    return records;
}

int CountOn(const cad::Drawing& d, const std::string& type, const std::string& layer) {
    int n = 0;
    for (const cad::Entity& e : d.entities) n += !e.erased && e.type == type && e.layer == layer;
    return n;
}

std::vector<std::vector<std::string>> ReadCsv(const fs::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(ReadAll(file));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> row;
        std::string field;
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') field += c, ++i;
            else if (c == '"') quoted = !quoted;
            else if (c == ',' && !quoted) row.push_back(field), field.clear();
            else field += c;
        }
        row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

// Figures of a table cell in units of its last decimal: "294.6128" → 2946128.
long long Units(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return std::stoll(text);
}

// ezdxf's audit of a written drawing: "" when clean, its findings otherwise.
// Debian's Python on a script with its arguments: exit status (-1 when it could not start) and
// what it printed on either stream.
struct ScriptRun {
    int status = -1;
    std::string output;
};
ScriptRun RunPython(const std::string& script, const std::vector<std::string>& args) {
    std::string command = "/usr/bin/python3 -c " + Quote(script);
    for (const std::string& a : args) command += " " + Quote(a);
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    ScriptRun run;
    if (!pipe) return run;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    run.status = pclose(pipe);
    return run;
}

std::string EzdxfAudit(const std::string& file) {
    if (!fs::exists("/usr/bin/python3")) return "no /usr/bin/python3";
    std::string script =
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "a = doc.audit()\n"
        "print('; '.join(str(e.message) for e in a.errors))\n"
        "sys.exit(1 if a.has_errors else 0)\n";
    const ScriptRun run = RunPython(script, {file});
    return run.status == 0 ? "" : "audit failed: " + run.output;
}

TEST_F(ProgramTest, SplitsAnnotatesAndTabulatesTheExampleLot) {
    Result r = Run({lot_.string(), "-o", P("out.dxf"), "--png", P("out.png"), "--svg", P("out.svg"),
                    "--table-csv", P("table.csv"), "自動", kInside, "作成", kTableCorner});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(P("out.dxf")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(P("out.png")), std::string::npos) << r.out;

    cad::Drawing out = cad::dxf::LoadDxf(P("out.dxf"));
    std::vector<Record> records = Records(out);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(kBoundaryVertices - 2));
    EXPECT_EQ(CountOn(out, "LINE", "H_HEN"), kBoundaryVertices - 3);  // the cuts
    double sum = 0;
    for (const Record& rec : records) {
        double s = (rec.a + rec.b + rec.c) / 2;
        sum += std::sqrt(std::max(0.0, s * (s - rec.a) * (s - rec.b) * (s - rec.c)));
    }
    EXPECT_NEAR(sum, LotArea(), LotArea() * 1e-9);
    EXPECT_EQ(EzdxfAudit(P("out.dxf")), "");

    // The table: header, one row per triangle numbered from 1, 合計 as the sum of the rows.
    auto rows = ReadCsv(P("table.csv"));
    ASSERT_EQ(rows.size(), records.size() + 3);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"No.", "a", "b", "c", "面積"}));
    long long rowSum = 0;
    for (std::size_t i = 1; i <= records.size(); ++i) {
        EXPECT_EQ(rows[i][0], std::to_string(i));
        rowSum += Units(rows[i][4]);
    }
    const auto& total = rows[records.size() + 1];
    const auto& area = rows[records.size() + 2];
    EXPECT_EQ(total[3], "合計");
    EXPECT_EQ(Units(total[4]), rowSum);
    EXPECT_EQ(area[3], "面積");
    EXPECT_EQ(area[4].size(), area[4].find('.') + 3) << "two decimals, as a plain number";
    // The table is in the drawing as plain texts: its total stands there as drawn.
    bool totalDrawn = false;
    for (const cad::Entity& e : out.entities) {
        if (e.type == "TEXT") totalDrawn |= std::get<cad::TextGeom>(e.geometry).text == total[4];
    }
    EXPECT_TRUE(totalDrawn);
    EXPECT_TRUE(fs::file_size(P("out.png")) > 1000);
    EXPECT_NE(ReadAll(P("out.svg")).find("<svg"), std::string::npos);
}

TEST_F(ProgramTest, SettingsAndStartNumberReachTheCommands) {
    std::ofstream(P("settings.ini")) << "[LT_Orvik]\r\nKeta2=2\r\n";
    Result r = Run({lot_.string(), "-o", P("out.dxf"), "--settings", P("settings.ini"), "--set",
                    "Kyuuseki=1", "--number", "5", "--table-csv", P("table.csv"), "auto", kInside,
                    "table", kTableCorner});
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = ReadCsv(P("table.csv"));
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"No.", "底辺", "高さ", "面積"}));  // base-height
    EXPECT_EQ(rows[1][0], "5");
    EXPECT_EQ(rows[1][3].size() - rows[1][3].find('.'), 3u) << "area digits 2: " << rows[1][3];
    EXPECT_EQ(rows[rows.size() - 2][2], "1/2");
    EXPECT_EQ(CountOn(cad::dxf::LoadDxf(P("out.dxf")), "LINE", "H_TAKASA"), kBoundaryVertices - 2);
}

// The figures after "座標 " and "表 " on the line of a step, read from standard output.
struct CheckLine {
    double table = -1;
    double coordinates = -1;
};
CheckLine CheckLineOf(const std::string& out, const std::string& step) {
    CheckLine line;
    const std::size_t at = out.find(step + ": 表 ");
    if (at == std::string::npos) return line;
    const std::size_t coordinates = out.find("座標 ", at);
    line.table = std::stod(out.substr(at + step.size() + std::string(": 表 ").size()));
    line.coordinates = std::stod(out.substr(coordinates + std::string("座標 ").size()));
    return line;
}

// The smallest angle of a record's triangle, opposite its shortest side, in degrees.
double SmallestAngleOf(const Record& r) {
    double s[] = {r.a, r.b, r.c};
    std::sort(std::begin(s), std::end(s));
    return std::acos((s[1] * s[1] + s[2] * s[2] - s[0] * s[0]) / (2 * s[1] * s[2])) * 180 / std::numbers::pi;
}

TEST_F(ProgramTest, CrossChecksEachStepAndKeepsTrianglesWideOnRequest) {
    double smallest[2] = {0, 0};
    for (int widest = 0; widest < 2; ++widest) {
        SCOPED_TRACE(widest);
        std::vector<std::string> args{lot_.string(), "-o", P("out.dxf"), "--table-csv", P("table.csv")};
        if (widest) args.insert(args.end(), {"--set", "Bunkatu=1", "--set", "Tsubo=1"});
        args.insert(args.end(), {"自動", kInside, "作成", kTableCorner});
        Result r = Run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const CheckLine split = CheckLineOf(r.out, "step 1 (自動)");
        const CheckLine table = CheckLineOf(r.out, "step 2 (作成)");
        EXPECT_NEAR(split.coordinates, LotArea() / 1e6, 1e-4) << r.out;
        EXPECT_NEAR(table.coordinates, LotArea() / 1e6, 1e-4) << r.out;
        EXPECT_EQ(split.table, table.table) << r.out;
        auto rows = ReadCsv(P("table.csv"));
        ASSERT_GE(rows.size(), 3u);
        const std::size_t areaRow = rows.size() - (widest ? 2 : 1);
        ASSERT_EQ(rows[areaRow][3], "面積");
        EXPECT_EQ(std::stod(rows[areaRow][4]), table.table);
        if (widest) {
            ASSERT_EQ(rows.back()[3], "坪");
            EXPECT_NEAR(std::stod(rows.back()[4]), table.table * 121 / 400, 0.006);
        }
        const std::vector<Record> records = Records(cad::dxf::LoadDxf(P("out.dxf")));
        ASSERT_EQ(records.size(), static_cast<std::size_t>(kBoundaryVertices - 2));
        smallest[widest] = 180;
        for (const Record& rec : records) smallest[widest] = std::min(smallest[widest], SmallestAngleOf(rec));
    }
    EXPECT_GT(smallest[1], smallest[0]);
}

// The digits of a decimal text cut off after `decimals` decimals (none: also the point).
std::string CutOff(const std::string& text, int decimals) {
    const std::size_t point = text.find('.');
    return decimals == 0 ? text.substr(0, point) : text.substr(0, point + 1 + static_cast<std::size_t>(decimals));
}

// --set Timoku: 作成 adds 地積 under 面積, cut off from the rows' sum; 座標求積's 地積 is cut
// off from its exact area, which its 面積 shows rounded to 4 decimals. The example lot exceeds
// 10 m², so other land keeps whole m².
TEST_F(ProgramTest, LandCategoryGivesTheRegisteredArea) {
    for (const auto& [setting, decimals] : {std::pair{"Timoku=1", 2}, std::pair{"Timoku=3", 0}}) {
        SCOPED_TRACE(setting);
        Result r = Run({lot_.string(), "-o", P("out.dxf"), "--table-csv", P("table.csv"), "--set", setting, "自動",
                        kInside, "作成", kTableCorner});
        ASSERT_EQ(r.status, 0) << r.err;
        auto rows = ReadCsv(P("table.csv"));
        ASSERT_GE(rows.size(), 4u);
        ASSERT_EQ(rows[rows.size() - 3][3], "合計");
        ASSERT_EQ(rows[rows.size() - 2][3], "面積");
        ASSERT_EQ(rows.back()[3], "地積");
        EXPECT_EQ(rows.back()[4], CutOff(rows[rows.size() - 3][4], decimals));

        r = Run({lot_.string(), "-o", P("out.dxf"), "--table-csv", P("table.csv"), "--set", setting, "座標求積",
                 kInside, kTableCorner});
        ASSERT_EQ(r.status, 0) << r.err;
        rows = ReadCsv(P("table.csv"));
        ASSERT_EQ(rows[rows.size() - 2][3], "面積");
        ASSERT_EQ(rows.back()[3], "地積");
        EXPECT_EQ(rows.back()[4], CutOff(rows[rows.size() - 2][4], decimals));
    }
}

// With a 地目, a 地積 covers the arc sides even with 弓形 off: examples/make_arc_lot.py draws a
// 16 × 12 m lot whose road side is an arc of radius 32.5 m over a 16 m chord, 192 m² of chords
// and a segment of 32.5²/2 · (θ − sin θ), θ = 2 asin(8/32.5): 10.6999… m², 202.6999… m² in all.
TEST_F(ProgramTest, RegisteredAreaOfAnArcLotIncludesItsSegment) {
    const fs::path arcLot = fs::path(std::getenv("ORVIK_SOURCE_DIR")) / "examples" / "arc_lot.dxf";
    struct Case {
        const char* setting;
        std::vector<std::string> steps;
        const char* registered;
    };
    const Case cases[] = {
        {"Timoku=1", {"自動", "8000,6000", "作成", kTableCorner}, "202.69"},
        {"Timoku=3", {"自動", "8000,6000", "作成", kTableCorner}, "202"},
        {"Timoku=1", {"座標求積", "8000,6000", kTableCorner}, "202.69"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.steps.front());
        std::vector<std::string> args{arcLot.string(), "-o", P("out.dxf"), "--table-csv", P("table.csv"), "--set",
                                      c.setting};
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        const Result r = Run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto rows = ReadCsv(P("table.csv"));
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row[0] == "弓形"; }), 1);
        ASSERT_EQ(rows.back()[3], "地積");
        EXPECT_EQ(rows.back()[4].substr(0, rows.back()[4].find(' ')), c.registered);
    }
}

// A SIMA file by hand (layout: G00 header; A00, A01,<点番号>,<点名>,<X north>,<Y east>,<Z>, …
// A99; D00,<画地番号>,<画地名>,1, then B01,<点番号>,<点名>, per vertex and the first again, D99):
// a 20 × 10 m lot far above the example lot (X 100 … 110 m, Y 200 … 220 m) and a boundary mark
// 境界杭 (CP932 bytes) of no parcel.
const std::string kSimaLot =
    "G00,01,lot,\r\n"
    "A00,\r\n"
    "A01,1,K1,110.000,200.000,0.000,\r\n"
    "A01,2,K2,110.000,220.000,0.000,\r\n"
    "A01,3,K3,100.000,220.000,0.000,\r\n"
    "A01,4,K4,100.000,200.000,0.000,\r\n"
    "A01,5,\x8B\xAB\x8A\x45\x8D\x59,105.500,225.125,0.000,\r\n"
    "A99,\r\n"
    "D00,1,P1,1,\r\n"
    "B01,1,K1,\r\nB01,2,K2,\r\nB01,3,K3,\r\nB01,4,K4,\r\nB01,1,K1,\r\n"
    "D99,\r\n";

// --sima draws the parcel's sides and every name (X north = drawing y, metres × 1000); 座標求積
// runs on it, and --sima-out gives back the same corners in the table's order.
TEST_F(ProgramTest, SimaParcelDrawnTabulatedAndWrittenBack) {
    std::ofstream(P("lot.sim"), std::ios::binary) << kSimaLot;
    Result r = Run({lot_.string(), "-o", P("out.dxf"), "--sima", P("lot.sim"), "--sima-out", P("back.sim"), "座標求積",
                    "210000,105000", "240000,120000"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("sima: " + P("back.sim") + " (1 parcel)"), std::string::npos) << r.out;
    int sides = 0;
    std::vector<std::string> names;
    for (const cad::Entity& e : cad::dxf::LoadDxf(P("out.dxf")).entities) {
        if (e.erased) continue;
        if (e.type == "LINE" && e.layer == "H_HEN") {
            const auto& g = std::get<cad::LineGeom>(e.geometry);
            EXPECT_TRUE(g.start.x == 200000 || g.start.x == 220000) << g.start.x;
            EXPECT_TRUE(g.start.y == 100000 || g.start.y == 110000) << g.start.y;
            ++sides;
        }
        if (e.type == "TEXT" && e.layer == "H_TEXT") names.push_back(std::get<cad::TextGeom>(e.geometry).text);
    }
    EXPECT_EQ(sides, 4);
    // The file's names, which the table takes (座標求積 draws no K1 … of its own over them), and
    // the 画地名 inside the parcel and above the table.
    EXPECT_EQ(std::count(names.begin(), names.end(), "境界杭"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "K1"), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "P1"), 2);

    const SimaFile in = ReadSima(kSimaLot);
    const SimaFile back = ReadSima(ReadAll(P("back.sim")));
    ASSERT_EQ(back.parcels.size(), 1u);
    ASSERT_EQ(back.parcels[0].vertices.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        const SimaPoint& p = back.points[back.parcels[0].vertices[k]];
        EXPECT_EQ(p.name, in.points[k].name);
        EXPECT_DOUBLE_EQ(p.x, in.points[k].x);
        EXPECT_DOUBLE_EQ(p.y, in.points[k].y);
    }
}

// Two parcels sharing a side, as a field file has them: heights, a route section (F00 … F99 with
// a B01 of its own) and an end-of-file byte. Each gets its table; --sima-out writes the shared
// corners once, with the file's numbers, names and heights, each parcel with its 画地名; the
// skipped section is one note on standard error and the run succeeds.
TEST_F(ProgramTest, TwoSimaParcelsWrittenBackWithTheirIdentity) {
    const std::string file =
        "G00,01,lot,\r\nA00,\r\n"
        "A01,101,N1,110.000,200.000,5.250,\r\nA01,102,N2,110.000,210.000,5.300,\r\n"
        "A01,103,N3,100.000,210.000,,\r\nA01,104,N4,100.000,200.000,5.000,\r\n"
        "A01,105,N5,110.000,220.000,,\r\nA01,106,N6,100.000,220.000,,\r\nA99,\r\n"
        "F00,1,route,\r\nB01,101,N1,\r\nF99,\r\n"
        "D00,7,848-1,1,\r\nB01,101,N1,\r\nB01,102,N2,\r\nB01,103,N3,\r\nB01,104,N4,\r\nB01,101,N1,\r\nD99,\r\n"
        "D00,8,848-2,1,\r\nB01,102,N2,\r\nB01,105,N5,\r\nB01,106,N6,\r\nB01,103,N3,\r\nB01,102,N2,\r\nD99,\r\n"
        "\x1A";
    std::ofstream(P("two.sim"), std::ios::binary) << file;
    const Result r = Run({lot_.string(), "-o", P("out.dxf"), "--sima", P("two.sim"), "--sima-out", P("back.sim"), "座標求積",
                          "205000,105000", "240000,120000", "座標求積", "215000,105000", "260000,140000"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "orvik: " + P("two.sim") + ": lines 10-12: F00 … F99 (路線) not used here, passed over\n");
    EXPECT_NE(r.out.find("(2 parcels)"), std::string::npos) << r.out;

    const SimaFile in = ReadSima(file);
    const SimaFile back = ReadSima(ReadAll(P("back.sim")));
    ASSERT_EQ(back.points.size(), 6u);
    for (const SimaPoint& p : back.points) {
        const auto same = std::find_if(in.points.begin(), in.points.end(), [&](const SimaPoint& q) { return q.number == p.number; });
        ASSERT_NE(same, in.points.end()) << p.number;
        EXPECT_EQ(p.name, same->name);
        EXPECT_DOUBLE_EQ(p.x, same->x);
        EXPECT_DOUBLE_EQ(p.y, same->y);
        EXPECT_EQ(p.z, same->z);
    }
    ASSERT_EQ(back.parcels.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.parcels[i].number, in.parcels[i].number);
        EXPECT_EQ(back.parcels[i].name, in.parcels[i].name);
        EXPECT_TRUE(back.parcels[i].closed);
        std::vector<std::string> numbers, wanted;
        for (std::size_t v : back.parcels[i].vertices) numbers.push_back(back.points[v].number);
        for (std::size_t v : in.parcels[i].vertices) wanted.push_back(in.points[v].number);
        // The table walks clockwise from the top-left corner: the same ring, perhaps from another start.
        std::rotate(wanted.begin(), std::find(wanted.begin(), wanted.end(), numbers.front()), wanted.end());
        EXPECT_EQ(numbers, wanted);
    }
}

// A malformed record stops the run before the drawing is touched: nothing is written.
TEST_F(ProgramTest, MalformedSimaFileIsOneErrorAndWritesNothing) {
    std::string broken = kSimaLot;
    broken.replace(broken.find("B01,3,K3"), 8, "B01,7,K7");
    std::ofstream(P("lot.sim"), std::ios::binary) << broken;
    const Result r = Run({lot_.string(), "-o", P("out.dxf"), "--sima", P("lot.sim")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "orvik: " + P("lot.sim") + ": line 12: B01 names point 7, which no A01 gives\n");
    EXPECT_FALSE(fs::exists(P("out.dxf")));
}

// The line a step printed on standard output, without its end.
std::string StepLine(const std::string& out, const std::string& step) {
    const std::size_t at = out.find(step + ": ");
    if (at == std::string::npos) return "";
    return out.substr(at, out.find('\n', at) - at);
}

// The cross-check after 自動 and 座標求積 on lots drawn as lines and on the example drawings: the
// coordinate area is the outline's, arcs included; a lot with an arc side names the arc's
// segment, by which its tables, from the chord, fall short.
TEST_F(ProgramTest, CrossCheckCountsArcSidesOfTheOutline) {
    // examples/make_arc_lot.py: a 16 × 12 m lot whose road side is an arc of radius 32.5 m.
    const double sweep = 2 * std::asin(8000.0 / 32500);
    const double arcSegment = 32.5 * 32.5 / 2 * (sweep - std::sin(sweep));
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> corners;  // drawn as lines; none: the example file
        const char* example;
        std::string inside;
        double chordArea;  // m², the outline with straight sides
        double arcArea;    // m², what its arc sides add
    };
    const Case cases[] = {
        {"square", {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, nullptr, "5000,5000", 100, 0},
        {"L-shape", {{0, 0}, {12000, 0}, {12000, 5000}, {5000, 5000}, {5000, 10000}, {0, 10000}}, nullptr,
         "2000,2000", 85, 0},
        {"arc lot", {}, "arc_lot.dxf", "8000,6000", 192, arcSegment},
        {"example lot", {}, "lot.dxf", kInside, LotArea() / 1e6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path drawing = dir_ / "lines.dxf";
        if (c.example) {
            drawing = fs::path(std::getenv("ORVIK_SOURCE_DIR")) / "examples" / c.example;
        } else {
            cad::Drawing d;
            for (std::size_t i = 0; i < c.corners.size(); ++i) {
                const auto [x1, y1] = c.corners[i];
                const auto [x2, y2] = c.corners[(i + 1) % c.corners.size()];
                cad::AddLine(d, {x1, y1, 0}, {x2, y2, 0});
            }
            cad::dxf::SaveDxf(d, drawing);
        }
        Result r = Run({drawing.string(), "-o", P("out.dxf"), "自動", c.inside});
        ASSERT_EQ(r.status, 0) << r.err;
        const CheckLine check = CheckLineOf(r.out, "step 1 (自動)");
        EXPECT_NEAR(check.coordinates, c.chordArea + c.arcArea, 1e-4) << r.out;
        EXPECT_NEAR(check.table, c.chordArea, 0.15) << r.out;
        const std::string line = StepLine(r.out, "step 1 (自動)");
        char note[64];
        std::snprintf(note, sizeof note, "（弧を含む：弓形 +%.4f m²）", c.arcArea);
        EXPECT_EQ(line.ends_with(note), c.arcArea > 0) << line;
        EXPECT_EQ(line.find("弧") != std::string::npos, c.arcArea > 0) << line;
        // 座標求積 lists the corners only: its check names the same arcs.
        Result coordinates = Run({drawing.string(), "-o", P("out.dxf"), "座標求積", c.inside, kTableCorner});
        ASSERT_EQ(coordinates.status, 0) << coordinates.err;
        const CheckLine table = CheckLineOf(coordinates.out, "step 1 (座標求積)");
        EXPECT_NEAR(table.coordinates, c.chordArea + c.arcArea, 1e-4) << coordinates.out;
        EXPECT_NEAR(table.table, c.chordArea, 0.01) << coordinates.out;
        const std::string tableLine = StepLine(coordinates.out, "step 1 (座標求積)");
        EXPECT_EQ(tableLine.ends_with(note), c.arcArea > 0) << tableLine;
    }
}

TEST_F(ProgramTest, ReportHasEveryStepsTrianglesChecksAndMessages) {
    Result r = Run({lot_.string(), "-o", P("out.dxf"), "--report", P("run.json"), "自動", kInside, "作成",
                    kTableCorner, "auto", "50000,50000"});
    ASSERT_EQ(r.status, 1) << r.err;
    // Read back by Python's own JSON reader: steps, triangles per step, checks, messages.
    const std::string script =
        "import json,sys\n"
        "d=json.load(open(sys.argv[1]))\n"
        "print(' '.join('%s:%d:%d:%d' % (s['command'], len(s['triangles']), len(s['checks']), len(s['messages']))"
        " for s in d['steps']))\n"
        "t=d['steps'][1]['triangles'][0]; print(t['number'], '%.4f' % sum(x['area'] for x in d['steps'][0]['triangles']))\n";
    const ScriptRun run = RunPython(script, {P("run.json")});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& output = run.output;
    char area[32];
    std::snprintf(area, sizeof area, "%.4f", LotArea() / 1e6);
    EXPECT_EQ(output, "auto:9:1:0 table:9:1:0 auto:0:0:1\n1 " + std::string(area) + "\n");
}

// Every cell of both tables read back by openpyxl against the CSV of the same run: numbers
// equal as numbers, texts as texts; the first total is a formula whose cached value is the text.
TEST_F(ProgramTest, WorkbookHoldsTheTablesAsTheDrawingShowsThem) {
#ifndef ORVIK_XLSX
    ORVIK_SKIP_WITHOUT("libxlsxwriter");
#else
    Result r = Run({lot_.string(), "-o", P("out.dxf"), "--table-csv", P("t.csv"), "--table-xlsx", P("t.xlsx"),
                    "自動", kInside, "作成", kTableCorner, "座標求積", kInside, "30000,30000"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string script =
        "import csv,sys,openpyxl\n"
        "tables=[[]]\n"
        "for row in csv.reader(open(sys.argv[1],encoding='utf-8')):\n"
        "    tables[-1].append(row) if row else tables.append([])\n"
        "values=openpyxl.load_workbook(sys.argv[2],data_only=True)\n"
        "formulas=openpyxl.load_workbook(sys.argv[2])\n"
        "print(' '.join(values.sheetnames))\n"
        "bad=0\n"
        "for t,name in zip(tables,values.sheetnames):\n"
        "    for r,row in enumerate(t):\n"
        "        for c,text in enumerate(row):\n"
        "            v=values[name].cell(r+1,c+1).value\n"
        "            try: ok=v==float(text) and r>0\n"
        "            except ValueError: ok=False\n"
        "            ok=ok or (v if v is not None else '')==text\n"
        "            if not ok: bad+=1; print('cell',name,r,c,repr(text),repr(v))\n"
        "    print(name, [c.value for row in formulas[name].iter_rows() for c in row\n"
        "                 if isinstance(c.value,str) and c.value.startswith('=')])\n"
        "print('bad',bad)\n";
    const ScriptRun run = RunPython(script, {P("t.csv"), P("t.xlsx")});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& output = run.output;
    // After the split the picked point lies in one triangle: the coordinate table has three points.
    const int rows = kBoundaryVertices - 2 + 1;
    EXPECT_EQ(output, "求積表1 座標求積表1\n求積表1 ['=SUM(E2:E" + std::to_string(rows) +
                          ")']\n座標求積表1 ['=SUM(E2:E4)']\nbad 0\n");
#endif
}

TEST_F(ProgramTest, CoordinateTableOfTheExampleLot) {
    Result r = Run({lot_.string(), "-o", P("out.dxf"), "--table-csv", P("table.csv"), "座標求積", kInside,
                    kTableCorner});
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = ReadCsv(P("table.csv"));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kBoundaryVertices + 3));
    EXPECT_EQ(rows[0], (std::vector<std::string>{"点名", "X", "Y", "Xn-1−Xn+1", "倍面積"}));
    for (int i = 1; i <= kBoundaryVertices; ++i) EXPECT_EQ(rows[i][0], "K" + std::to_string(i));
    EXPECT_EQ(rows.back()[3], "面積");  // no 地目: nothing here is the registry's 地積
    EXPECT_NEAR(std::stod(rows.back()[4]), LotArea() / 1e6, 0.006);
    // The names stand in the drawing on the text layer, beside the table's own copies.
    int names = 0;
    for (const cad::Entity& e : cad::dxf::LoadDxf(P("out.dxf")).entities) {
        names += !e.erased && e.type == "TEXT" && e.layer == "H_TEXT" && std::get<cad::TextGeom>(e.geometry).text == "K1";
    }
    EXPECT_EQ(names, 2);
}

// With AllData=0 the table takes the number texts the user picks, then the corner.
TEST_F(ProgramTest, TableOfPickedNumbers) {
    ASSERT_EQ(Run({lot_.string(), "-o", P("a.dxf"), "auto", kInside}).status, 0);
    // The window reaches x 9000 and y 9000; a number text (one or two glyphs 400 high,
    // middle-centred) lies wholly inside when its centre is 600 inside those edges.
    std::vector<std::string> inWindow;
    for (const cad::Entity& e : cad::dxf::LoadDxf(P("a.dxf")).entities) {
        if (e.type != "TEXT" || e.xdata.empty()) continue;
        const auto& g = std::get<cad::TextGeom>(e.geometry);
        bool inside = g.alignment.x < 8400 && g.alignment.y < 8400;
        bool outside = g.alignment.x > 9600 || g.alignment.y > 9600;
        ASSERT_TRUE(inside || outside) << "number " << g.text << " straddles the window's edge";
        if (inside) inWindow.push_back(g.text);
    }
    ASSERT_FALSE(inWindow.empty());
    std::sort(inWindow.begin(), inWindow.end());
    Result r = Run({P("a.dxf"), "-o", P("b.dxf"), "--set", "AllData=0", "--table-csv",
                    P("table.csv"), "table", "window:-2000,-1000,9000,9000", kTableCorner});
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = ReadCsv(P("table.csv"));
    ASSERT_EQ(rows.size(), inWindow.size() + 3);
    std::vector<std::string> listed;
    for (std::size_t i = 1; i <= inWindow.size(); ++i) listed.push_back(rows[i][0]);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, inWindow);
}

TEST_F(ProgramTest, PickOutsideEveryRegionShowsTheMessageAndExitsOne) {
    std::string before = ReadAll(lot_);
    Result r = Run({lot_.string(), "auto", "50000,50000"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Acad_Orvik: 境界を作成できません．\n");
    // The drawing goes to the default output; the input stays as it was.
    EXPECT_EQ(ReadAll(lot_), before);
    cad::Drawing out = cad::dxf::LoadDxf(P("lot.out.dxf"));
    EXPECT_TRUE(Records(out).empty());
}

TEST_F(ProgramTest, UnreadableDrawingsGiveOneLineAndStatusTwo) {
    std::ofstream(P("garbage.dxf")) << "this is not a drawing\n";
    std::ofstream(P("truncated.dxf")) << ReadAll(lot_).substr(0, 5000);
    for (const std::string& file : {P("missing.dxf"), P("garbage.dxf"), P("truncated.dxf"), dir_.string()}) {
        Result r = Run({file, "auto", kInside});
        EXPECT_EQ(r.status, 2) << file;
        EXPECT_EQ(r.err.rfind("orvik: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(fs::exists(P("missing.out.dxf")));
    for (const std::string& settings : {P("none.ini"), dir_.string()}) {
        Result noSettings = Run({lot_.string(), "--settings", settings});
        EXPECT_EQ(noSettings.status, 2) << settings;
        EXPECT_EQ(noSettings.err, "orvik: cannot read the settings file " + settings + "\n");
    }
    Result unwritable = Run({lot_.string(), "-o", P("no/such/dir/out.dxf")});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_EQ(std::count(unwritable.err.begin(), unwritable.err.end(), '\n'), 1) << unwritable.err;
}

TEST_F(ProgramTest, NoStepIsARoundTripAndOutputMayNameTheInput) {
    Result r = Run({lot_.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    cad::Drawing in = cad::dxf::LoadDxf(lot_);
    cad::Drawing out = cad::dxf::LoadDxf(P("lot.out.dxf"));
    EXPECT_EQ(out.entities.size(), in.entities.size());
    EXPECT_EQ(EzdxfAudit(P("lot.out.dxf")), "");
    // -o naming the input overwrites it, as asked.
    Result inPlace = Run({lot_.string(), "-o", lot_.string(), "split", kInside});
    ASSERT_EQ(inPlace.status, 0) << inPlace.err;
    EXPECT_EQ(CountOn(cad::dxf::LoadDxf(lot_), "LINE", "H_HEN"), kBoundaryVertices - 3);
}

TEST_F(ProgramTest, AnswersNotAskedForAndCancelledPrompts) {
    Result extra = Run({lot_.string(), "max", "1,2"});
    EXPECT_EQ(extra.status, 1);
    EXPECT_NE(extra.err.find("step 1 (max): 1 answer was not asked for"), std::string::npos)
        << extra.err;
    // An answer cancel cancels the prompt: the quiet command ends without a message.
    Result cancelled = Run({lot_.string(), "length", "cancel"});
    EXPECT_EQ(cancelled.status, 0) << cancelled.err;
    EXPECT_EQ(cancelled.err, "");
    // A prompt with no answer left: the step and what it asked for are named, later steps do not
    // run and no drawing is written.
    struct Case {
        std::vector<std::string> steps;
        std::string err;
    };
    const Case missing[] = {
        {{"auto"}, "step 1 (auto): no answer for a point at the prompt"},
        {{"max", "length"}, "step 2 (length): no answer for a point on a side at the prompt \"長さ記入の1辺を選択 :\""},
        {{"group", "auto", kInside}, "step 1 (group): no answer for a selection"},
        {{"auto", kInside, "table"}, "step 2 (table): no answer for a point at the prompt \"挿入点を指定"},
    };
    for (const Case& c : missing) {
        std::vector<std::string> args{lot_.string(), "-o", P("missing.dxf")};
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        Result r = Run(args);
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_NE(r.err.find("orvik: " + c.err), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(P("missing.dxf"))) << c.err;
    }
}

// 分割 then 群選択 over the whole lot finds every triangle of the split, also where the outline
// has a vertex inside a drawn side (a neighbour's line meets it): the table is the lot's area.
TEST_F(ProgramTest, GroupAfterSplitFindsEveryTriangle) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<double, double>>> lines;  // polylines drawn as lines; none: an example
        std::string inside;
        std::size_t triangles;
        double area;  // m²
        const char* example = "lot.dxf";
    };
    const Case cases[] = {
        {"square", {{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}}}, "5000,5000", 2, 100},
        {"L-shape",
         {{{0, 0}, {12000, 0}, {12000, 5000}, {5000, 5000}, {5000, 10000}, {0, 10000}, {0, 0}}},
         "2000,2000", 4, 85},
        {"T-junction: a neighbour's line ends on two sides",
         {{{0, 0}, {10000, 0}, {10000, 8000}, {0, 8000}, {0, 0}}, {{4000, -6000}, {4000, 0}},
          {{10000, 3000}, {16000, 3000}}},
         "5000,5000", 4, 80},
        {"example lot", {}, kInside, kBoundaryVertices - 2, LotArea() / 1e6},
        // The split draws the arc's chord: the triangle on it has all three sides.
        {"arc lot", {}, "8000,6000", 2, 192, "arc_lot.dxf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path drawing = fs::path(std::getenv("ORVIK_SOURCE_DIR")) / "examples" / c.example;
        if (!c.lines.empty()) {
            drawing = dir_ / "lines.dxf";
            cad::Drawing d;
            for (const auto& run : c.lines) {
                for (std::size_t i = 1; i < run.size(); ++i)
                    cad::AddLine(d, {run[i - 1].first, run[i - 1].second, 0}, {run[i].first, run[i].second, 0});
            }
            cad::dxf::SaveDxf(d, drawing);
        }
        Result r = Run({drawing.string(), "-o", P("out.dxf"), "分割", c.inside, "群選択", "all"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Records(cad::dxf::LoadDxf(P("out.dxf"))).size(), c.triangles);
        EXPECT_NEAR(CheckLineOf(r.out, "step 2 (群選択)").table, c.area, 0.15) << r.out;
    }
}

// A lot on a road edge that runs past both its corners: a window round the lot after 分割 leaves
// out the road edge and so the triangle on it. The check names the missing triangle of the
// outline, the report counts it, and the run ends with status 1; a crossing takes them all.
TEST_F(ProgramTest, GroupByWindowThatMissesATriangleOfTheSplitExitsOne) {
    cad::Drawing d;
    cad::AddLine(d, {-5000, 0, 0}, {15000, 0, 0});
    const std::vector<cad::Point3> rest{{10000, 0, 0}, {12000, 6000, 0}, {6000, 10000, 0}, {0, 8000, 0}, {-2000, 4000, 0}, {0, 0, 0}};
    for (std::size_t i = 0; i + 1 < rest.size(); ++i) cad::AddLine(d, rest[i], rest[i + 1]);
    cad::dxf::SaveDxf(d, P("road.dxf"));

    Result window = Run({P("road.dxf"), "-o", P("out.dxf"), "--report", P("run.json"), "分割", "5000,4000", "群選択",
                         "window:-3000,-1000,13000,11000"});
    EXPECT_EQ(window.status, 1) << window.err;
    EXPECT_NE(window.out.find("（輪郭の三角形 4 個のうち 1 個が表にありません）"), std::string::npos) << window.out;
    EXPECT_NEAR(CheckLineOf(window.out, "step 2 (群選択)").coordinates, 104, 1e-4) << window.out;
    EXPECT_NE(window.err.find("step 2 (群選択): triangles of a traced outline are missing"), std::string::npos)
        << window.err;
    const ScriptRun report = RunPython(
        "import json,sys\n"
        "d=json.load(open(sys.argv[1]))\n"
        "print(d['steps'][1]['checks'][-1]['missing'])\n",
        {P("run.json")});
    EXPECT_EQ(report.output, "[{'missing': 1, 'of': 4}]\n");

    Result crossing = Run({P("road.dxf"), "-o", P("out.dxf"), "分割", "5000,4000", "群選択", "crossing:13000,11000,-3000,-1000"});
    EXPECT_EQ(crossing.status, 0) << crossing.err;
    EXPECT_EQ(crossing.out.find("個が表にありません"), std::string::npos) << crossing.out;
}

// With Yumigata=1 the coordinate table of the arc lot has a row 弓形 and its 面積 includes the
// arc: table and coordinates agree within rounding.
TEST_F(ProgramTest, ArcRowsMakeTheCoordinateTableIncludeTheArc) {
    const fs::path arcLot = fs::path(std::getenv("ORVIK_SOURCE_DIR")) / "examples" / "arc_lot.dxf";
    Result r = Run({arcLot.string(), "-o", P("out.dxf"), "--table-csv", P("table.csv"), "--set", "Yumigata=1",
                    "座標求積", "8000,6000", kTableCorner});
    ASSERT_EQ(r.status, 0) << r.err;
    const CheckLine check = CheckLineOf(r.out, "step 1 (座標求積)");
    EXPECT_NEAR(check.table, check.coordinates, 0.0002) << r.out;
    const auto rows = ReadCsv(P("table.csv"));
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[rows.size() - 3][0], "弓形");
    EXPECT_EQ(rows[rows.size() - 3][2], "R32.500");
    EXPECT_EQ(rows.back()[4], "202.70");
}

// 群選択 over a rectangle with both diagonals finds four triangles that cover it twice: the
// check names the pairs that overlap.
TEST_F(ProgramTest, GroupNamesOverlappingTriangles) {
    cad::Drawing d;
    const std::pair<double, double> corners[] = {{0, 0}, {10000, 0}, {10000, 8000}, {0, 8000}};
    for (int i = 0; i < 4; ++i)
        cad::AddLine(d, {corners[i].first, corners[i].second, 0}, {corners[(i + 1) % 4].first, corners[(i + 1) % 4].second, 0});
    cad::AddLine(d, {0, 0, 0}, {10000, 8000, 0});
    cad::AddLine(d, {10000, 0, 0}, {0, 8000, 0});
    cad::dxf::SaveDxf(d, dir_ / "crossed.dxf");
    Result r = Run({P("crossed.dxf"), "-o", P("out.dxf"), "群選択", "all"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NEAR(CheckLineOf(r.out, "step 1 (群選択)").table, 160, 0.01) << r.out;
    const std::string line = StepLine(r.out, "step 1 (群選択)");
    EXPECT_TRUE(line.ends_with("（重なり：1と2、1と3、2と4、3と4）")) << line;
}

// A drawing of lines: each run of corners drawn as lines from one to the next.
void SaveLines(const std::vector<std::vector<std::pair<double, double>>>& runs, const fs::path& file) {
    cad::Drawing d;
    for (const auto& run : runs) {
        for (std::size_t i = 1; i < run.size(); ++i)
            cad::AddLine(d, {run[i - 1].first, run[i - 1].second, 0}, {run[i].first, run[i].second, 0});
    }
    cad::dxf::SaveDxf(d, file);
}

// The window around the first number text of a drawing, wide enough to hold it whole.
std::string WindowAroundFirstNumber(const cad::Drawing& d) {
    for (const cad::Entity& e : d.entities) {
        if (e.erased || e.type != "TEXT" || e.xdata.empty()) continue;
        const auto& at = std::get<cad::TextGeom>(e.geometry).alignment;
        std::ostringstream s;
        s.precision(12);
        s << "window:" << at.x - 600 << "," << at.y - 600 << "," << at.x + 600 << "," << at.y + 600;
        return s.str();
    }
    return "";
}

// 作成 knows the whole lot from the numbers' lot records: with Yumigata=1 its rows 弓形 make the
// table agree with the coordinates within rounding; a table of some numbers names how many of
// the outline's triangles it leaves out and still compares with the whole outline; overlapping
// triangles are named after 作成 as after 群選択.
TEST_F(ProgramTest, TableIsCheckedAgainstTheWholeLot) {
    const double sweep = 2 * std::asin(8000.0 / 32500);
    const double arcSegment = 32.5 * 32.5 / 2 * (sweep - std::sin(sweep));
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<double, double>>> lines;  // none: the example
        const char* example;
        std::string inside;  // none: 群選択 of everything instead of 自動
        double area;         // m², arcs included
        int triangles;
        const char* overlaps = "";
    };
    const Case cases[] = {
        {"square", {{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}}}, nullptr, "5000,5000", 100, 2},
        {"L-shape", {{{0, 0}, {12000, 0}, {12000, 5000}, {5000, 5000}, {5000, 10000}, {0, 10000}, {0, 0}}}, nullptr,
         "2000,2000", 85, 4},
        {"T-junction",
         {{{0, 0}, {10000, 0}, {10000, 8000}, {0, 8000}, {0, 0}}, {{4000, -6000}, {4000, 0}}, {{10000, 3000}, {16000, 3000}}},
         nullptr, "5000,5000", 80, 4},
        {"example lot", {}, "lot.dxf", kInside, LotArea() / 1e6, kBoundaryVertices - 2},
        {"arc lot", {}, "arc_lot.dxf", "8000,6000", 192 + arcSegment, 2},
        {"overlapping triangles",
         {{{0, 0}, {10000, 0}, {10000, 8000}, {0, 8000}, {0, 0}}, {{0, 0}, {10000, 8000}}, {{10000, 0}, {0, 8000}}},
         nullptr, "", 80, 4, "（重なり：1と2、1と3、2と4、3と4）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path drawing = dir_ / "lines.dxf";
        if (c.example) drawing = fs::path(std::getenv("ORVIK_SOURCE_DIR")) / "examples" / c.example;
        else SaveLines(c.lines, drawing);
        std::vector<std::string> args{drawing.string(), "-o", P("a.dxf"), "--set", "Yumigata=1"};
        if (c.inside.empty()) args.insert(args.end(), {"群選択", "all", "作成", kTableCorner});
        else args.insert(args.end(), {"自動", c.inside, "作成", kTableCorner});
        Result whole = Run(args);
        ASSERT_EQ(whole.status, 0) << whole.err;
        const CheckLine check = CheckLineOf(whole.out, "step 2 (作成)");
        EXPECT_NEAR(check.coordinates, c.area, 1e-3) << whole.out;
        const std::string line = StepLine(whole.out, "step 2 (作成)");
        EXPECT_EQ(line.find(" of "), std::string::npos) << line;
        if (*c.overlaps) {
            EXPECT_TRUE(line.ends_with(c.overlaps)) << line;
            continue;
        }
        EXPECT_NEAR(check.table, check.coordinates, 0.15) << whole.out;
        EXPECT_EQ(line.find("重なり"), std::string::npos) << line;

        // A table of the numbers in a window around one of them.
        const std::string window = WindowAroundFirstNumber(cad::dxf::LoadDxf(P("a.dxf")));
        Result some = Run({P("a.dxf"), "-o", P("b.dxf"), "--set", "AllData=0", "--table-csv", P("table.csv"), "--report",
                           P("run.json"), "作成", window, kTableCorner});
        ASSERT_EQ(some.status, 0) << some.err;
        // The CSV holds the drawing's tables: the whole one of the first run, then this one.
        const auto rows = ReadCsv(P("table.csv"));
        const auto last = std::find_if(rows.rbegin(), rows.rend(), [](const auto& row) {
            return row.empty() || (row.size() == 1 && row[0].empty());
        });
        ASSERT_NE(last, rows.rend()) << "one table only";
        const int listed = static_cast<int>(last - rows.rbegin()) - 3;
        ASSERT_GE(listed, 1);
        ASSERT_LT(listed, c.triangles);
        const std::string note = "（輪郭の三角形 " + std::to_string(c.triangles) + " 個のうち " +
                                 std::to_string(c.triangles - listed) + " 個が表にありません）";
        EXPECT_TRUE(StepLine(some.out, "step 1 (作成)").ends_with(note)) << some.out;
        EXPECT_NEAR(CheckLineOf(some.out, "step 1 (作成)").coordinates, c.area, 1e-3) << some.out;
        EXPECT_NE(ReadAll(P("run.json")).find("\"missing\": [{\"missing\": " + std::to_string(c.triangles - listed) +
                                              ", \"of\": " + std::to_string(c.triangles) + "}]"),
                  std::string::npos);
    }
}

// A triangle added to the numbered lot by 基準線, a-b反転 or ２辺指示 is checked with the whole
// lot: built into it, its overlaps with the lot's triangles are named and the table counts
// their ground twice; built outside, the ground grows by it.
TEST_F(ProgramTest, TrianglesAddedLaterAreCheckedWithTheWholeLot) {
    struct Case {
        std::vector<std::string> steps;  // after 自動
        std::string step;                // the label of the step whose line is read
        bool inside;
    };
    const Case cases[] = {
        {{"基準線", "200,2050", "3000,2050"}, "step 2 (基準線)", true},
        {{"基準線", "200,2050", "3000,2050", "a-b反転"}, "step 3 (a-b反転)", true},
        {{"基準線", "200,2050", "-3000,2050"}, "step 2 (基準線)", false},
        {{"２辺指示", "-250,6950", "200,2050"}, "step 2 (２辺指示)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        std::vector<std::string> args{lot_.string(), "-o", P("out.dxf"), "自動", kInside};
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        Result r = Run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const CheckLine check = CheckLineOf(r.out, c.step);
        const std::string line = StepLine(r.out, c.step);
        EXPECT_GT(check.table, LotArea() / 1e6 + 1) << r.out;
        EXPECT_GE(check.coordinates, LotArea() / 1e6 - 1e-3) << r.out;
        if (c.inside) {
            EXPECT_GT(check.table - check.coordinates, 1) << r.out;  // ground counted twice
            EXPECT_NE(line.find("と10）"), std::string::npos) << line;
        } else {
            EXPECT_NEAR(check.table, check.coordinates, 0.2) << r.out;
            EXPECT_EQ(line.find("重なり"), std::string::npos) << line;
        }
    }
}

// A drawing annotated before numbers had lot records keeps the check against its records' sides.
TEST_F(ProgramTest, NumbersWithoutLotRecordsKeepTheCheckOfTheirSides) {
    ASSERT_EQ(Run({lot_.string(), "-o", P("a.dxf"), "自動", kInside}).status, 0);
    cad::Drawing old = cad::dxf::LoadDxf(P("a.dxf"));
    for (cad::Entity& e : old.entities)
        e.modified |= std::erase_if(e.xdata, [](const cad::XDataApp& x) { return x.app == "LT_ORVIK_LOT"; }) > 0;
    cad::dxf::SaveDxf(old, P("old.dxf"));
    Result r = Run({P("old.dxf"), "-o", P("b.dxf"), "--set", "AllData=0", "--table-csv", P("table.csv"), "作成",
                    WindowAroundFirstNumber(old), kTableCorner});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = ReadCsv(P("table.csv"));
    ASSERT_EQ(rows.size(), 4u);
    const CheckLine check = CheckLineOf(r.out, "step 1 (作成)");
    EXPECT_NEAR(check.coordinates, std::stod(rows[1][4]), 0.01) << r.out;
    EXPECT_EQ(StepLine(r.out, "step 1 (作成)").find("（"), std::string::npos) << r.out;
}

// --report has the triangle 基準線 built and the figures of 座標求積.
TEST_F(ProgramTest, ReportHasBaselineTrianglesAndCoordinateFigures) {
    Result r = Run({lot_.string(), "-o", P("out.dxf"), "--report", P("run.json"), "座標求積", kInside, kTableCorner,
                    "基準線", "200,2050"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string script =
        "import json,sys\n"
        "d=json.load(open(sys.argv[1]))\n"
        "c,b=d['steps']\n"
        "print(len(b['triangles']), b['triangles'][0]['number'], len(b['checks']))\n"
        "print(len(c['checks']), '%.2f' % c['checks'][0]['table'], '%.2f' % c['checks'][0]['coordinates'])\n";
    const ScriptRun run = RunPython(script, {P("run.json")});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& output = run.output;
    char figures[64];
    std::snprintf(figures, sizeof figures, "1 %.2f %.2f", LotArea() / 1e6, LotArea() / 1e6);
    EXPECT_EQ(output, "1 1 1\n" + std::string(figures) + "\n");
}

// The drawing tools on the annotated lot: rotate a text, move a number with a leader.
TEST_F(ProgramTest, ToolsRunThroughTheCommandLine) {
    ASSERT_EQ(Run({lot_.string(), "-o", P("a.dxf"), "auto", kInside}).status, 0);
    cad::Drawing a = cad::dxf::LoadDxf(P("a.dxf"));
    cad::Point3 centre;
    for (const cad::Entity& e : a.entities) {
        if (e.type == "CIRCLE") centre = std::get<cad::CircleGeom>(e.geometry).center;
    }
    auto at = [](double x, double y) {
        std::ostringstream s;
        s.precision(12);
        s << x << "," << y;
        return s.str();
    };
    // The number taken by a window round it or by a point on its circle.
    const std::string selections[] = {
        "window:" + at(centre.x - 600, centre.y - 600) + "," + at(centre.x + 600, centre.y + 600),
        at(centre.x + 500, centre.y),
    };
    for (const std::string& selection : selections) {
        SCOPED_TRACE(selection);
        // 123番5 stands middle-centred at (25000, 5000).
        Result r = Run({P("a.dxf"), "-o", P("b.dxf"), "番号移動", selection, at(centre.x + 3000, centre.y),
                        "文字回転", "25000,5000"});
        ASSERT_EQ(r.status, 0) << r.err;
        cad::Drawing b = cad::dxf::LoadDxf(P("b.dxf"));
        int leaders = 0;
        for (const cad::Entity& e : b.entities) {
            if (e.erased) continue;
            if (e.type == "LEADER") {
                ++leaders;
                const auto& g = std::get<cad::LeaderGeom>(e.geometry);
                ASSERT_EQ(g.vertices.size(), 2u);
                EXPECT_NEAR(g.vertices[0].x, centre.x, 1e-3);
                EXPECT_NEAR(g.vertices[1].x, centre.x + 3000 - 500, 1e-3);  // rim of the moved circle
                EXPECT_NEAR(g.vertices[1].y, centre.y, 1e-3);
            }
            if (e.type == "TEXT" && std::get<cad::TextGeom>(e.geometry).text == "123番5") {
                EXPECT_NEAR(std::get<cad::TextGeom>(e.geometry).rotation, std::numbers::pi, 1e-9);
            }
        }
        EXPECT_EQ(leaders, 1);
        EXPECT_EQ(EzdxfAudit(P("b.dxf")), "");
    }
    // A point on nothing: refused with what to select, the new centre left over.
    Result nothing = Run({P("a.dxf"), "-o", P("c.dxf"), "番号移動", "90000,90000", "1,1"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_NE(nothing.err.find("番号を選択してください"), std::string::npos) << nothing.err;
}

// Every command of the window runs through orvik: its status, its message, and what it leaves
// (number records) in the drawing.
TEST_F(ProgramTest, EveryCommandRuns) {
    struct Case {
        std::vector<std::string> steps;
        int status;
        std::string err;  // a part of standard error ("" = none at all)
        std::size_t records;
    };
    const std::size_t triangles = kBoundaryVertices - 2;
    const Case cases[] = {
        {{"split", kInside}, 0, "", 0},
        {{"point", kInside}, 0, "", triangles},
        // Four triangles have a side that is only part of a drawn side (from where a
        // neighbour's line meets it to a corner): the group finds them too.
        {{"split", kInside, "group", "all"}, 0, "", triangles},
        // The lot's west sides P7–P8 (a line) and P8–P0 (polyline): the third side is drawn.
        {{"two-sides", "-250,6950", "200,2050"}, 0, "", 1},
        {{"two-sides", "9250,-6000", "19000,4000"}, 1, "Acad_Orvik: ", 0},
        {{"baseline", "200,2050", "swap"}, 0, "", 1},
        // The second pick falls in one of the new triangles.
        {{"auto", kInside, "max", "auto", kInside}, 0, "", triangles + 1},
        {{"table", kTableCorner}, 1, "Acad_Orvik: 求積データが見つかりません．", 0},
        {{"length", "-250,6950"}, 0, "", 0},
        // A side pick at the length text on the side takes the side.
        {{"length", "9350,16700", "baseline", "9350,16800"}, 0, "", 1},
        {{"rotate", "7000,1300"}, 0, "", 0},
        {{"rotate", "-250,6950"}, 1, "IJcad_Orvik: TEXTではありません．", 0},
        {{"move-number", "all", "0,0"}, 1, "not asked for", 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{lot_.string(), "-o", P("out.dxf")};
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        Result r = Run(args);
        const std::string& name = c.steps[0] + (c.steps.size() > 2 ? " …" : "");
        EXPECT_EQ(r.status, c.status) << name << ": " << r.err;
        if (c.err.empty()) EXPECT_EQ(r.err, "") << name;
        else EXPECT_NE(r.err.find(c.err), std::string::npos) << name << ": " << r.err;
        cad::Drawing out = cad::dxf::LoadDxf(P("out.dxf"));
        EXPECT_EQ(Records(out).size(), c.records) << name;
        EXPECT_EQ(EzdxfAudit(P("out.dxf")), "") << name;
    }
    // 最大 after a first 自動 makes the second one continue the numbering.
    Result twice = Run({lot_.string(), "-o", P("twice.dxf"), "auto", kInside, "max", "auto", kInside});
    std::vector<int> numbers;
    for (const Record& rec : Records(cad::dxf::LoadDxf(P("twice.dxf")))) numbers.push_back(std::stoi(rec.text));
    std::sort(numbers.begin(), numbers.end());
    ASSERT_EQ(numbers.size(), triangles + 1);
    EXPECT_EQ(numbers.back(), static_cast<int>(triangles + 1));
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()) << "no number twice";
}

TEST_F(ProgramTest, HelpAndVersion) {
    Result help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("move-number | 番号移動"), std::string::npos);
    // Every key of the tool window's sections, each on a line of its own with what it sets.
    for (const settings::SettingKey& key : settings::kSettingKeys) {
        if (key.section == settings::kFormSection) continue;
        const std::size_t at = help.out.find("\n  " + std::string(key.key) + " ");
        ASSERT_NE(at, std::string::npos) << key.key;
        const std::string line = help.out.substr(at + 1, help.out.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find("[" + std::string(key.section) + "] "), std::string::npos) << line;
        EXPECT_NE(line.find(key.meaning), std::string::npos) << line;
        EXPECT_FALSE(key.meaning.empty()) << key.key;
    }
    for (const SheetKeyMeaning& key : SheetKeyMeanings()) {
        const std::size_t at = help.out.find("\n  " + std::string(key.key) + " ");
        ASSERT_NE(at, std::string::npos) << key.key;
        const std::string line = help.out.substr(at + 1, help.out.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find("[Orvik_Sheet] " + std::string(key.meaning)), std::string::npos) << line;
    }
    Result version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("orvik ", 0), 0u);
}

}  // namespace
// 座標求積 writes each side's length (筆界点間の距離) on the text layer, as 長さ記入 does, so that a
// sheet from coordinates alone has them; a side whose length is already written (after 自動)
// keeps its one text; Hencho=0 leaves them out.
TEST_F(ProgramTest, CoordinateTableWritesTheBoundaryLengths) {
    SaveLines({{{0, 0}, {10000, 0}, {10000, 8000}, {0, 8000}, {0, 0}}}, dir_ / "box.dxf");
    const std::string box = (dir_ / "box.dxf").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int tens, eights;  // texts 10.00 and 8.00 on the text layer
    };
    const Case cases[] = {
        {"座標求積", {"座標求積", "5000,4000", kTableCorner}, 2, 2},
        // 自動 splits the box along a diagonal: 座標求積 takes the lower triangle.
        {"自動 first", {"自動", "7000,2000", "座標求積", "7000,2000", kTableCorner}, 2, 2},
        {"off", {"--set", "Hencho=0", "座標求積", "5000,4000", kTableCorner}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{box, "-o", P("out.dxf")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = Run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        int tens = 0, eights = 0;
        for (const cad::Entity& e : cad::dxf::LoadDxf(P("out.dxf")).entities) {
            if (e.erased || e.type != "TEXT" || e.layer != "H_TEXT") continue;
            const std::string& text = std::get<cad::TextGeom>(e.geometry).text;
            tens += text == "10.00";
            eights += text == "8.00";
        }
        EXPECT_EQ(tens, c.tens);
        EXPECT_EQ(eights, c.eights);
    }
}

}  // namespace orvik::app::cli
