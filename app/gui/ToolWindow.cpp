/*
 * Builds the tool window's widgets from the rows of kControls and keeps them in step with the
 * ToolModel. Build makes one widget per row and stores it under its ControlId. Each user event
 * goes to the model and is followed by Refresh, which writes the model's texts, states, tab and
 * placement back into every widget. The refreshing_ flag marks those writes, so the signals and
 * move events they cause are not sent back to the model. Return and Enter in line edits go to the
 * model through an event filter, which can move the focus.
 */
#include "app/gui/ToolWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "app/CommandSteps.h"
#include "app/ControlLayout.h"
#include "app/picture/FontSetup.h"

namespace orvik::app::gui {

namespace {

// Converts using the view's explicit length, so the string_view does not need to end in a null.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QRect RectOf(const Bounds& b) { return {b.left, b.top, b.width, b.height}; }

// What the control shows: the model's text, except where the control table names the host CAD
// of the Windows window: this window runs on DXF drawings in its own engine.
QString ShownText(const ToolModel& model, ControlId id) {
    switch (id) {
        case ControlId::Label24: return "DXF";
        case ControlId::Label25: return "図面";
        case ControlId::AboutHosts: return "対応: DXF 図面 (内蔵)";
        default: return Q(model.Text(id));
    }
}

// The small picture of tab 1 and the about panel: a triangle cut from a lot.
QPixmap Emblem(int size) {
    // Draws a filled triangle on a transparent square, with its corners at fixed fractions of the
    // side: size 40 gives corners at (4, 34), (36, 34) and (18, 4.8).
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 90, 160), 1.5));
    p.setBrush(QColor(170, 210, 240));
    const double s = size;
    p.drawPolygon(QPolygonF{QPointF(s * 0.1, s * 0.85), QPointF(s * 0.9, s * 0.85), QPointF(s * 0.45, s * 0.12)});
    return pixmap;
}


// The width lists' font, condensed (app::IsWidthList): the default lists show whole in the
// bundled IPA font.
constexpr int kWidthListStretch = 82;

// The number of pixels by which MakeRadioGroup moves each radio item left of its table place and
// adds to the item's width.
constexpr int kMethodItemShift = 4;


// A wrapped label that may hold more lines than its place shows: it scrolls in that place.
void ScrollWhenLonger(QLabel& label, const QRect& place, QWidget* parent) {
    // The area takes the label's place, and setWidget reparents the label into the area; Make
    // detects this and leaves the label's geometry to the area.
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // With a resizable widget and no horizontal bar, the label keeps the area's width, wraps, and
    // scrolls only vertically.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setGeometry(place);
    // The viewport is not filled, so the tab's background shows behind the text.
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(&label);
}

}  // namespace

// Font substitutions are installed first so the named font can fall back. A height of 0 takes
// kFontHeight, and heights of -12 and 12 both give 12 pixels.
QFont InterfaceFont(int fontHeight, bool bold) {
    picture::InstallFontSubstitutions();
    QFont font(Q(kFontName));
    font.setPixelSize(std::abs(fontHeight != 0 ? fontHeight : kFontHeight));
    font.setBold(bold);
    return font;
}

ToolWindow::ToolWindow(ToolModel& model, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint), model_(model) {
    setWindowTitle(Q(kWindowCaption));
    setFont(InterfaceFont(kFontHeight, false));
    setFixedSize(kClientWidth, kClientHeight);
    // Build must run before Refresh, because Refresh walks every control that Build stored.
    Build();
    Refresh();
}

