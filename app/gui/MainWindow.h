// orvik-gui's main window: the drawing view with its prompt line, the File, Edit and View menus,
// and the tool window floating over it. It owns the embedded engine with the open drawing,
// runs the tool window's commands on it with the view as the operator, keeps a snapshot of the
// drawing before every command that changed it (undo, redo), and saves atomically.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/SheetSettings.h"
#include "app/ToolModel.h"
#include "app/gui/DrawingView.h"
#include "app/gui/PickOperator.h"
#include "app/gui/ToolWindow.h"
#include "cad/Engine.h"
#include "host/Messages.h"
#include "kit/CommandFrame.h"
#include "kit/ModuleState.h"
#include "kit/NullDesktop.h"

class QMenu;

namespace orvik::app::gui {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // settingsFile: loaded now, saved at close. messages: where message boxes go (null: Qt's).
    MainWindow(std::filesystem::path settingsFile, host::IMessageSink* messages = nullptr);
    ~MainWindow() override;

    // Opens a DXF drawing; false (after a message box) when it cannot be read.
    bool Open(const QString& file);
    // Saves to the file (atomic; the drawing's DXF version kept); false after a message box.
    bool SaveTo(const QString& file);
    // Runs the command of a tool window button on the drawing.
    void RunButton(ControlId button);
    // The save button: asks where (the chooser; empty: not saved) and writes the drawing's
    // tables as a workbook; false after a message box or when not saved.
    bool SaveWorkbook();
    // Where the save button asks for the workbook's file name: a file dialog unless replaced.
    void SetWorkbookChooser(std::function<QString()> chooser) { chooseWorkbook_ = std::move(chooser); }
    // SIMA読込: asks for the file (the chooser; empty: nothing read), reads it whole and draws it
    // as a command (one undo step); false after a message box or when nothing was read.
    bool ReadSima();
    // SIMA保存: asks where (the chooser) and writes the drawing's coordinate tables, adding
    // ".sim" to a name without it; false after a message box or when not saved.
    bool SaveSima();
    void SetSimaChoosers(std::function<QString()> toRead, std::function<QString()> toSave) {
        chooseSimaToRead_ = std::move(toRead);
        chooseSimaToSave_ = std::move(toSave);
    }
    // Save As: asks where (the chooser; empty: not saved), adds ".dxf" to a name without it.
    bool SaveAs();
    void SetDrawingChooser(std::function<QString()> chooser) { chooseDrawing_ = std::move(chooser); }
    // The drawings opened or saved last, newest first (the File menu's list).
    const QStringList& RecentFiles() const { return recent_; }
    // File ▸ シート出力: the sheet dialog, then where to write (a file dialog), then ExportSheet.
    void ExportSheetWithDialog();
    // Writes the drawing as a sheet (.pdf or .tif); keeps the page and 作成者 in section
    // Orvik_Sheet of the settings file and the lot's entries with the drawing (saved in its DXF,
    // one undo step; a drawing without them starts blank); false after a message box.
    bool ExportSheet(const QString& file, const SheetSettings& settings);
    // The lot's title entries the drawing keeps (WithLotEntries), the rest default.
    SheetSettings LotEntries() const;
    void Undo();
    void Redo();

    DrawingView& View() { return *view_; }
    ToolWindow& Tools() { return *tools_; }
    ToolModel& Model() { return model_; }
    cad::Engine& Engine() { return *engine_; }
    QString Prompt() const { return prompt_->text(); }
    // The status bar's cross-check line of the last split or table.
    QString CrossCheck() const { return crossCheck_->text(); }
    // The status bar's passing word (what was saved, what was read).
    QString StatusNote() const;
    // The status bar's note that a block reference was drawn only up to the expansion cap.
    QString CapNote() const { return capNote_->text(); }
    QString File() const { return file_; }
    bool Modified() const { return revision_ != savedRevision_; }
    bool Running() const { return running_; }

protected:
    void closeEvent(QCloseEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dropEvent(QDropEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    // The drawing, the No. value and the cross-check line as they were before a command (undo)
    // or after it (redo).
    struct Snapshot {
        cad::Drawing drawing;
        int revision = 0;
        int nextNumber = 1;
        std::string crossCheck;
    };
    Snapshot Present() const;

    void BuildMenus();
    void UseDrawing(cad::Drawing drawing);
    // The No. value from the drawing's highest number, as 最大 sets it.
    void NumberFromDrawing();
    // Runs a command on the drawing as a button does: the window off meanwhile, one undo step
    // when it changed the drawing.
    void RunOnDrawing(const std::function<void(host::CommandContext&)>& command);
    // The folder the file dialogs start in: the drawing's.
    QString DrawingFolder() const;
    // Makes the newest snapshot of `from` the drawing; the present one goes onto `to`.
    void StepBack(std::vector<Snapshot>& from, std::vector<Snapshot>& to);
    void ShowDrawing(bool fit);
    // The status line and the tool window's check box show the model's cross-check line.
    void ShowCrossCheck();
    // Keeps the lot's entries with the drawing, as one undo step when they changed.
    void KeepLotEntries(const SheetSettings& settings);
    // Whether the drawing has lot entries its file cannot keep (R12).
    bool LotEntriesLost() const;
    // A word in the status bar on what was written where.
    void Confirm(const QString& what, const QString& file);
    // Zooms to the entities from index `first` on (what a command just drew).
    void ZoomToEntitiesFrom(std::size_t first);
    void UpdateTitle();
    void ShowError(const std::string& text);
    // Before a drawing is replaced or the window closes: true to go on.
    bool KeepOrDropChanges();
    bool Save();
    void OpenWithDialog();
    void NoteRecentFile();
    void FillRecentMenu();

    std::filesystem::path settingsFile_;
    host::ModuleState state_;
    ToolModel model_;
    host::NullDesktop desktop_;
    std::unique_ptr<host::IMessageSink> ownMessages_;
    host::IMessageSink* messages_;

    DrawingView* view_;
    QLabel* prompt_;
    QString pickPrompt_;  // the prompt of the pick waiting, as shown
    QLabel* crossCheck_;
    QLabel* capNote_;
    QMenu* recentMenu_ = nullptr;
    QStringList recent_;
    ToolWindow* tools_;
    std::unique_ptr<cad::Engine> engine_;
    std::shared_ptr<host::IHostConnector> connector_;
    std::shared_ptr<PickOperator> operator_;
    std::function<QString()> chooseWorkbook_;
    std::function<QString()> chooseSimaToRead_;
    std::function<QString()> chooseSimaToSave_;
    std::function<QString()> chooseDrawing_;

    QString file_;
    std::vector<Snapshot> undo_;
    std::vector<Snapshot> redo_;
    int revision_ = 0;
    int savedRevision_ = 0;
    int lastRevision_ = 0;
    bool running_ = false;
    bool toolsPlaced_ = false;
};

}  // namespace orvik::app::gui
