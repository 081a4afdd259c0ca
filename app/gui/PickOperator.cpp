/*
 * Answers the engine's picks from the view by running a nested event loop until the view emits
 * picked, then returns the view's answer.
 */
#include "app/gui/PickOperator.h"

#include <QEventLoop>

namespace orvik::app::gui {

PickOperator::PickOperator(DrawingView& view, std::function<void(const std::string&)> showPrompt,
                           std::function<void(cad::PickRequest, const std::string&)> beforePick)
    : view_(view), showPrompt_(std::move(showPrompt)), beforePick_(std::move(beforePick)) {}

cad::OperatorAnswer PickOperator::Answer(cad::PickRequest request, const std::string& prompt) {
    if (!view_.isVisible()) return {};  // nobody to ask: as Escape
    beforePick_(request, prompt);
    showPrompt_(prompt);
    QEventLoop loop;
    QObject::connect(&view_, &DrawingView::picked, &loop, &QEventLoop::quit);
    view_.BeginPick(request);
    loop.exec();
    // The prompt is cleared before the answer is taken, so the prompt line is empty after every
    // pick.
    showPrompt_("");
    return view_.TakeAnswer();
}

}  // namespace orvik::app::gui
