// The tool window in Qt Widgets, built from the control table (app/Controls.h) and the
// placements every window front end shares (app/ControlLayout.h). It shows what the window
// model answers and forwards every user event to it; a button that runs a command is reported
// with commandRequested, the save button with workbookRequested, the SIMA buttons with
// simaReadRequested and simaSaveRequested.
#pragma once

#include <QWidget>
#include <array>

#include "app/Controls.h"
#include "app/ToolModel.h"

class QTabWidget;

namespace orvik::app::gui {

class ToolWindow : public QWidget {
    Q_OBJECT
public:
    // A floating tool window over `owner` (always on top of it).
    ToolWindow(ToolModel& model, QWidget* owner);

    // Shows the model's state in every control.
    void Refresh();
    QWidget* Control(ControlId id) const { return controls_[static_cast<std::size_t>(id)]; }
    QTabWidget* Tabs() const { return tabs_; }
    // The model's position from the window's present place.
    void StorePlacement();

signals:
    void commandRequested(int button);  // an app::ControlId
    void workbookRequested();
    void simaReadRequested();
    void simaSaveRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent*) override;

private:
    void Build();
    QWidget* Make(const ControlRow& row, QWidget* parent);
    QWidget* MakeSpinner(const ControlRow& row, QWidget* parent);
    QWidget* MakeRadioGroup(const ControlRow& row, QWidget* parent);
    void FollowFocus();

    ToolModel& model_;
    QTabWidget* tabs_ = nullptr;
    std::array<QWidget*, kControlCount> controls_{};
    bool refreshing_ = false;
};

// The interface font at a control's height: "ＭＳ Ｐゴシック" (IPAPGothic where it is missing).
QFont InterfaceFont(int fontHeight, bool bold);

}  // namespace orvik::app::gui
