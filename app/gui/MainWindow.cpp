/*
 * The main window of orvik-gui. It holds one cad::Engine over the open drawing, the drawing view,
 * a prompt line and the floating tool window whose buttons run command steps. Commands go through
 * RunOnDrawing, which lends the engine the view's PickOperator for the length of the command. When
 * the command changes the drawing, RunOnDrawing pushes a Snapshot of the drawing, the next number
 * and the cross-check. Undo and redo move Snapshots between two stacks. Opening, reading SIMA and
 * exporting a sheet are refused while running_ is set.
 */
#include "app/gui/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <chrono>
#include <exception>
#include <map>
#include <string>

#include "app/SettingsFile.h"
#include "app/TitleBlockTexts.h"
#include "app/WindowSteps.h"
#include "app/gui/FileDialogs.h"
#include "app/gui/OpenErrorText.h"
#include "app/gui/PickHighlight.h"
#include "app/gui/PickPreview.h"
#include "app/PromptText.h"
#include "app/gui/QtMessageSink.h"
#include "app/gui/RecentFiles.h"
#include "app/gui/SheetDialog.h"
#include "app/picture/DrawingScene.h"
#include "app/sheet/LotEntries.h"
#include "app/sheet/SheetFile.h"
#include "area/SimaImport.h"
#include "cad/Geometry.h"
#include "cad/dxf/DxfFile.h"
#include "cad/dxf/DxfNamedRecords.h"
#include "kit/CommandFrame.h"

