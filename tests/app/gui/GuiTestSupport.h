// The Qt application of the GUI tests and a script of user actions that answers picks while a
// command waits for them (the command runs a nested event loop inside the button's click).
#pragma once

#include <QPoint>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "app/gui/MainWindow.h"

namespace orvik::app::gui::testing {

// One QApplication for the test program: offscreen, Fusion, the font substitute, C numbers.
void EnsureApplication();

// Where the sources are (examples/, fixtures).
std::filesystem::path SourceDir();

// A fresh folder under the system's temporary folder for one test.
std::filesystem::path FreshFolder(const std::string& name);

class PickScript {
public:
    explicit PickScript(DrawingView& view);
    // Runs once the view waits for a pick, one action per pick, in order.
    PickScript& Then(std::function<void(DrawingView&)> action);
    std::size_t Remaining() const { return actions_.size(); }

private:
    DrawingView& view_;
    QTimer timer_;
    std::deque<std::function<void(DrawingView&)>> actions_;
};

// A click at a drawing point, through the view's mapping to pixels.
void ClickAt(DrawingView& view, double x, double y);
// A left-button drag from one drawing point to another.
void DragFromTo(DrawingView& view, double x1, double y1, double x2, double y2);
QPoint PixelOf(DrawingView& view, double x, double y);

// The DXF text of the engine's drawing.
std::string DrawingText(MainWindow& window);

}  // namespace orvik::app::gui::testing