void ToolWindow::Build() {
    const Bounds page = Row(ControlId::PageControl1).bounds;
    tabs_ = new QTabWidget(this);
    tabs_->setGeometry(RectOf(page));
    tabs_->setUsesScrollButtons(false);
    tabs_->setDocumentMode(false);
    // Five tabs in one row over the narrow window.
    tabs_->tabBar()->setStyleSheet("QTabBar::tab { padding: 2px 2px; min-width: 0px; }");
    // The loop below skips Form and PageControl rows, so their slots are filled here.
    controls_[static_cast<std::size_t>(ControlId::Form1)] = this;
    controls_[static_cast<std::size_t>(ControlId::PageControl1)] = tabs_;
    // Rows are made in table order. A row's parent must come earlier, or Control(row.parent) is
    // still null, and tab indexes follow the order of the Tab rows.
    for (const ControlRow& row : kControls) {
        if (row.kind == ControlKind::Tab) {
            auto* sheet = new QWidget;
            tabs_->addTab(sheet, Q(row.caption));
            controls_[static_cast<std::size_t>(row.id)] = sheet;
            continue;
        }
        if (row.kind == ControlKind::None || row.kind == ControlKind::Form ||
            row.kind == ControlKind::PageControl) {
            continue;
        }
        QWidget* parent = Control(row.parent);
        controls_[static_cast<std::size_t>(row.id)] = Make(row, parent);
    }
    // Spinners beside their buddy take the right end of the buddy's place.
    for (const ControlRow& row : kControls) {
        // This runs after every control exists, so a buddy listed after its spinner has already
        // been made.
        if (!SpinnerAtBuddy(row)) continue;
        const Bounds b = PlaceOf(row.buddy);
        // The buddy loses kSpinnerWidth from its right end, and the spinner fills exactly that
        // strip at the buddy's height.
        Control(row.buddy)->setGeometry(b.left, b.top, b.width - kSpinnerWidth, b.height);
        Control(row.id)->setGeometry(b.left + b.width - kSpinnerWidth, b.top, kSpinnerWidth, b.height);
    }
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // Refresh also sets the current tab; the flag keeps that change from being reported back
        // to the model as the user's choice.
        if (!refreshing_) model_.SetActiveTab(index);
    });
}

