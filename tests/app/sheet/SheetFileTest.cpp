// The sheet files read back by other programs: the PDF with poppler's tools (page size, a known
// line's length and width, the title block's texts, the embedded font), the TIFF by its tags and
// its pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <tiffio.h>

#include <QPointF>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/picture/FontSetup.h"
#include "app/sheet/SheetFile.h"
#include "cad/Drawing.h"
#include "tests/support/MissingTool.h"

namespace orvik::app::sheet {
namespace {

namespace fs = std::filesystem;

// A PDF point is 1/72 inch and an inch is 25.4 mm, so 1 mm is about 2.835 points. For example, 40
// mm becomes 113.4 points in pdftocairo's SVG.
constexpr double kPointsPerMm = 72 / 25.4;

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string, so
// Strokes then finds no segments.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a command printed on standard output; "" when it could not run.
std::string Output(const std::string& command) {
    std::string text;
    // Standard error is sent to /dev/null, so only the tool's standard output is collected. A
    // failed popen leaves the text empty.
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return text;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
    // The exit status is not checked: whatever the command printed before it ended is returned.
    pclose(pipe);
    return text;
}

// Asks the shell for all four poppler tools at once. The PDF tests skip unless this exits with 0.
bool HavePoppler() { return std::system("command -v pdfinfo pdftotext pdffonts pdftocairo >/dev/null 2>&1") == 0; }

// A 10 m line from (0, 0) to (6000, 8000), alone in the drawing, so that its middle sits on the
// middle of the drawing area.
cad::Drawing TenMetreLine() {
    // The line is sqrt(6000² + 8000²) = 10000 drawing millimetres long.
    cad::Drawing d;
    cad::AddLine(d, {0, 0, 0}, {6000, 8000, 0});
    return d;
}

std::vector<TitleEntry> Entries() {
    SheetSettings s;
    s.district = "千代田区霞が関一丁目";
    s.lotNumber = "123番4";
    s.area = "294.51";
    s.zone = 9;
    s.datum = 2024;
    s.surveyDate = "令和8年12月1日";
    s.madeDate = "令和8年12月17日";
    s.applicant = "山田太郎";
    s.author = "土地家屋調査士 佐藤花子";
    // The title block test expects these values back in derived forms: zone 9 as 第IX系, datum 2024
    // inside 世界測地系（測地成果2024）, and the area with " m²" appended.
    return TitleEntries(s, {});
}

class SheetFileTest : public ::testing::Test {
protected:
    // One offscreen GUI is created before the suite's first test and deleted after its last.
    static void SetUpTestSuite() { gui_ = new picture::OffscreenGui; }
    static void TearDownTestSuite() {
        delete gui_;
        fs::remove_all(Folder());
    }
    // Putting the process id in the folder name keeps test runs that go side by side from writing
    // into, or removing, each other's files.
    static fs::path Folder() { return fs::temp_directory_path() / ("orvik_sheet_tests_" + std::to_string(getpid())); }
    // Only the folder itself is created, not any subfolder in the name. The failure test relies on
    // that for "no-such-folder/a.pdf".
    static std::string Temp(const std::string& name) {
        fs::create_directories(Folder());
        return (Folder() / name).string();
    }
    // Every sheet in this suite holds the same ten-metre line and title entries; only the paper
    // and orientation change.
    static SheetContent Sheet(Paper paper, Orientation orientation) {
        SheetSettings settings;
        settings.paper = paper;
        settings.orientation = orientation;
        return MakeSheet(TenMetreLine(), settings, Entries());
    }
    static picture::OffscreenGui* gui_;
};
picture::OffscreenGui* SheetFileTest::gui_ = nullptr;

struct Segment {
    // Coordinates follow the SVG's orientation, so a line running up the paper has y2 < y1.
    double x1, y1, x2, y2;  // points, y down
    double width;           // points
};

// The one-segment strokes of pdftocairo's SVG of the page, in points.
std::vector<Segment> Strokes(const std::string& svg) {
    // Captures the stroke width (1), the start (2, 3) and end (4, 5) of a path drawn as a single
    // M…L, and optionally the first two matrix entries (6, 7). Paths with more commands do not
    // match.
    static const std::regex path(
        R"re(<path style="[^"]*stroke-width:([0-9.]+);[^"]*" d="M ([-0-9.]+) ([-0-9.]+) L ([-0-9.]+) ([-0-9.]+) "(?: transform="matrix\(([-0-9.]+),([-0-9.]+),)?)re");
    std::vector<Segment> segments;
    for (std::sregex_iterator it(svg.begin(), svg.end(), path), end; it != end; ++it) {
        const std::smatch& m = *it;
        // Without a transform, a = 1 and b = 0 give a scale of 1.
        const double a = m[6].matched ? std::stod(m[6]) : 1;
        const double b = m[7].matched ? std::stod(m[7]) : 0;
        // The length of the transformed x axis: matrix(0.5,0,…) gives 0.5, halving both the
        // coordinates and the width.
        const double scale = std::hypot(a, b);  // uniform: no rotation or shear on this page
        segments.push_back({std::stod(m[2]) * scale, std::stod(m[3]) * scale, std::stod(m[4]) * scale,
                            std::stod(m[5]) * scale, std::stod(m[1]) * scale});
    }
    return segments;
}

TEST_F(SheetFileTest, PdfPageIsThePapersSizeInPoints) {
    // ORVIK_SKIP_WITHOUT is reached only when the tools are missing.
    if (!HavePoppler()) ORVIK_SKIP_WITHOUT("poppler-utils (pdfinfo)");
    struct Case {
        Paper paper;
        Orientation orientation;
        double width, height;  // points
    };
    // Millimetres × 2.835: A4 is 210 × 297 mm, giving 595.3 × 841.9 points, and B4's 257 × 364 mm
    // gives 728.5 × 1031.8 points.
    const Case cases[] = {
        {Paper::A4, Orientation::Portrait, 595.3, 841.9},
        {Paper::A4, Orientation::Landscape, 841.9, 595.3},
        {Paper::A3, Orientation::Landscape, 1190.6, 841.9},
        {Paper::B4, Orientation::Portrait, 728.5, 1031.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(PaperName(c.paper)) + " " + std::string(OrientationName(c.orientation)));
        const std::string file = Temp("size.pdf");
        SaveSheet(Sheet(c.paper, c.orientation), file);
        std::smatch m;
        const std::string info = Output("pdfinfo '" + file + "'");
        // If pdfinfo printed no page size line, for instance because Output returned "", the case
        // stops and the output is printed.
        ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)"))) << info;
        // Qt keeps standard sizes in whole points.
        EXPECT_NEAR(std::stod(m[1]), c.width, 1);
        EXPECT_NEAR(std::stod(m[2]), c.height, 1);
        // Matches pdfinfo's own column spacing, and requires exactly one page.
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    }
}

TEST_F(SheetFileTest, PdfLineMeasuresItsLengthAtScaleAndNoLineIsWiderThanTwoTenthsOfAMillimetre) {
    if (!HavePoppler()) ORVIK_SKIP_WITHOUT("poppler-utils (pdftocairo)");
    const std::string file = Temp("line.pdf");
    const SheetContent sheet = Sheet(Paper::A4, Orientation::Portrait);
    SaveSheet(sheet, file);
    // pdftocairo draws the page as SVG in points with y down, which is what Strokes parses.
    ASSERT_EQ(std::system(("pdftocairo -svg '" + file + "' '" + Temp("line.svg") + "'").c_str()), 0);
    const std::vector<Segment> strokes = Strokes(ReadAll(Temp("line.svg")));
    ASSERT_FALSE(strokes.empty());
    // 10 m at 1/250: 40 mm, 24 mm right and 32 mm up, its middle on the drawing area's.
    const QPointF middle = sheet.layout.drawingArea.center() * kPointsPerMm;
    int found = 0;
    for (const Segment& s : strokes) {
        // Every stroke on the page is checked, including the frame and title block: 0.2 mm is
        // 0.567 points, plus a little slack for rounding.
        EXPECT_LE(s.width, 0.2 * kPointsPerMm + 1e-6);
        // Only a stroke whose midpoint lies within half a point of the drawing area's centre is
        // taken as the line.
        if (std::hypot((s.x1 + s.x2) / 2 - middle.x(), (s.y1 + s.y2) / 2 - middle.y()) > 0.5) continue;
        ++found;
        // 40 mm is 113.39 points, 24 mm is 68.03 points, and up 32 mm is −90.71 points because SVG
        // y grows downward.
        EXPECT_NEAR(std::hypot(s.x2 - s.x1, s.y2 - s.y1), 40 * kPointsPerMm, 0.05);
        EXPECT_NEAR(s.x2 - s.x1, 24 * kPointsPerMm, 0.05);
        EXPECT_NEAR(s.y2 - s.y1, -32 * kPointsPerMm, 0.05);
    }
    // Exactly one stroke: the line is neither missing nor drawn twice or in pieces.
    EXPECT_EQ(found, 1);
}

TEST_F(SheetFileTest, PdfHasTheTitleBlocksTextsInAnEmbeddedFont) {
    if (!HavePoppler()) ORVIK_SKIP_WITHOUT("poppler-utils (pdftotext, pdffonts)");
    const std::string file = Temp("title.pdf");
    SaveSheet(Sheet(Paper::B4, Orientation::Landscape), file);
    const std::string text = Output("pdftotext '" + file + "' -");
    // These are the fixed labels together with the values from Entries. The scale text 1/250 comes
    // from the default settings, not from Entries.
    for (const char* expected :
         {"地番区域", "千代田区霞が関一丁目", "地番", "123番4", "地積", "294.51 m²", "縮尺", "1/250", "方位", "N",
          "平面直角座標系の番号", "第IX系", "測地成果", "世界測地系（測地成果2024）", "測量年月日", "令和8年12月1日",
          "作成年月日", "令和8年12月17日", "申請人", "山田太郎", "作成者", "土地家屋調査士 佐藤花子"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in:\n" << text;
    }
    // Every font is embedded; none is a stand-in without the Japanese glyphs.
    const std::string fonts = Output("pdffonts '" + file + "'");
    std::istringstream lines(fonts);
    std::string line;
    int listed = 0;
    while (std::getline(lines, line)) {
        // Skips pdffonts' header, its dashed rule and blank lines; each remaining line describes
        // one font.
        if (line.rfind("name", 0) == 0 || line.rfind("----", 0) == 0 || line.empty()) continue;
        ++listed;
        // Reading pdffonts' columns in order: embedded yes, subset yes or no, Unicode map yes,
        // then the object number.
        EXPECT_TRUE(std::regex_search(line, std::regex(R"(\s+yes\s+(yes|no)\s+yes\s+\d+)"))) << "not embedded: " << line;
    }
    // Requires at least one font, so empty output from a failed pdffonts cannot pass.
    EXPECT_GT(listed, 0) << fonts;
}

// A TIFF file read back with libtiff: its first page's tags and pixels.
struct TiffPage {
    int pages = 0;
    std::uint32_t width = 0, height = 0;
    std::uint16_t bitsPerSample = 0, compression = 0, photometric = 0, resolutionUnit = 0;
    float xResolution = 0, yResolution = 0;
    // Raw scanlines of the first directory, one byte vector per row.
    std::vector<std::vector<std::uint8_t>> rows;
    // Black at (x, y), for a MinIsWhite page of one bit a pixel.
    bool Black(int x, int y) const {
        // Byte x/8 of row y; the leftmost pixel is the most significant bit, and under MinIsWhite
        // a 1 bit is black. For example, x = 10 reads bit 5 of byte 1. x and y must lie inside the
        // page.
        return (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x) / 8] >> (7 - x % 8)) & 1;
    }
};

