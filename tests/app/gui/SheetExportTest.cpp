// File ▸ Export Sheet: the dialog edits the sheet's settings with a preview and the check of
// blank entries, and the window writes the sheet and keeps its settings in their own section.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <fstream>
#include <sstream>

#include "GuiTestSupport.h"
#include "app/SettingsFile.h"
#include "app/gui/SheetDialog.h"
#include "tests/support/RecordingMessageSink.h"

namespace orvik::app::gui::testing {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A 20 m × 10 m lot with its 地積 in a coordinate table's last row.
cad::Drawing Lot() {
    cad::Drawing d;
    cad::AddLwPolyline(d, {{0, 0, 0}, {20000, 0, 0}, {20000, 10000, 0}, {0, 10000, 0}}, {}, true);
    return d;
}
const std::string kNone;
const std::vector<TableRecord> kTables{{TableKind::Coordinate,
                                        {{std::string("点名"), std::string("X"), std::string("Y"), std::string("Xn-1−Xn+1"),
                                          std::string("倍面積")},
                                         {kNone, kNone, kNone, std::string("地積"), TableNumber{200, 2}}},
                                        0,
                                        ""}};

template <typename T>
T* Child(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

class SheetExport : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        dir_ = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::filesystem::path dir_;
    host::RecordingMessageSink messages_;
};

TEST_F(SheetExport, DialogEditsTheSettingsAndKeepsThePreviewAndTheCheckUpToDate) {
    const cad::Drawing lot = Lot();
    SheetSettings start;
    start.lotNumber = "12番3";
    start.zone = 9;
    SheetDialog dialog(lot, kTables, start, nullptr);
    EXPECT_EQ(dialog.Settings(), start);
    EXPECT_EQ(Child<QLineEdit>(dialog, "area")->placeholderText(), "表から 200.00");
    EXPECT_EQ(dialog.Check(), "未記入（空欄のまま出力します）：地番区域、測地成果、測量年月日、作成年月日、申請人、作成者");
    ASSERT_FALSE(dialog.Preview().isNull());
    EXPECT_GT(dialog.Preview().height(), dialog.Preview().width());  // B4, portrait as the lot fits it

    Child<QLineEdit>(dialog, "district")->setText("港区芝公園");
    Child<QLineEdit>(dialog, "applicant")->setText("山田太郎");
    Child<QComboBox>(dialog, "datum")->setCurrentIndex(2);
    Child<QComboBox>(dialog, "paper")->setCurrentIndex(1);
    Child<QComboBox>(dialog, "orientation")->setCurrentIndex(2);
    Child<QSpinBox>(dialog, "scale")->setValue(500);
    const SheetSettings edited = dialog.Settings();
    EXPECT_EQ(edited.district, "港区芝公園");
    EXPECT_EQ(edited.applicant, "山田太郎");
    EXPECT_EQ(edited.datum, 2024);
    EXPECT_EQ(edited.paper, Paper::A3);
    EXPECT_EQ(edited.orientation, Orientation::Landscape);
    EXPECT_EQ(edited.scale, 500);
    EXPECT_EQ(edited.zone, 9);
    EXPECT_EQ(dialog.Check(), "未記入（空欄のまま出力します）：測量年月日、作成年月日、作成者");
    EXPECT_GT(dialog.Preview().width(), dialog.Preview().height());

    // At 1/50 the lot does not fit: no preview, no export, and the check says why.
    Child<QSpinBox>(dialog, "scale")->setValue(50);
    EXPECT_TRUE(dialog.Preview().isNull());
    EXPECT_FALSE(Child<QPushButton>(dialog, "export")->isEnabled());
    EXPECT_TRUE(dialog.Check().contains("the drawing at 1/50 measures 400 x 200 mm")) << dialog.Check().toStdString();
}

TEST_F(SheetExport, WindowWritesTheSheetAndKeepsItsSettingsBesideTheOthers) {
    const auto settingsFile = dir_ / "orvik-gui.ini";
    std::ofstream(settingsFile) << "[LT_Orvik]\r\nKeta1=2\r\n";
    MainWindow w(settingsFile, &messages_);
    ASSERT_TRUE(w.Open(QString::fromStdString((SourceDir() / "examples" / "lot.dxf").string())));
    SheetSettings settings;
    settings.lotNumber = "123番4";
    settings.paper = Paper::A3;
    const QString pdf = QString::fromStdString((dir_ / "lot.pdf").string());
    ASSERT_TRUE(w.ExportSheet(pdf, settings));
    EXPECT_TRUE(ReadFile(dir_ / "lot.pdf").starts_with("%PDF-"));
    EXPECT_TRUE(messages_.shown.empty());
    const std::string stored = ReadFile(settingsFile);
    // The page goes to the settings file; the lot's 地番 stays with the drawing.
    EXPECT_EQ(stored, "[LT_Orvik]\r\nKeta1=2\r\n[Orvik_Sheet]\r\nYousi=A3\r\n");
    EXPECT_EQ(ReadSheetSettings(ReadSettingsFile(settingsFile)), WithLotEntries(settings, SheetSettings{}));
    EXPECT_EQ(w.LotEntries().lotNumber, "123番4");

    // A sheet that cannot be written is one message box, and the settings stay as they were.
    settings.scale = 10;
    EXPECT_FALSE(w.ExportSheet(QString::fromStdString((dir_ / "small.tif").string()), settings));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_NE(messages_.shown[0].text.find("measures"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "small.tif"));
    EXPECT_EQ(ReadFile(settingsFile), stored);

    // Another drawing starts with no lot entries: none of the last lot's reach its sheet.
    ASSERT_TRUE(w.Open(QString::fromStdString((SourceDir() / "examples" / "arc_lot.dxf").string())));
    EXPECT_EQ(w.LotEntries(), SheetSettings{});
}

// The lot's entries are a change of the drawing: saved in its DXF and read back when it is
// opened again, taken back by undo; a drawing saved without them opens blank. An R12 drawing
// has nowhere to keep them, and its save says so.
TEST_F(SheetExport, LotEntriesAreSavedWithTheDrawingAndReadBack) {
    MainWindow w(dir_ / "orvik-gui.ini", &messages_);
    ASSERT_TRUE(w.Open(QString::fromStdString((SourceDir() / "examples" / "lot.dxf").string())));
    SheetSettings settings;
    settings.lotNumber = "123番4";
    settings.district = "港区芝公園";
    settings.area = "294.50";
    settings.zone = 9;
    settings.author = "佐藤";
    ASSERT_TRUE(w.ExportSheet(QString::fromStdString((dir_ / "lot.pdf").string()), settings));
    EXPECT_TRUE(w.Modified());
    const SheetSettings lot = WithLotEntries(SheetSettings{}, settings);
    EXPECT_EQ(w.LotEntries(), lot);
    w.Undo();
    EXPECT_EQ(w.LotEntries(), SheetSettings{});
    w.Redo();
    const QString saved = QString::fromStdString((dir_ / "lot.dxf").string());
    ASSERT_TRUE(w.SaveTo(saved));
    EXPECT_EQ(w.StatusNote().toStdString(), "図面を保存しました：" + QDir::toNativeSeparators(saved).toStdString());

    ASSERT_TRUE(w.Open(QString::fromStdString((SourceDir() / "examples" / "arc_lot.dxf").string())));
    EXPECT_EQ(w.LotEntries(), SheetSettings{});
    ASSERT_TRUE(w.Open(saved));
    EXPECT_EQ(w.LotEntries(), lot);
    EXPECT_EQ(w.LotEntries().author, "");  // 作成者 stays in the settings file

    // Blank entries take the record away.
    ASSERT_TRUE(w.ExportSheet(QString::fromStdString((dir_ / "blank.pdf").string()), SheetSettings{}));
    ASSERT_TRUE(w.SaveTo(saved));
    ASSERT_TRUE(w.Open(saved));
    EXPECT_EQ(w.LotEntries(), SheetSettings{});
    EXPECT_EQ(ReadFile(dir_ / "lot.dxf").find("ORVIK_LOT"), std::string::npos);

    // R12: no objects section, so nothing is kept, and the save says so.
    const auto r12 = dir_ / "r12.dxf";
    std::ofstream(r12, std::ios::binary) << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
                                            "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n"
                                            " 11\n1000\n 21\n0\n 31\n0\n  0\nENDSEC\n  0\nEOF\n";
    ASSERT_TRUE(w.Open(QString::fromStdString(r12.string())));
    ASSERT_TRUE(w.ExportSheet(QString::fromStdString((dir_ / "r12.pdf").string()), settings));
    ASSERT_TRUE(w.SaveTo(QString::fromStdString(r12.string())));
    EXPECT_TRUE(w.StatusNote().contains("R12 の図面には地番などの記載事項を保存できません")) << w.StatusNote().toStdString();
    ASSERT_TRUE(w.Open(QString::fromStdString(r12.string())));
    EXPECT_EQ(w.LotEntries(), SheetSettings{});
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;
}

}  // namespace
}  // namespace orvik::app::gui::testing
