// UTF-8 (the program's text) to and from UTF-16 (the window system's text).
#pragma once

#include <string>
#include <string_view>

namespace orvik::win::ui {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace orvik::win::ui