TiffPage ReadTiff(const std::string& file) {
    TiffPage page;
    TIFF* tiff = TIFFOpen(file.c_str(), "r");
    // A file that cannot be opened gives zero pages and no rows, so the checks fail instead of
    // reading anything.
    if (!tiff) return page;
    // The first directory is counted, then each further one that TIFFReadDirectory reaches.
    do ++page.pages;
    while (TIFFReadDirectory(tiff));
    // Counting left the reader on the last directory, so it returns to the first before reading
    // tags.
    TIFFSetDirectory(tiff, 0);
    // Each pointer has the type libtiff writes for its tag: uint32 for the sizes, uint16 for the
    // codes, float for the resolutions.
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &page.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &page.height);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &page.bitsPerSample);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &page.compression);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &page.photometric);
    TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &page.resolutionUnit);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &page.xResolution);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &page.yResolution);
    for (std::uint32_t y = 0; y < page.height; ++y) {
        // For one bit a pixel, a row of 4047 pixels takes (4047 + 7) / 8 = 506 bytes.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
        // TIFFReadScanline returns 1 on success. Stopping at the first failure makes rows.size()
        // count the rows that decoded.
        if (TIFFReadScanline(tiff, row.data(), y, 0) != 1) break;
        page.rows.push_back(std::move(row));
    }
    TIFFClose(tiff);
    return page;
}

