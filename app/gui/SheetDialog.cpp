/*
 * Lets the user edit the sheet settings and keeps a preview of the result up to date. The
 * constructor fills each field from the given settings, connects every field's change to Update,
 * and calls Update once. Update reads all fields back through Settings, builds the title entries
 * from them and the tables, then makes and paints the sheet, or shows the sheet error. The drawing
 * and the tables are held by reference.
 */
#include "app/gui/SheetDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/TitleBlockTexts.h"
#include "app/sheet/SheetContent.h"

namespace orvik::app::gui {

namespace {

// The longer paper side is drawn this many pixels long, and the preview label is a square of this
// size.
constexpr int kPreviewWidth = 420;  // pixels of the preview's longer side

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

SheetDialog::SheetDialog(const cad::Drawing& drawing, const std::vector<TableRecord>& tables,
                         const SheetSettings& settings, QWidget* parent)
    : QDialog(parent), drawing_(drawing), tables_(tables) {
    setWindowTitle("シート出力");
    auto* fields = new QWidget(this);
    form_ = new QFormLayout(fields);

    paper_ = new QComboBox(fields);
    paper_->setObjectName("paper");
    paper_->addItems({"A4", "A3", "B4"});
    // The paper items must be listed in the order of the Paper enum, because the index is cast
    // both ways here and in Settings.
    paper_->setCurrentIndex(static_cast<int>(settings.paper));
    form_->addRow("用紙", paper_);
    orientation_ = new QComboBox(fields);
    orientation_->setObjectName("orientation");
    orientation_->addItems({"自動", "縦", "横"});  // the order of Orientation
    orientation_->setCurrentIndex(static_cast<int>(settings.orientation));
    form_->addRow("向き", orientation_);
    scale_ = new QSpinBox(fields);
    scale_->setObjectName("scale");
    scale_->setPrefix("1/");
    // The spin box clamps values to kMinScale..kMaxScale, so Settings never returns a scale
    // outside that range.
    scale_->setRange(kMinScale, kMaxScale);
    scale_->setValue(settings.scale);
    form_->addRow("縮尺", scale_);

    district_ = AddText("地番区域", settings.district, "district");
    lotNumber_ = AddText("地番", settings.lotNumber, "lotNumber");
    area_ = AddText("地積 (m²)", settings.area, "area");
    const std::string fromTables = AreaFromTables(tables);
    // When the area field is blank, the area worked out from the tables shows as placeholder text;
    // an empty result shows no placeholder.
    area_->setPlaceholderText(fromTables.empty() ? QString() : "表から " + FromUtf8(fromTables));
    zone_ = new QComboBox(fields);
    zone_->setObjectName("zone");
    // An item's index equals its zone number: 0 is the blank item, then 1 through kZoneCount, so
    // the zone is used directly as the index.
    for (int zone = 0; zone <= kZoneCount; ++zone) zone_->addItem(FromUtf8(ZoneText(zone)));  // blank first
    zone_->setCurrentIndex(settings.zone);
    form_->addRow("平面直角座標系の番号", zone_);
    datum_ = new QComboBox(fields);
    datum_->setObjectName("datum");
    // Each item carries its datum year as data, with 0 meaning none. For a year not listed,
    // findData returns -1, which leaves nothing selected, and Settings then reads 0.
    datum_->addItem("", 0);
    datum_->addItem("測地成果2011", 2011);
    datum_->addItem("測地成果2024", 2024);
    datum_->setCurrentIndex(datum_->findData(settings.datum));
    form_->addRow("測地成果", datum_);
    surveyDate_ = AddText("測量年月日", settings.surveyDate, "surveyDate");
    madeDate_ = AddText("作成年月日", settings.madeDate, "madeDate");
    applicant_ = AddText("申請人", settings.applicant, "applicant");
    author_ = AddText("作成者", settings.author, "author");

    previewLabel_ = new QLabel(this);
    previewLabel_->setObjectName("preview");
    previewLabel_->setFixedSize(kPreviewWidth, kPreviewWidth);
    previewLabel_->setAlignment(Qt::AlignCenter);
    check_ = new QLabel(this);
    check_->setObjectName("check");
    check_->setWordWrap(true);
    check_->setMaximumWidth(kPreviewWidth);
    auto* buttons = new QDialogButtonBox(this);
    // Export has the accept role, so it ends exec with Accepted; Update disables it whenever no
    // sheet can be made.
    export_ = buttons->addButton("出力…", QDialogButtonBox::AcceptRole);
    export_->setObjectName("export");
    buttons->addButton("キャンセル", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* right = new QVBoxLayout;
    right->addWidget(previewLabel_);
    right->addWidget(check_);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(fields);
    columns->addLayout(right);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(columns);
    whole->addWidget(buttons);

    // The combo and spin signals are connected only after every field exists, because Update reads
    // all of them; AddText's edits get their text at construction, so no signal fires early.
    for (QComboBox* box : {paper_, orientation_, zone_, datum_}) {
        connect(box, &QComboBox::currentIndexChanged, this, &SheetDialog::Update);
    }
    connect(scale_, &QSpinBox::valueChanged, this, &SheetDialog::Update);
    // The first preview and check are made before the dialog is shown.
    Update();
}

// Adds a labelled line edit to the form under the given object name. Every change to its text,
// whether typed or set in code, calls Update.
QLineEdit* SheetDialog::AddText(const QString& caption, const std::string& value, const char* name) {
    auto* edit = new QLineEdit(FromUtf8(value), form_->parentWidget());
    edit->setObjectName(name);
    edit->setMinimumWidth(220);
    form_->addRow(caption, edit);
    connect(edit, &QLineEdit::textChanged, this, &SheetDialog::Update);
    return edit;
}

SheetSettings SheetDialog::Settings() const {
    SheetSettings s;
    // The casts rely on the combo items being listed in enum order.
    s.paper = static_cast<Paper>(paper_->currentIndex());
    s.orientation = static_cast<Orientation>(orientation_->currentIndex());
    s.scale = scale_->value();
    s.district = district_->text().toStdString();
    s.lotNumber = lotNumber_->text().toStdString();
    s.area = area_->text().toStdString();
    s.zone = zone_->currentIndex();
    s.datum = datum_->currentData().toInt();
    s.surveyDate = surveyDate_->text().toStdString();
    s.madeDate = madeDate_->text().toStdString();
    s.applicant = applicant_->text().toStdString();
    s.author = author_->text().toStdString();
    return s;
}

QString SheetDialog::Check() const { return check_->text(); }

void SheetDialog::Update() {
    const SheetSettings settings = Settings();
    const std::vector<TitleEntry> entries = TitleEntries(settings, tables_);
    try {
        const sheet::SheetContent sheet = sheet::MakeSheet(drawing_, settings, entries);
        // The scale makes the longer paper side span kPreviewWidth: a 210 × 297 paper gives 420 /
        // 297 ≈ 1.41 dots per mm and an image of 297 × 420.
        const double dotsPerMm = kPreviewWidth / std::max(sheet.layout.paper.width(), sheet.layout.paper.height());
        preview_ = QImage((sheet.layout.paper * dotsPerMm).toSize(), QImage::Format_RGB32);
        preview_.fill(Qt::white);
        {
            QPainter painter(&preview_);
            // After this scale, the painter draws in the paper's own units.
            painter.scale(dotsPerMm, dotsPerMm);
            sheet::PaintSheet(painter, sheet, dotsPerMm);
        }
        previewLabel_->setPixmap(QPixmap::fromImage(preview_));
        QString missing;
        // The captions of blank entries are joined with 、, so two blanks show as 申請人、作成者.
        for (const std::string& caption : MissingTitleEntries(entries)) {
            missing += (missing.isEmpty() ? "" : "、") + FromUtf8(caption);
        }
        check_->setText(missing.isEmpty() ? "表題欄はすべて記入済みです。" : "未記入（空欄のまま出力します）：" + missing);
        export_->setEnabled(true);
    } catch (const sheet::SheetError& e) {
        preview_ = QImage();
        previewLabel_->setPixmap(QPixmap());
        check_->setText(QString::fromStdString(e.what()));
        export_->setEnabled(false);
    }
}

}  // namespace orvik::app::gui
