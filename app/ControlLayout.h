// Where each control sits inside its group, at 96 pixels per inch. The control table places the
// tab control and the groups; the controls inside a group are placed here, sized so that every
// caption and number shows whole in the interface font. Every window front end reads it.
#pragma once

#include <array>

#include "app/Controls.h"

namespace orvik::app {

struct Placement {
    ControlId id;
    Bounds bounds;  // inside the parent named by the control table
};

// The two items of the method group, inside RadioGroup1.
inline constexpr std::array<Bounds, 2> kMethodItemBounds = {{{8, 18, 46, 17}, {8, 42, 46, 17}}};

// Spinners whose buddy is shown beside them (UpDown4, UpDown2, UpDown6, UpDown1) sit at the
// right end of the buddy's place; the place of the buddy includes them. The others stand where
// this table puts them.
inline constexpr int kSpinnerWidth = 17;

// The column width lists (幅1, 幅2, 幅3). The figures of the fonts that stand in for the table's
// font (the bundled IPA font, Wine's substitute) are wider than those the edits were sized for:
// the windows condense these edits' font so that the default lists show whole.
constexpr bool IsWidthList(ControlId id) {
    return id == ControlId::Edit11 || id == ControlId::Edit20 || id == ControlId::Edit25;
}

constexpr bool SpinnerAtBuddy(const ControlRow& row) {
    return row.kind == ControlKind::Spinner && (Row(row.buddy).flags & style::Hidden) == 0;
}

namespace detail {
using C = ControlId;
// clang-format off
inline constexpr std::array kPlacements = {
    // Tab 1
    Placement{C::Edit16, {5, 16, 71, 23}},
    Placement{C::Button4, {78, 15, 29, 25}},
    Placement{C::Label24, {64, 8, 45, 15}},
    Placement{C::Label25, {111, 8, 39, 15}},
    Placement{C::Image3, {152, 3, 22, 22}},
    Placement{C::Button12, {6, 17, 52, 25}},
    Placement{C::Button13, {62, 17, 52, 25}},
    Placement{C::Button10, {118, 17, 52, 25}},
    Placement{C::Button8, {6, 16, 80, 25}},
    Placement{C::Button6, {90, 16, 80, 25}},
    Placement{C::Button3, {6, 16, 72, 25}},
    Placement{C::CheckBox2, {86, 20, 82, 17}},
    Placement{C::SpeedButton1, {6, 52, 20, 20}},
    Placement{C::SpeedButton2, {28, 52, 20, 20}},
    Placement{C::SpeedButton3, {50, 52, 20, 20}},
    // Tab 2
    Placement{C::UpDown3, {10, 14, kSpinnerWidth, 21}},
    Placement{C::Edit8, {28, 14, 64, 21}},
    Placement{C::Edit23, {96, 14, 20, 21}},
    Placement{C::Edit7, {6, 16, 45, 21}},
    Placement{C::RadioButton1, {6, 42, 46, 16}},
    Placement{C::RadioButton2, {6, 59, 46, 16}},
    Placement{C::RadioButton3, {6, 76, 46, 16}},
    Placement{C::Edit18, {5, 16, 45, 21}},
    Placement{C::RadioButton4, {5, 42, 46, 16}},
    Placement{C::RadioButton5, {5, 59, 46, 16}},
    Placement{C::RadioButton6, {5, 76, 46, 16}},
    Placement{C::Edit4, {5, 16, 45, 21}},
    Placement{C::RadioButton7, {5, 42, 46, 16}},
    Placement{C::RadioButton8, {5, 59, 46, 16}},
    Placement{C::RadioButton9, {5, 76, 46, 16}},
    Placement{C::Label12, {8, 19, 52, 14}},
    Placement{C::Edit12, {62, 15, 104, 20}},
    Placement{C::Label15, {8, 39, 52, 14}},
    Placement{C::Edit15, {62, 36, 104, 20}},
    Placement{C::Label18, {8, 60, 52, 14}},
    Placement{C::Edit19, {62, 57, 104, 20}},
    // Tab 3
    Placement{C::Label3, {8, 19, 56, 14}},
    Placement{C::Edit3, {68, 15, 64, 20}},
    Placement{C::Label4, {8, 40, 56, 14}},
    Placement{C::Edit5, {68, 36, 64, 20}},
    Placement{C::Label5, {8, 61, 56, 14}},
    Placement{C::Edit6, {68, 57, 64, 20}},
    Placement{C::Label8, {8, 19, 36, 14}},
    Placement{C::Edit9, {46, 15, 40, 20}},
    Placement{C::Label9, {92, 19, 28, 14}},
    Placement{C::Edit10, {122, 15, 46, 20}},
    Placement{C::Label10, {6, 43, 20, 14}},
    Placement{C::Edit11, {26, 39, 145, 20}},
    Placement{C::Label19, {6, 66, 20, 14}},
    Placement{C::Edit20, {26, 62, 145, 20}},
    Placement{C::CheckBox4, {8, 20, 160, 17}},
    // Tab 4
    Placement{C::Button2, {6, 9, 58, 20}},
    Placement{C::Label13, {70, 12, 28, 14}},
    Placement{C::Edit13, {100, 9, 66, 20}},
    Placement{C::Button5, {6, 29, 58, 20}},
    Placement{C::CheckBox3, {68, 31, 44, 17}},
    Placement{C::Edit14, {114, 29, 52, 20}},
    Placement{C::Button11, {6, 49, 58, 20}},
    // Below the group's visible bottom: never seen.
    Placement{C::Button14, {6, 76, 58, 20}},
    Placement{C::Edit21, {68, 76, 20, 20}},
    Placement{C::Label6, {90, 79, 14, 14}},
    Placement{C::Edit22, {106, 76, 20, 20}},
    Placement{C::Label7, {128, 79, 14, 14}},
    Placement{C::Label1, {6, 20, 20, 14}},
    Placement{C::Edit1, {26, 16, 58, 21}},
    Placement{C::Label2, {90, 20, 20, 14}},
    Placement{C::Edit2, {110, 16, 58, 21}},
    Placement{C::CheckBox1, {6, 43, 86, 17}},
    Placement{C::Label17, {96, 44, 10, 14}},
    Placement{C::UpDown5, {106, 41, kSpinnerWidth, 21}},
    Placement{C::Edit17, {123, 41, 45, 21}},
    Placement{C::Edit24, {150, 66, 18, 21}},
    Placement{C::Button1, {6, 67, 52, 25}},
    Placement{C::Button9, {61, 67, 56, 25}},
    Placement{C::Button7, {120, 67, 48, 25}},
    Placement{C::Image1, {10, 18, 28, 28}},
    Placement{C::AboutName, {46, 10, 124, 15}},
    Placement{C::AboutBuild, {46, 27, 124, 15}},
    Placement{C::AboutHosts, {46, 44, 124, 15}},
    // Tab 5
    Placement{C::Button15, {6, 15, 66, 24}},
    Placement{C::Label26, {6, 46, 20, 14}},
    Placement{C::Edit25, {26, 42, 143, 20}},
    Placement{C::CheckBox5, {6, 15, 98, 17}},
    Placement{C::CheckBox6, {110, 15, 56, 17}},
    Placement{C::Label27, {6, 15, 161, 44}},
    Placement{C::Button16, {3, 14, 49, 22}},
    Placement{C::CheckBox7, {78, 19, 46, 17}},
    Placement{C::CheckBox8, {124, 19, 44, 17}},
    Placement{C::Label28, {6, 38, 26, 14}},
    Placement{C::ComboBox1, {34, 34, 90, 20}},
    Placement{C::Button17, {54, 14, 58, 22}},
    Placement{C::Button18, {114, 14, 58, 22}},
};
// clang-format on
}  // namespace detail

// The place of a control: the control table's own bounds when it gives a size, else this
// table's row; zero bounds for a control with neither (the tab sheets, the form).
constexpr Bounds PlaceOf(ControlId id) {
    const Bounds& table = Row(id).bounds;
    if (table.width != 0 || table.height != 0) return table;
    for (const Placement& p : detail::kPlacements) {
        if (p.id == id) return p.bounds;
    }
    return {};
}

namespace detail {
constexpr bool EveryControlPlaced() {
    for (const ControlRow& row : kControls) {
        const bool free = row.kind == ControlKind::None || row.kind == ControlKind::Form ||
                          row.kind == ControlKind::Tab || SpinnerAtBuddy(row);
        const Bounds b = PlaceOf(row.id);
        if (!free && (b.width <= 0 || b.height <= 0)) return false;
    }
    return true;
}
static_assert(EveryControlPlaced(), "every control inside a tab has a place");
}  // namespace detail

}  // namespace orvik::app
