// The names this server is found by: its own class id, registered under the host's ProgID.
#pragma once

#include <objbase.h>

namespace orvik::win::server {

constexpr const wchar_t* kProgId = L"Gcad.Application.23";

// {8683AA2C-0115-462F-9D54-22347812E597}
constexpr CLSID kServerClsid = {0x8683AA2C, 0x0115, 0x462F, {0x9D, 0x54, 0x22, 0x34, 0x78, 0x12, 0xE5, 0x97}};

}  // namespace orvik::win::server
