// Which command each button of the tool window runs, and the English name the command line gives
// it. The window programs and the command line share this one table; a button's caption is its
// row in the control table.
#pragma once

#include <array>
#include <string_view>

#include "annot/Commands.h"
#include "app/Controls.h"
#include "area/AreaRecords.h"
#include "area/AreaTable.h"
#include "tools/Tools.h"

namespace orvik::app {

struct ButtonCommand {
    ControlId button;
    std::string_view name;  // English name on the command line
    // onPlaced hears of each area table the user places (作成 only).
    void (*run)(host::CommandContext& ctx, const AreaTableObserver& onPlaced);
};

namespace detail {
template <void (*Click)(host::CommandContext&)>
void RunClick(host::CommandContext& ctx, const AreaTableObserver&) {
    Click(ctx);
}

inline void RunTableClick(host::CommandContext& ctx, const AreaTableObserver& onPlaced) {
    Button3Click(ctx, onPlaced);
}
}  // namespace detail

inline constexpr std::array kButtonCommands{
    ButtonCommand{ControlId::Button10, "auto", detail::RunClick<Button10Click>},
    ButtonCommand{ControlId::Button12, "split", detail::RunClick<Button12Click>},
    ButtonCommand{ControlId::Button6, "point", detail::RunClick<Button6Click>},
    ButtonCommand{ControlId::Button13, "group", detail::RunClick<Button13Click>},
    ButtonCommand{ControlId::Button8, "two-sides", detail::RunClick<Button8Click>},
    ButtonCommand{ControlId::Button1, "baseline", detail::RunClick<Button1Click>},
    ButtonCommand{ControlId::Button9, "swap", detail::RunClick<Button9Click>},
    ButtonCommand{ControlId::Button4, "max", detail::RunClick<Button4Click>},
    ButtonCommand{ControlId::Button3, "table", detail::RunTableClick},
    ButtonCommand{ControlId::Button11, "length", detail::RunClick<Button11Click>},
    ButtonCommand{ControlId::Button2, "rotate", detail::RunClick<Button2Click>},
    ButtonCommand{ControlId::Button5, "move-number", detail::RunClick<Button5Click>},
};

// The command a button runs; null for a control that runs none.
constexpr const ButtonCommand* FindButtonCommand(ControlId button) {
    for (const ButtonCommand& command : kButtonCommands) {
        if (command.button == button) return &command;
    }
    return nullptr;
}

}  // namespace orvik::app