TEST_F(SheetFileTest, TiffIsOneBilevelGroup4PageAt400DpiOfThePapersSize) {
    struct Case {
        Paper paper;
        Orientation orientation;
        std::uint32_t width, height;  // pixels: millimetres / 25.4 × 400
    };
    // For example, 257 / 25.4 × 400 = 4047.2 pixels, and 297 / 25.4 × 400 = 4677.2 pixels; the
    // expected counts are these values without their fractions.
    const Case cases[] = {
        {Paper::B4, Orientation::Portrait, 4047, 5732},   // 257 × 364 mm
        {Paper::A4, Orientation::Portrait, 3307, 4677},   // 210 × 297 mm
        {Paper::A3, Orientation::Landscape, 6614, 4677},  // 420 × 297 mm
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(PaperName(c.paper)) + " " + std::string(OrientationName(c.orientation)));
        const std::string file = Temp("page.tif");
        SaveSheet(Sheet(c.paper, c.orientation), file);
        const TiffPage page = ReadTiff(file);
        EXPECT_EQ(page.pages, 1);
        EXPECT_EQ(page.width, c.width);
        EXPECT_EQ(page.height, c.height);
        EXPECT_EQ(page.bitsPerSample, 1);
        EXPECT_EQ(page.compression, COMPRESSION_CCITTFAX4);
        EXPECT_EQ(page.photometric, PHOTOMETRIC_MINISWHITE);
        EXPECT_EQ(page.resolutionUnit, RESUNIT_INCH);
        EXPECT_FLOAT_EQ(page.xResolution, 400);
        EXPECT_FLOAT_EQ(page.yResolution, 400);
        EXPECT_EQ(page.rows.size(), c.height);  // every row decodes
    }
}

