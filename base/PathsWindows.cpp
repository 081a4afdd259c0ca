// The running program's path on Windows.
#include <windows.h>

#include <string>

#include "base/Paths.h"

namespace orvik::base {

std::filesystem::path RunningProgramPath() {
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);  // the name was cut short
    }
}

}  // namespace orvik::base
