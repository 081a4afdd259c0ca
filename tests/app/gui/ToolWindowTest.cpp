// The Qt tool window against the control table: what every control shows at start, the small
// handlers reached by clicks, and the settings file read at start and written at close.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <clocale>
#include <fstream>
#include <map>
#include <sstream>

#include "GuiTestSupport.h"
#include "app/gui/ApplicationSetup.h"
#include "app/gui/SettingsLocation.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/MissingTool.h"
#include "tests/support/RecordingMessageSink.h"

namespace orvik::app::gui::testing {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ToolWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        dir_ = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::unique_ptr<MainWindow> Start() {
        auto w = std::make_unique<MainWindow>(dir_ / "orvik-gui.ini", &messages_);
        w->show();
        QApplication::processEvents();
        return w;
    }
    std::filesystem::path dir_;
    host::RecordingMessageSink messages_;
};

TEST_F(ToolWindowTest, EveryControlShowsItsRowOfTheTable) {
    const std::map<ControlId, const char*> runsOn = {
        {ControlId::Label24, "DXF"}, {ControlId::Label25, "図面"}, {ControlId::AboutHosts, "対応: DXF 図面 (内蔵)"}};
    auto w = Start();
    ToolWindow& tools = w->Tools();
    EXPECT_TRUE(tools.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(tools.size(), QSize(kClientWidth, kClientHeight));
    const ToolModel design;  // the window at start: the settings record's defaults
    for (const ControlRow& row : kControls) {
        if (row.kind == ControlKind::None || row.kind == ControlKind::Form) continue;
        SCOPED_TRACE(std::string(row.Name()));
        QWidget* c = tools.Control(row.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->toolTip(), Q(row.hint));
        EXPECT_EQ(c->isEnabled(), !row.Has(style::Disabled) || row.kind == ControlKind::Tab);
        if (row.kind != ControlKind::Tab && row.kind != ControlKind::PageControl) {
            EXPECT_EQ(c->isHidden(), row.Has(style::Hidden));
        }
        if (auto* edit = qobject_cast<QLineEdit*>(c)) {
            EXPECT_EQ(edit->text(), Q(design.Text(row.id)));
            EXPECT_EQ(edit->isReadOnly(), row.Has(style::ReadOnly));
        } else if (auto* button = qobject_cast<QAbstractButton*>(c); button && row.kind != ControlKind::SpeedButton) {
            EXPECT_EQ(button->text(), Q(row.caption));
            if (row.kind != ControlKind::Button) {
                EXPECT_EQ(button->isChecked(), design.Checked(row.id));
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(c)) {
            EXPECT_EQ(group->title(), Q(row.caption));
        } else if (auto* label = qobject_cast<QLabel*>(c); label && row.kind == ControlKind::Label) {
            if (!runsOn.contains(row.id)) {
                EXPECT_EQ(label->text(), Q(row.caption));
            }
        } else if (row.kind == ControlKind::Tab) {
            EXPECT_EQ(tools.Tabs()->tabText(tools.Tabs()->indexOf(c)), Q(row.caption));
        }
    }
    EXPECT_EQ(tools.Tabs()->currentIndex(), 0);
    // Where the table names the host CAD, this window names what it runs on.
    for (const auto& [id, text] : runsOn) {
        EXPECT_EQ(static_cast<QLabel*>(tools.Control(id))->text(), QString::fromUtf8(text)) << Row(id).Name();
    }
    // The interface font is found, through its substitute.
    EXPECT_TRUE(QFontInfo(tools.font()).family().contains("IPA")) << QFontInfo(tools.font()).family().toStdString();
}

// The width a line edit has for its text: its contents less its text margins and the two pixels
// QLineEdit keeps on either side.
int EditTextWidth(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    return contents.marginsRemoved(edit.textMargins()).width() - 2 * 2;
}

// Width a check box or radio button needs for its indicator and text.
int ButtonWidthNeeded(const QAbstractButton& button) {
    const int box = button.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &button) +
                    button.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &button);
    return box + QFontMetrics(button.font()).horizontalAdvance(button.text());
}