namespace orvik::app::gui {

namespace {

constexpr int kViewOffset = 24;  // the tool window's first place: this far inside the view
constexpr int kNoteMs = 10000;   // how long a word on what was written stays in the status bar

std::filesystem::path PathOf(const QString& file) { return std::filesystem::path(file.toStdString()); }

// The recent drawings beside the settings file.
std::filesystem::path RecentFilesOf(const std::filesystem::path& settingsFile) {
    return settingsFile.parent_path() / "orvik-gui-recent.txt";
}

// The system variables apart from the last picked point: a pick alone changes no drawing.
bool SameVariables(std::map<std::string, host::Variable> a, std::map<std::string, host::Variable> b) {
    // The maps are taken by value, so erasing LASTPOINT leaves the caller's headers alone, and a
    // command that only picked a point adds no undo step.
    a.erase("LASTPOINT");
    b.erase("LASTPOINT");
    return a == b;
}

// The lot's entries the settings file holds (from before they were kept with the drawing), so
// that writing the page leaves them as they are; none when the section cannot be read.
SheetSettings LotEntriesOfFile(const IniFile& ini) {
    try {
        return ReadSheetSettings(ini);
    } catch (const SheetSettingError&) {
        // An unreadable section is treated as holding no lot entries, so writing the page does not
        // fail on it.
        return {};
    }
}

}  // namespace

MainWindow::MainWindow(std::filesystem::path settingsFile, host::IMessageSink* messages)
    : settingsFile_(std::move(settingsFile)), model_(&state_.swapEnabled) {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view_ = new DrawingView(central);
    prompt_ = new QLabel(central);
    prompt_->setObjectName("prompt");
    prompt_->setFont(InterfaceFont(-14, false));
    prompt_->setMinimumHeight(22);
    prompt_->setContentsMargins(6, 2, 6, 2);
    prompt_->setStyleSheet("QLabel { background: #f4f4f4; border-top: 1px solid #c8c8c8; }");
    layout->addWidget(view_, 1);
    layout->addWidget(prompt_);
    setCentralWidget(central);
    crossCheck_ = new QLabel(this);
    crossCheck_->setObjectName("crossCheck");
    crossCheck_->setFont(InterfaceFont(-12, false));
    statusBar()->addWidget(crossCheck_, 1);
    capNote_ = new QLabel(this);
    capNote_->setObjectName("capNote");
    capNote_->setFont(InterfaceFont(-12, false));
    statusBar()->addPermanentWidget(capNote_);
    recent_ = ReadRecentFiles(RecentFilesOf(settingsFile_));
    setAcceptDrops(true);
    resize(1000, 700);

    tools_ = new ToolWindow(model_, this);
    // A sink of the window's own is made only when none is passed. messages_ then points at one or
    // the other, so a passed sink has to outlive the window.
    if (messages == nullptr) ownMessages_ = std::make_unique<QtMessageSink>(tools_);
    messages_ = messages != nullptr ? messages : ownMessages_.get();

    // The window's start: design values, then the settings file, then the scale texts.
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize();
    // Whether a settings file exists decides toolsPlaced_: without one, showEvent puts the tool
    // window over the view's top left corner.
    const bool loaded = std::filesystem::exists(settingsFile_);
    StartToolWindow(model_, settingsFile_, {screen.width(), screen.height(), kClientWidth, kClientHeight});
    toolsPlaced_ = loaded;
    tools_->Refresh();
    // The signal carries the control id as an int, and it is cast back here.
    connect(tools_, &ToolWindow::commandRequested, this, [this](int id) { RunButton(static_cast<ControlId>(id)); });
    connect(tools_, &ToolWindow::workbookRequested, this, [this] { SaveWorkbook(); });
    connect(tools_, &ToolWindow::simaReadRequested, this, [this] { ReadSima(); });
    connect(tools_, &ToolWindow::simaSaveRequested, this, [this] { SaveSima(); });
    // The dialogs are reached through these stored functions, and the save and read code calls the
    // functions rather than the dialogs.
    chooseWorkbook_ = [this] { return AskWorkbookToSave(tools_, DrawingFolder()); };
    chooseSimaToRead_ = [this] { return AskSimaToOpen(tools_, DrawingFolder()); };
    chooseSimaToSave_ = [this] { return AskSimaToSave(tools_, DrawingFolder()); };
    chooseDrawing_ = [this] { return AskDrawingToSave(this, file_); };

    view_->SetCoveredBy([this] {
        // A hidden tool window covers nothing, so ZoomTo then fits into the whole view.
        if (!tools_->isVisible()) return QRect();
        const QRect frame = tools_->frameGeometry();
        // The tool window's frame is translated into view pixels; FreeRect clips it to the view.
        return QRect(view_->mapFromGlobal(frame.topLeft()), frame.size());
    });
    // engine_ is dereferenced at call time, so the probe uses whichever engine UseDrawing last
    // made.
    view_->SetPickProbe([this](QPointF at, cad::PickRequest request) { return HighlightAt(*engine_, at, request); });
    connect(view_, &DrawingView::missed, this, [this](cad::PickRequest request) {
        // The miss text is appended to the prompt kept from the last pick request, after a
        // full-width space.
        prompt_->setText(pickPrompt_ + "　" + MissedPickText(request));
    });
    operator_ = std::make_shared<PickOperator>(
        *view_,
        [this](const std::string& prompt) {
            // The translated prompt is kept in pickPrompt_ so that a missed pick can show it
            // again.
            pickPrompt_ = QString::fromStdString(JapanesePrompt(prompt));
            prompt_->setText(pickPrompt_);
        },
        [this](cad::PickRequest request, const std::string& prompt) {
            // The user sees the drawing as the command has left it so far, and picks with the
            // view's aperture; a block being inserted follows the mouse.
            ShowDrawing(false);
            engine_->SetPickAperture(view_->Aperture());
            if (request == cad::PickRequest::kPoint && AsksInsertionPoint(prompt)) {
                // While a block's insertion point is asked for, the newest block follows the
                // cursor as a preview.
                if (auto block = NewestBlockScene(engine_->GetDrawing())) view_->SetPreview(std::move(*block));
            }
            if (request == cad::PickRequest::kPoint && AsksSecondPoint(prompt)) {
                const auto& header = engine_->GetDrawing().header;
                const auto base = header.find("LASTPOINT");
                // For a second point, LASTPOINT (the first point) becomes the rubber line's
                // anchor, and the previous selection is previewed moving relative to it. Without a
                // LASTPOINT point, neither is shown.
                if (base != header.end()) {
                    if (const auto* p = std::get_if<host::Point3>(&base->second)) {
                        view_->SetAnchor({p->x, p->y});
                        if (auto moving = MovingScene(engine_->GetDrawing(), engine_->PreviousSelection(), *p)) {
                            view_->SetPreview(std::move(*moving));
                        }
                    }
                }
            }
        });
    BuildMenus();
    // Starting on an empty drawing means engine_ and connector_ are set before any command or
    // paint can use them.
    UseDrawing(cad::Drawing());
    UpdateTitle();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildMenus() {
    const auto add = [this](QMenu* menu, const QString& text, const QKeySequence& keys, auto handler) {
        QAction* action = menu->addAction(text);
        action->setShortcut(keys);
        // Also while the tool window has the focus (its edits keep their own editing keys).
        action->setShortcutContext(Qt::ApplicationShortcut);
        connect(action, &QAction::triggered, this, handler);
    };
    QMenu* file = menuBar()->addMenu("ファイル(&F)");
    add(file, "開く(&O)…", QKeySequence::Open, [this] { OpenWithDialog(); });
    add(file, "上書き保存(&S)", QKeySequence::Save, [this] { Save(); });
    add(file, "名前を付けて保存(&A)…", QKeySequence::SaveAs, [this] { SaveAs(); });
    add(file, "シート出力(&P)…", QKeySequence(), [this] { ExportSheetWithDialog(); });
    file->addSeparator();
    recentMenu_ = file->addMenu("最近使った図面(&R)");
    recentMenu_->setObjectName("recentFiles");
    FillRecentMenu();
    file->addSeparator();
    add(file, "終了(&X)", QKeySequence::Quit, [this] { close(); });
    QMenu* edit = menuBar()->addMenu("編集(&E)");
    add(edit, "元に戻す(&U)", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { Undo(); });
    add(edit, "やり直し(&R)", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { Redo(); });
    QMenu* view = menuBar()->addMenu("表示(&V)");
    add(view, "全体表示(&E)", QKeySequence(Qt::Key_Home), [this] { view_->ZoomExtents(); });
    add(view, "ツール ウィンドウ(&T)", QKeySequence(Qt::Key_F2), [this] {
        tools_->show();
        tools_->raise();
    });
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Without a stored place, the tool window starts over the view's top left corner.
    if (!toolsPlaced_) {
        // The corner is taken only here, once the window is shown and the view has its place on
        // screen.
        const QPoint corner = view_->mapToGlobal(QPoint(kViewOffset, kViewOffset));
        model_.SetPlacement({corner.x(), corner.y()});
        toolsPlaced_ = true;
    }
    tools_->Refresh();
    tools_->show();
}

void MainWindow::UseDrawing(cad::Drawing drawing) {
    // Each drawing gets a new engine; connector_ comes from it and is renewed with it.
    engine_ = std::make_unique<cad::Engine>(std::move(drawing));
    engine_->SetRunning(true);
    connector_ = engine_->Connector();
    ShowDrawing(true);
}

void MainWindow::ShowDrawing(bool fit) {
    picture::Scene scene = picture::BuildScene(engine_->GetDrawing());
    // Shows a note in the status bar when the scene stopped expanding block references at the
    // limit, and clears it otherwise.
    capNote_->setText(scene.capped ? QString("ブロック参照が %1 要素を超えて展開されるため、その先は表示していません")
                                         .arg(cad::kMaxExpandedEntities)
                                   : QString());
    view_->SetScene(std::move(scene), fit);
}

void MainWindow::UpdateTitle() {
    const QString name = file_.isEmpty() ? QStringLiteral("無題") : QFileInfo(file_).fileName();
    // setWindowModified shows or hides the mark that replaces "[*]".
    setWindowTitle(name + "[*] - orvik-gui");
    setWindowModified(Modified());
}

void MainWindow::ShowError(const std::string& text) {
    messages_->Show(text, std::string(host::kApplicationTitle), host::MessageIcon::Stop, host::MessageButtons::Ok);
}

bool MainWindow::Open(const QString& file) {
    // This is refused during a command, which would otherwise lose its engine to UseDrawing.
    if (running_) return false;
    try {
        // The engine is replaced only after a successful load, so a failed open keeps the old
        // drawing, file name and undo history.
        cad::Drawing drawing = cad::dxf::LoadDxf(PathOf(file));
        UseDrawing(std::move(drawing));
    } catch (const std::exception& e) {
        ShowError(OpenErrorText(e, file).toStdString());
        return false;
    }
    file_ = QFileInfo(file).absoluteFilePath();
    undo_.clear();
    redo_.clear();
    // The undo history and the three revision counters start over together for the new drawing.
    revision_ = savedRevision_ = lastRevision_ = 0;
    // The figures and tables of the drawing before are no longer about what the window shows.
    model_.SetCrossCheck("");
    ShowCrossCheck();
    statusBar()->clearMessage();
    // The Button4 step runs directly, outside RunOnDrawing, so it adds no undo step.
    NumberFromDrawing();
    NoteRecentFile();
    UpdateTitle();
    return true;
}

void MainWindow::NoteRecentFile() {
    recent_ = WithRecentFile(recent_, file_);
    WriteRecentFiles(RecentFilesOf(settingsFile_), recent_);  // a list not kept is no reason to stop
    FillRecentMenu();
}

void MainWindow::FillRecentMenu() {
    recentMenu_->clear();
    for (const QString& file : recent_) {
        const QFileInfo info(file);
        // Each entry is the file name with its folder in full-width brackets; the tooltip shows
        // the full path.
        QAction* action = recentMenu_->addAction(info.fileName() + "　（" + QDir::toNativeSeparators(info.path()) + "）");
        action->setToolTip(file);
        connect(action, &QAction::triggered, this, [this, file] {
            // An entry does nothing while a command runs, or when the user cancels the question
            // about unsaved changes.
            if (!running_ && KeepOrDropChanges()) Open(file);
        });
    }
    recentMenu_->setEnabled(!recent_.isEmpty());
}

void MainWindow::NumberFromDrawing() {
    host::CommandContext ctx{*connector_, desktop_, *messages_, model_.Settings(), state_};
    RunWindowStep(*FindCommandStep(ControlId::Button4), ctx, model_);
    tools_->Refresh();
}

bool MainWindow::SaveTo(const QString& file) {
    try {
        cad::dxf::SaveDxf(engine_->GetDrawing(), PathOf(file));
    } catch (const std::exception& e) {
        ShowError(SaveErrorText(e, file).toStdString());
        return false;
    }
    file_ = QFileInfo(file).absoluteFilePath();
    // The drawing now on disk is the one at revision_.
    savedRevision_ = revision_;
    NoteRecentFile();
    UpdateTitle();
    // The note also says when the drawing's lot entries could not be kept in the file format
    // written.
    Confirm(LotEntriesLost() ? "図面を保存しました（R12 の図面には地番などの記載事項を保存できません）" : "図面を保存しました", file_);
    return true;
}

QString MainWindow::StatusNote() const { return statusBar()->currentMessage(); }

void MainWindow::Confirm(const QString& what, const QString& file) {
    statusBar()->showMessage(what + "：" + QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()), kNoteMs);
}

bool MainWindow::Save() { return file_.isEmpty() ? SaveAs() : SaveTo(file_); }

bool MainWindow::SaveAs() {
    const QString file = chooseDrawing_();
    // An empty choice means cancelled and returns false; ".dxf" is added when the name lacks it.
    return !file.isEmpty() && SaveTo(WithExtension(file, ".dxf"));
}

void MainWindow::OpenWithDialog() {
    if (running_ || !KeepOrDropChanges()) return;
    // The dialog starts in the current drawing's folder, or with no folder for an untitled
    // drawing.
    const QString file = AskDrawingToOpen(this, QFileInfo(file_).path());
    if (!file.isEmpty()) Open(file);
}

bool MainWindow::KeepOrDropChanges() {
    if (!Modified()) return true;
    const QString name = file_.isEmpty() ? QStringLiteral("無題") : QFileInfo(file_).fileName();
    QMessageBox box(QMessageBox::Question, "orvik-gui", name + " への変更を保存しますか?",
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText("保存する");
    box.button(QMessageBox::Discard)->setText("保存しない");
    box.button(QMessageBox::Cancel)->setText("キャンセル");
    const int answer = box.exec();
    // Save may fall through to Save As; a failure or a cancel there keeps the changes and returns
    // false, so the caller stops.
    if (answer == QMessageBox::Save) return Save();
    // Discard lets the caller go on; Cancel, or closing the box, stops it.
    return answer == QMessageBox::Discard;
}

QString MainWindow::DrawingFolder() const { return file_.isEmpty() ? QString() : QFileInfo(file_).path(); }

void MainWindow::RunButton(ControlId button) {
    const CommandStep* step = FindCommandStep(button);
    if (step == nullptr) return;
    RunOnDrawing([&](host::CommandContext& ctx) { RunWindowStep(*step, ctx, model_); });
}

bool MainWindow::ReadSima() {
    if (running_) return false;
    const QString file = chooseSimaToRead_();
    if (file.isEmpty()) return false;
    SimaFile sima;
    try {
        sima = ReadSimaFile(PathOf(file));
    } catch (const std::exception& e) {
        ShowError(e.what());
        return false;
    }
    // The entity count before the import lets ZoomToEntitiesFrom frame only the entities past the
    // drawing's former end.
    const std::size_t first = engine_->GetDrawing().entities.size();
    RunOnDrawing([&](host::CommandContext& ctx) { SimaImportClick(ctx, sima); });
    ZoomToEntitiesFrom(first);
    statusBar()->showMessage(QString("SIMA を読み込みました：%1 点、%2 画地（%3）")
                                 .arg(sima.points.size())
                                 .arg(sima.parcels.size())
                                 .arg(QFileInfo(file).fileName()),
                             kNoteMs);
    return true;
}

bool MainWindow::SaveSima() {
    if (running_ || !model_.Enabled(ControlId::Button18)) return false;
    const QString chosen = chooseSimaToSave_();
    if (chosen.isEmpty()) return false;
    const QString file = WithExtension(chosen, ".sim");
    // File times are coarser than the clock: a second's slack.
    const auto started = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(1);
    RunOnDrawing([&](host::CommandContext& ctx) { SaveDrawingSima(ctx, PathOf(file)); });
    // A file that could not be written was reported by the command.
    std::error_code error;
    // A note appears only when the file exists and was written since `started`; a file left
    // unwritten or untouched gets none.
    if (std::filesystem::last_write_time(PathOf(file), error) >= started && !error) Confirm("SIMA を保存しました", file);
    return true;
}

void MainWindow::RunOnDrawing(const std::function<void(host::CommandContext&)>& command) {
    if (running_) return;
    // running_ stays set for the whole command, so actions and drops that check it stay out, and
    // the tool window is disabled for the same span.
    running_ = true;
    tools_->setEnabled(false);  // the window does not respond while a command runs
    // The whole drawing is copied before the command and kept in the undo stack only if the
    // command changed something.
    const cad::Drawing before = engine_->GetDrawing();
    const long engineRevision = engine_->Revision();
    const int number = model_.Settings().nextNumber;
    const std::string checkBefore = model_.CrossCheck();
    // The pick operator is lent only for this command and taken back right after it.
    engine_->SetOperator(operator_);
    host::CommandContext ctx{*connector_, desktop_, *messages_, model_.Settings(), state_};
    command(ctx);
    engine_->SetOperator(nullptr);
    prompt_->clear();
    ShowCrossCheck();
    // A change is either a new engine revision or a different system variable other than
    // LASTPOINT.
    if (engine_->Revision() != engineRevision || !SameVariables(before.header, engine_->GetDrawing().header)) {
        undo_.push_back({before, revision_, number, checkBefore});
        redo_.clear();
        // lastRevision_ only grows, so the state after an undo and a new command never shares a
        // number with an earlier state. For example, at revision 2 after undoing 3, the new
        // command gets 4.
        revision_ = ++lastRevision_;
    }
    // The view keeps its zoom and position across a command.
    ShowDrawing(false);
    tools_->setEnabled(true);
    tools_->Refresh();
    UpdateTitle();
    running_ = false;
}

bool MainWindow::SaveWorkbook() {
    if (running_ || !model_.Enabled(ControlId::Button16)) return false;
    const QString chosen = chooseWorkbook_();
    if (chosen.isEmpty()) return false;
    const QString file = WithExtension(chosen, ".xlsx");
    bool written = false;
    // `written` is set inside the command, so it stays false when the command did not run.
    RunOnDrawing([&](host::CommandContext& ctx) { written = SaveDrawingWorkbook(ctx, PathOf(file)); });
    if (written) Confirm("ブックを保存しました", file);
    return written;
}

void MainWindow::ExportSheetWithDialog() {
    if (running_) return;
    SheetSettings settings;
    try {
        settings = ReadSheetSettings(ReadSettingsFile(settingsFile_));
    } catch (const SheetSettingError& e) {
        // An unusable settings section is reported, and the dialog starts from default settings.
        ShowError("シートの設定が使えません（既定値で始めます）: " + std::string(e.what()));
    }
    // Lot entries stored in the drawing take the place of those from the settings file.
    settings = sheet::WithDrawingLotEntries(settings, engine_->GetDrawing());
    const std::vector<TableRecord> tables = TablesOfDrawing(*connector_);
    SheetDialog dialog(engine_->GetDrawing(), tables, settings, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The proposed name is the drawing's folder and base name with ".pdf"; an untitled drawing
    // proposes ".pdf" alone.
    const QString base = file_.isEmpty() ? QString() : QFileInfo(file_).path() + "/" + QFileInfo(file_).completeBaseName();
    const QString file = AskSheetToSave(this, base + ".pdf");
    if (!file.isEmpty()) ExportSheet(file, dialog.Settings());
}

bool MainWindow::ExportSheet(const QString& file, const SheetSettings& settings) {
    try {
        const sheet::SheetContent sheet =
            sheet::MakeSheet(engine_->GetDrawing(), settings, TitleEntries(settings, TablesOfDrawing(*connector_)));
        sheet::SaveSheet(sheet, file.toStdString());
        // This runs only after SaveSheet succeeded: the entries go into the drawing as an undoable
        // step, then the settings file is updated.
        KeepLotEntries(settings);
        // The file's own lot entries stay as they are: the window never reads them.
        UpdateSettingsFile(settingsFile_, [&](IniFile& ini) {
            WriteSheetSettings(ini, WithLotEntries(settings, LotEntriesOfFile(ini)));
        });
    } catch (const std::exception& e) {
        ShowError("シートを出力できません: " + std::string(e.what()));
        return false;
    }
    Confirm("シートを出力しました", file);
    return true;
}

SheetSettings MainWindow::LotEntries() const { return sheet::WithDrawingLotEntries(SheetSettings{}, engine_->GetDrawing()); }

void MainWindow::KeepLotEntries(const SheetSettings& settings) {
    Snapshot before = Present();
    // When keeping the entries changes nothing, no undo step is made and the revision stays.
    if (!sheet::KeepLotEntries(engine_->GetDrawing(), settings)) return;
    undo_.push_back(std::move(before));
    redo_.clear();
    revision_ = ++lastRevision_;
    UpdateTitle();
}

bool MainWindow::LotEntriesLost() const {
    // A lot-entry record is present, but the drawing's DXF form cannot keep named records.
    return engine_->GetDrawing().namedRecords.count(sheet::kLotEntriesRecord) != 0 &&
           !cad::dxf::KeepsNamedRecords(engine_->GetDrawing());
}

void MainWindow::Undo() { StepBack(undo_, redo_); }

void MainWindow::Redo() { StepBack(redo_, undo_); }

// Undo moves a Snapshot from undo_ to redo_ and Redo moves one back; the present state is pushed
// first so the step can be reversed.
void MainWindow::StepBack(std::vector<Snapshot>& from, std::vector<Snapshot>& to) {
    if (running_ || from.empty()) return;
    to.push_back(Present());
    Snapshot s = std::move(from.back());
    from.pop_back();
    revision_ = s.revision;
    // The drawing is replaced inside the same engine, which keeps the connector and the operator;
    // DrawingChanged tells the engine so.
    engine_->GetDrawing() = std::move(s.drawing);
    engine_->DrawingChanged();
    // The next number and the cross-check text return with the drawing, so numbering resumes where
    // that state left it.
    settings::SetNextNumber(model_.Settings(), s.nextNumber);
    model_.SetCrossCheck(std::move(s.crossCheck));
    ShowCrossCheck();
    tools_->Refresh();
    ShowDrawing(false);
    UpdateTitle();
}

MainWindow::Snapshot MainWindow::Present() const {
    return {engine_->GetDrawing(), revision_, model_.Settings().nextNumber, model_.CrossCheck()};
}

void MainWindow::ShowCrossCheck() { crossCheck_->setText(QString::fromStdString(model_.CrossCheck())); }

void MainWindow::ZoomToEntitiesFrom(std::size_t first) {
    const cad::Drawing& d = engine_->GetDrawing();
    // When nothing was added, the view stays as it is.
    if (first >= d.entities.size()) return;
    cad::Drawing drawn;
    // The layers are copied so the scratch drawing's scene is built with the same layers as the
    // real one; only the new entities give the extents.
    drawn.layers = d.layers;
    drawn.entities.assign(d.entities.begin() + static_cast<std::ptrdiff_t>(first), d.entities.end());
    const QRectF box = picture::BuildScene(drawn).Extents();
    // An invalid box, as from entities with no extent, leaves the view as it is.
    if (box.isValid()) view_->ZoomTo(box);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (running_) {
        // A pick is waiting: Escape it first; the command ends as for a cancelled pick.
        view_->CancelPick();
        // The close is refused this time, and a second close after the command has ended goes
        // through.
        e->ignore();
        return;
    }
    if (!KeepOrDropChanges()) {
        e->ignore();
        return;
    }
    // The tool window's place is stored into the model before the settings are written, so the
    // saved file has it.
    tools_->StorePlacement();
    try {
        // The settings folder is created first, since a first run may not have it yet.
        std::filesystem::create_directories(settingsFile_.parent_path());
        SaveSettings(model_, settingsFile_);
    } catch (const std::exception& ex) {
        ShowError("設定を保存できません: " + std::string(ex.what()));
    }
    // The tool window is a window of its own and is closed together with this one.
    tools_->close();
    e->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
    // Any drag with URLs is accepted while no command runs; dropEvent then looks for a .dxf among
    // them.
    if (!running_ && e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* e) {
    for (const QUrl& url : e->mimeData()->urls()) {
        // Only the first local .dxf file is opened, and the rest are ignored; a drop without one
        // is not accepted.
        if (url.isLocalFile() && url.toLocalFile().endsWith(".dxf", Qt::CaseInsensitive)) {
            if (KeepOrDropChanges()) Open(url.toLocalFile());
            e->acceptProposedAction();
            return;
        }
    }
}

}  // namespace orvik::app::gui
