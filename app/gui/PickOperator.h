// The engine's operator played by the person at the view: each pick shows its prompt, puts
// the view into pick mode and waits in a nested event loop until the user answers, so that the
// engine's synchronous call returns with the click.
#pragma once

#include <functional>
#include <string>

#include "app/gui/DrawingView.h"
#include "cad/Operator.h"

namespace orvik::app::gui {

class PickOperator : public cad::IOperator {
public:
    // showPrompt gets each prompt, and "" when the pick has ended; beforePick runs before the
    // view waits (the owner sets the engine's pick aperture from the zoom there).
    PickOperator(DrawingView& view, std::function<void(const std::string&)> showPrompt,
                 std::function<void(cad::PickRequest, const std::string&)> beforePick);

    cad::OperatorAnswer Answer(cad::PickRequest request, const std::string& prompt) override;

private:
    DrawingView& view_;
    std::function<void(const std::string&)> showPrompt_;
    std::function<void(cad::PickRequest, const std::string&)> beforePick_;
};

}  // namespace orvik::app::gui