QWidget* ToolWindow::Make(const ControlRow& row, QWidget* parent) {
    const ControlId id = row.id;
    QWidget* w = nullptr;
    switch (row.kind) {
        case ControlKind::GroupBox: w = new QGroupBox(Q(row.caption), parent); break;
        case ControlKind::RadioGroup: w = MakeRadioGroup(row, parent); break;
        case ControlKind::RadioButton:
        case ControlKind::CheckBox: {
            QAbstractButton* b = row.kind == ControlKind::CheckBox
                                     ? static_cast<QAbstractButton*>(new QCheckBox(Q(row.caption), parent))
                                     : new QRadioButton(Q(row.caption), parent);
            // A click goes to the model, and Refresh then sets every button's checked state from
            // the model.
            b->setAutoExclusive(false);  // the model checks and unchecks
            connect(b, &QAbstractButton::clicked, this, [this, id] {
                model_.Click(id);
                Refresh();
            });
            w = b;
            break;
        }
        case ControlKind::Button:
        case ControlKind::SpeedButton: {
            QAbstractButton* b = row.kind == ControlKind::Button ? static_cast<QAbstractButton*>(new QPushButton(Q(row.caption), parent))
                                                                  : new QToolButton(parent);
            if (row.kind == ControlKind::SpeedButton) static_cast<QToolButton*>(b)->setAutoRaise(true);
            // Only buttons with a command step report commandRequested, which carries the
            // ControlId as an int.
            if (FindCommandStep(id) != nullptr) {
                connect(b, &QAbstractButton::clicked, this, [this, id] { emit commandRequested(static_cast<int>(id)); });
            }
            // These three buttons report their own signals, in addition to commandRequested if
            // they also have a command step.
            if (id == ControlId::Button16) connect(b, &QAbstractButton::clicked, this, &ToolWindow::workbookRequested);
            if (id == ControlId::Button17) connect(b, &QAbstractButton::clicked, this, &ToolWindow::simaReadRequested);
            if (id == ControlId::Button18) connect(b, &QAbstractButton::clicked, this, &ToolWindow::simaSaveRequested);
            w = b;
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(parent);
            // ReadOnly and ImeOff come from the row's style bits; ImeOff turns input methods off
            // for this edit.
            edit->setReadOnly(row.Has(style::ReadOnly));
            if (row.Has(style::ImeOff)) edit->setAttribute(Qt::WA_InputMethodEnabled, false);
            // textEdited fires only when the user types, not on Refresh's setText, so writing the
            // model's text back does not loop.
            connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
                model_.TypeText(id, text.toStdString());
                Refresh();
            });
            // Lets eventFilter see Return and Enter before the edit does.
            edit->installEventFilter(this);
            if (app::IsWidthList(id)) {
                QFont condensed = font();
                condensed.setStretch(kWidthListStretch);
                edit->setFont(condensed);
            }
            w = edit;
            break;
        }
        case ControlKind::Spinner: w = MakeSpinner(row, parent); break;
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(parent);
            for (std::string_view item : row.items) combo->addItem(Q(item));
            // activated fires only on the user's choice, so Refresh's setCurrentIndex does not
            // call SelectItem again.
            connect(combo, &QComboBox::activated, this, [this, id](int index) {
                model_.SelectItem(id, index);
                Refresh();
            });
            w = combo;
            break;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(Q(row.caption), parent);
            if (row.Has(style::Wrap)) {
                label->setWordWrap(true);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                ScrollWhenLonger(*label, RectOf(PlaceOf(id)), parent);
            }
            w = label;
            break;
        }
        case ControlKind::Image: {
            auto* label = new QLabel(parent);
            const Bounds b = PlaceOf(id);
            // The emblem is square and sized to the shorter side of the image's place.
            label->setPixmap(Emblem(std::min(b.width, b.height)));
            w = label;
            break;
        }
        default: w = new QWidget(parent); break;
    }
    // eventFilter uses the object name to find the ControlId of a widget.
    w->setObjectName(Q(row.Name()));
    if (!row.hint.empty()) w->setToolTip(Q(row.hint));
    if (row.fontHeight != 0 || row.Has(style::Bold)) w->setFont(InterfaceFont(row.fontHeight, row.Has(style::Bold)));
    // A wrapped label has been reparented into its scroll area, and the area's geometry already
    // holds the label's place.
    const bool placedByItsArea = w->parentWidget() != parent;
    // Spinners that sit at a buddy are placed later by Build, once every control exists.
    if ((row.kind != ControlKind::Spinner || !SpinnerAtBuddy(row)) && !placedByItsArea) w->setGeometry(RectOf(PlaceOf(id)));
    return w;
}

// Stacks two arrow buttons: up steps by +1 and down by -1. Auto-repeat makes holding an arrow step
// again and again, and each step is followed by Refresh.
QWidget* ToolWindow::MakeSpinner(const ControlRow& row, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const ControlId id = row.id;
    for (int delta : {+1, -1}) {
        auto* arrow = new QToolButton(box);
        arrow->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setObjectName(Q(row.Name()) + (delta > 0 ? "Up" : "Down"));
        arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        arrow->setAutoRepeat(true);
        connect(arrow, &QToolButton::clicked, this, [this, id, delta] {
            model_.StepSpinner(id, delta);
            Refresh();
        });
        layout->addWidget(arrow);
    }
    return box;
}