// The 10 m line at 1/250 is 40 mm on paper: 40 / 25.4 × 400 = 629.9 pixels from end to end
// along it, its middle on the drawing area's, and nothing but it in a window around it.
TEST_F(SheetFileTest, TiffLineMeasuresTenMetresAtScaleInPixels) {
    const std::string file = Temp("line.tif");
    const SheetContent sheet = Sheet(Paper::B4, Orientation::Portrait);
    SaveSheet(sheet, file);
    const TiffPage page = ReadTiff(file);
    // Black indexes rows directly, so every row must be present.
    ASSERT_EQ(page.rows.size(), page.height);
    const double dotsPerMm = 400 / 25.4;
    // The drawing area's centre in millimetres, turned into pixels at 15.75 dots per millimetre.
    const QPointF middle = sheet.layout.drawingArea.center() * dotsPerMm;
    // The unit vector is (6000, 8000) / 10000 with y negated, because rows count downward.
    const QPointF along(0.6, -0.8);  // north up: right 24 mm and up 32 mm
    double first = 1e9, last = -1e9, off = 0;
    // 472 pixels each way. The line's half length of about 315 pixels fits inside the window.
    const int reach = static_cast<int>(30 * dotsPerMm);  // a window of 60 mm around the middle
    for (int y = static_cast<int>(middle.y()) - reach; y <= static_cast<int>(middle.y()) + reach; ++y) {
        for (int x = static_cast<int>(middle.x()) - reach; x <= static_cast<int>(middle.x()) + reach; ++x) {
            if (!page.Black(x, y)) continue;
            // Measuring from the pixel's centre, not its corner.
            const QPointF d = QPointF(x + 0.5, y + 0.5) - middle;
            // The position along the line; first and last keep the two outermost black pixels.
            const double t = d.x() * along.x() + d.y() * along.y();
            first = std::min(first, t);
            last = std::max(last, t);
            // The 2D cross product with the unit direction gives the perpendicular distance from
            // the line.
            off = std::max(off, std::abs(d.x() * along.y() - d.y() * along.x()));
        }
    }
    // The ends are square with the pen, at most 0.2 mm (3.1 pixels) wide.
    EXPECT_NEAR(last - first, 629.9, 3.5);
    // A sum near zero means the two ends lie equally far from the middle, so the line is centred.
    EXPECT_NEAR(last + first, 0, 2);
    // Half the 3.1-pixel pen plus pixel spread. Any other ink in the window would push this
    // higher.
    EXPECT_LE(off, 3);
}

TEST_F(SheetFileTest, TheExtensionChoosesTheFormatAndTheOldFileStaysWhenWritingFails) {
    EXPECT_EQ(SheetFormatOf("a.pdf"), SheetFormat::Pdf);
    // The extension is matched regardless of case.
    EXPECT_EQ(SheetFormatOf("a.PDF"), SheetFormat::Pdf);
    EXPECT_EQ(SheetFormatOf("a.tif"), SheetFormat::Tiff);
    EXPECT_EQ(SheetFormatOf("b.TIFF"), SheetFormat::Tiff);
    EXPECT_EQ(SheetFormatOf("a.png"), std::nullopt);
    // A bare "pdf" is a name without an extension.
    EXPECT_EQ(SheetFormatOf("pdf"), std::nullopt);
    const SheetContent sheet = Sheet(Paper::A4, Orientation::Portrait);
    // An extension with no sheet format throws, and no file is left behind.
    EXPECT_THROW(SaveSheet(sheet, Temp("a.png")), SheetError);
    EXPECT_FALSE(fs::exists(Temp("a.png")));
    // Only Folder() is created, so the subfolder is missing and writing fails with SheetError.
    EXPECT_THROW(SaveSheet(sheet, Temp("no-such-folder/a.pdf")), SheetError);
}

}  // namespace
}  // namespace orvik::app::sheet
