// The application title: the caption of the tool window's error messages and of the window.
#pragma once

namespace orvik::base {

inline constexpr const char* kApplicationTitle = "Bcad_Orvik 2023";

}  // namespace orvik::base