// Five tabs share one row inside the window, so every page keeps the height its groups were
// placed in; on every tab each control lies inside its parent and shows its caption whole (font
// metrics of the bundled IPA font): labels, buttons, check boxes, the method's radio items and
// the text of every edit, the status line a long cross-check line too.
TEST_F(ToolWindowTest, TabsShareOneRowAndNothingIsClipped) {
    auto w = Start();
    ToolWindow& tools = w->Tools();
    w->Model().SetCrossCheck("群選択：表 12345.67 m² / 座標 12345.66 m² / 差 +0.01 m² (+0.001‰)（弧を含む）");
    tools.Refresh();
    QTabBar* bar = tools.Tabs()->tabBar();
    ASSERT_EQ(bar->count(), kTabCount);
    EXPECT_LE(bar->sizeHint().width(), tools.Tabs()->width());
    for (int i = 0; i < bar->count(); ++i) {
        tools.Tabs()->setCurrentIndex(i);
        QApplication::processEvents();
        SCOPED_TRACE(bar->tabText(i).toStdString());
        EXPECT_EQ(bar->tabRect(i).top(), bar->tabRect(0).top());
        EXPECT_LE(QFontMetrics(bar->font()).horizontalAdvance(bar->tabText(i)) + 4, bar->tabRect(i).width());
        const QRect inWindow(bar->mapTo(&tools, bar->tabRect(i).topLeft()), bar->tabRect(i).size());
        EXPECT_TRUE(tools.Tabs()->geometry().contains(inWindow))
            << inWindow.left() << "…" << inWindow.right() << " in " << tools.Tabs()->geometry().left() << "…"
            << tools.Tabs()->geometry().right();
    }
    for (int i = 0; i < 2; ++i) {
        auto* item = tools.Control(ControlId::RadioGroup1)->findChild<QRadioButton*>("RadioGroup1" + QString::number(i));
        SCOPED_TRACE(item->text().toStdString());
        EXPECT_LE(ButtonWidthNeeded(*item), item->width());
    }
    for (const ControlRow& row : kControls) {
        if (row.kind == ControlKind::None || row.kind == ControlKind::Form || row.kind == ControlKind::PageControl ||
            row.kind == ControlKind::Tab || row.Has(style::Hidden)) {
            continue;
        }
        SCOPED_TRACE(std::string(row.Name()));
        QWidget* c = tools.Control(row.id);
        // Groups placed one pixel left of their page, as designed, are within a pixel.
        EXPECT_TRUE(c->parentWidget()->rect().adjusted(-1, -1, 1, 1).contains(c->geometry()))
            << c->geometry().x() << "," << c->geometry().y() << " " << c->width() << "×" << c->height() << " in "
            << c->parentWidget()->width() << "×" << c->parentWidget()->height();
        const QFontMetrics metrics(c->font());
        if (auto* label = qobject_cast<QLabel*>(c); label && row.kind == ControlKind::Label) {
            if (row.Has(style::Wrap)) {
                EXPECT_LE(label->heightForWidth(label->width()), label->height());
            } else {
                EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
            }
        } else if (row.kind == ControlKind::CheckBox || row.kind == ControlKind::RadioButton) {
            EXPECT_LE(ButtonWidthNeeded(*static_cast<QAbstractButton*>(c)), c->width());
        } else if (auto* edit = qobject_cast<QLineEdit*>(c)) {
            EXPECT_LE(metrics.horizontalAdvance(edit->text()), EditTextWidth(*edit)) << edit->text().toStdString();
        } else if (row.kind == ControlKind::Button) {
            EXPECT_LE(metrics.horizontalAdvance(static_cast<QAbstractButton*>(c)->text()) + 4, c->width());
        }
    }
}