// Makes each item a radio button named after the row plus its index, and Refresh uses those names
// to find them. The model decides which item is checked.
QWidget* ToolWindow::MakeRadioGroup(const ControlRow& row, QWidget* parent) {
    auto* group = new QGroupBox(Q(row.caption), parent);
    for (std::size_t i = 0; i < row.items.size(); ++i) {
        auto* item = new QRadioButton(Q(row.items[i]), group);
        item->setObjectName(Q(row.Name()) + QString::number(i));
        item->setAutoExclusive(false);
        // Qt's indicator and gap are wider than Windows': the item starts nearer the frame and
        // reaches to it, so that its text shows whole.
        const Bounds b = kMethodItemBounds[i];
        // With an item left of 8 and a group 200 wide, the item starts at 4 and is 194 wide, so it
        // ends 2 pixels inside the frame.
        item->setGeometry(b.left - kMethodItemShift, b.top, PlaceOf(row.id).width - b.left + kMethodItemShift - 2, b.height);
        const int index = static_cast<int>(i);
        connect(item, &QRadioButton::clicked, this, [this, id = row.id, index] {
            model_.SelectItem(id, index);
            Refresh();
        });
    }
    return group;
}

void ToolWindow::Refresh() {
    // While this flag is set, moves and tab changes made here are not sent back to the model.
    refreshing_ = true;
    const WindowPosition place = model_.Placement();
    if (pos() != QPoint(place.left, place.top)) move(place.left, place.top);
    for (const ControlRow& row : kControls) {
        QWidget* w = Control(row.id);
        // Null slots belong to rows that got no widget; the window itself only takes the placement
        // above.
        if (w == nullptr || w == this) continue;
        if (row.kind == ControlKind::Tab) {
            const int index = tabs_->indexOf(w);
            tabs_->setTabText(index, Q(model_.Text(row.id)));
            continue;
        }
        if (row.kind == ControlKind::PageControl) continue;
        w->setEnabled(model_.Enabled(row.id));
        w->setHidden(!model_.Visible(row.id));
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            const QString text = Q(model_.Text(row.id));
            // Setting only text that has changed keeps the cursor where the user is typing,
            // because setText moves the cursor to the end.
            if (edit->text() != text) edit->setText(text);
        } else if (row.kind == ControlKind::Label) {
            auto* label = static_cast<QLabel*>(w);
            const QString text = ShownText(model_, row.id);
            if (label->text() != text) label->setText(text);
        } else if (row.kind == ControlKind::CheckBox || row.kind == ControlKind::RadioButton) {
            static_cast<QAbstractButton*>(w)->setChecked(model_.Checked(row.id));
        } else if (row.kind == ControlKind::ComboBox) {
            static_cast<QComboBox*>(w)->setCurrentIndex(model_.ItemIndex(row.id));
        } else if (row.kind == ControlKind::RadioGroup) {
            for (std::size_t i = 0; i < row.items.size(); ++i) {
                // Items are found by the names MakeRadioGroup gave them. Only the item at the
                // model's index is checked, and none is when the index matches no item.
                auto* item = w->findChild<QRadioButton*>(Q(row.Name()) + QString::number(i));
                item->setChecked(model_.ItemIndex(row.id) == static_cast<int>(i));
            }
        }
    }
    if (tabs_->currentIndex() != model_.ActiveTab()) tabs_->setCurrentIndex(model_.ActiveTab());
    refreshing_ = false;
}

void ToolWindow::StorePlacement() { model_.SetPlacement({pos().x(), pos().y()}); }

void ToolWindow::moveEvent(QMoveEvent*) {
    // Only moves of the shown window that do not come from Refresh are stored.
    if (!refreshing_ && isVisible()) StorePlacement();
}

void ToolWindow::FollowFocus() {
    // The model names the control that takes focus after a key; a null slot leaves the focus where
    // it is.
    if (QWidget* w = Control(model_.Focus())) w->setFocus(Qt::TabFocusReason);
}

// Handles only Return and Enter key presses in the line edits; all other events pass on as usual.
bool ToolWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    const ControlId id = FindControl(watched->objectName().toStdString());
    // When the model does not take the key, the edit gets it as normal.
    if (!model_.KeyPress(id, U'\r')) return false;
    FollowFocus();
    return true;  // swallowed: no character, no beep
}

}  // namespace orvik::app::gui