TEST_F(ToolWindowTest, ClicksRunTheWindowsHandlers) {
    auto w = Start();
    ToolWindow& tools = w->Tools();
    // Method switch: tab caption and the two width fields.
    auto* baseHeight = tools.Control(ControlId::RadioGroup1)->findChild<QRadioButton*>("RadioGroup11");
    QTest::mouseClick(baseHeight, Qt::LeftButton);
    EXPECT_EQ(tools.Tabs()->tabText(0), QString::fromUtf8(" 三斜"));
    EXPECT_TRUE(tools.Control(ControlId::Edit20)->isEnabled());
    EXPECT_FALSE(tools.Control(ControlId::Edit11)->isEnabled());
    EXPECT_EQ(w->Model().Settings().method, 1);
    // The scale spinner writes Edit8.
    tools.Tabs()->setCurrentIndex(1);
    auto* down = tools.Control(ControlId::UpDown3)->findChild<QToolButton*>("UpDown3Down");
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(static_cast<QLineEdit*>(tools.Control(ControlId::Edit8))->text(), "100");
    // Unchecking the arrow disables its size, keeping the text.
    tools.Tabs()->setCurrentIndex(3);
    QTest::mouseClick(tools.Control(ControlId::CheckBox3), Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_FALSE(tools.Control(ControlId::Edit14)->isEnabled());
    EXPECT_EQ(static_cast<QLineEdit*>(tools.Control(ControlId::Edit14))->text(), "400");
    // Typing goes into the settings the commands read.
    auto* layer = static_cast<QLineEdit*>(tools.Control(ControlId::Edit12));
    layer->clear();
    QTest::keyClicks(layer, "LOT");
    EXPECT_EQ(w->Model().Settings().textLayer, "LOT");
}

TEST_F(ToolWindowTest, SettingsAreReadAtStartAndWrittenAtClose) {
    std::ofstream(dir_ / "orvik-gui.ini") << "[Form]\nTop=40\nLeft=50\n[LT_Orvik]\nKyuuseki=1\nSyakudo=1\nNagasa=7\nLeader=0\n"
                                             "[Orvik_Ext]\nBunkatu=1\n";
    auto w = Start();
    ToolWindow& tools = w->Tools();
    EXPECT_EQ(tools.Tabs()->tabText(0), QString::fromUtf8(" 三斜"));
    EXPECT_EQ(static_cast<QLineEdit*>(tools.Control(ControlId::Edit8))->text(), "10");
    EXPECT_TRUE(static_cast<QAbstractButton*>(tools.Control(ControlId::RadioButton1))->isChecked());
    EXPECT_FALSE(tools.Control(ControlId::Edit14)->isEnabled());
    EXPECT_EQ(tools.pos(), QPoint(50, 40));
    EXPECT_TRUE(static_cast<QAbstractButton*>(tools.Control(ControlId::CheckBox5))->isChecked());
    tools.Tabs()->setCurrentIndex(4);
    QTest::mouseClick(tools.Control(ControlId::CheckBox6), Qt::LeftButton, {}, QPoint(5, 8));
    // 地目: the list offers the four choices; picking one (keys: the list takes Down as the next
    // item) is the model's choice.
    auto* land = static_cast<QComboBox*>(tools.Control(ControlId::ComboBox1));
    ASSERT_EQ(land->count(), 4);
    EXPECT_EQ(land->itemText(2), QString::fromUtf8("鉱泉地"));
    EXPECT_EQ(land->currentIndex(), 0);
    land->setFocus();
    QTest::keyClick(land, Qt::Key_Down);
    EXPECT_EQ(w->Model().Settings().landCategory, 1);

    QTest::mouseClick(tools.Control(ControlId::RadioGroup1)->findChild<QRadioButton*>("RadioGroup10"), Qt::LeftButton);
    ASSERT_TRUE(w->close());
    const std::string ini = ReadFile(dir_ / "orvik-gui.ini");
    EXPECT_NE(ini.find("Kyuuseki=0"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Nagasa=0"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Syakudo=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Top=40"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[Orvik_Ext]\nBunkatu=1\nTsubo=1\nTimoku=1\n"), std::string::npos) << ini;
    EXPECT_TRUE(messages_.shown.empty());
}

// Qt takes the user's locale when the application starts; orvik-gui puts numbers back to the C
// form, which the settings texts and the engine's command texts use.
TEST(ApplicationSetup, NumbersKeepTheirPointUnderACommaLocale) {
    EnsureApplication();
    testsupport::CommaLocale comma;
    if (!comma.active()) ORVIK_SKIP_WITHOUT("a comma-decimal locale (package locales)");
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    AfterApplication();
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

TEST(SettingsLocation, BesideTheProgramWhenItsFolderIsWritableElseTheConfigFolder) {
    const auto dir = std::filesystem::temp_directory_path();
    EXPECT_EQ(ChooseSettingsFile(dir / "orvik-gui", "/cfg"), dir / "orvik-gui.ini");
    EXPECT_EQ(ChooseSettingsFile("/no/such/folder/orvik-gui", "/cfg"), std::filesystem::path("/cfg/orvik-gui.ini"));
}

}  // namespace
}  // namespace orvik::app::gui::testing
