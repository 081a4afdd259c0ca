// Atomic replacement on Windows: a temporary file in the target's folder (CreateFileW), flushed
// (FlushFileBuffers), then moved over the target (MoveFileExW, replace and write through). The
// paths are made absolute first: some systems refuse relative ones.
#include <windows.h>

#include <stdexcept>
#include <string>

#include "base/AtomicFile.h"
#include "base/Paths.h"
#include "base/Utf.h"

namespace orvik::base {

namespace {

std::string SystemMessage(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string message(reinterpret_cast<const char16_t*>(text), length);
    LocalFree(text);
    while (!message.empty() && (message.back() == u'\r' || message.back() == u'\n' || message.back() == u' '))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(error) : ToUtf8(message);
}

[[noreturn]] void Fail(const std::string& what, DWORD error) {
    throw std::runtime_error(what + ": " + SystemMessage(error));
}

// Closes the handle and removes the temporary file unless the move succeeded.
class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {
        handle_ = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            DeleteFileW(path_.c_str());
            Fail("cannot create " + Utf8OfPath(path_), error);
        }
    }
    ~TemporaryFile() {
        Close();
        if (!moved_) DeleteFileW(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
            DWORD written = 0;
            if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr))
                Fail("cannot write " + Utf8OfPath(path_), GetLastError());
            bytes.remove_prefix(written);
        }
        if (!FlushFileBuffers(handle_)) Fail("cannot flush " + Utf8OfPath(path_), GetLastError());
    }
    void MoveOver(const std::filesystem::path& target) {
        if (!Close()) Fail("cannot close " + Utf8OfPath(path_), GetLastError());
        if (!MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            Fail("cannot replace " + Utf8OfPath(target), GetLastError());
        moved_ = true;
    }

private:
    bool Close() {
        if (handle_ == INVALID_HANDLE_VALUE) return true;
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

    std::filesystem::path path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool moved_ = false;
};

}  // namespace

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    WriteFileAtomically(target, std::span<const std::string_view>(&bytes, 1));
}

void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::string_view> pieces) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(target, error);
    if (error) throw std::runtime_error("cannot resolve " + Utf8OfPath(target) + ": " + error.message());
    const std::filesystem::path folder = absolute.parent_path();
    wchar_t name[MAX_PATH];
    // Creates a file of a unique name in the folder; TemporaryFile opens it again for writing.
    if (GetTempFileNameW(folder.c_str(), L"orv", 0, name) == 0)
        Fail("cannot create a temporary file in " + Utf8OfPath(folder), GetLastError());
    TemporaryFile temp{std::filesystem::path(name)};
    for (const std::string_view bytes : pieces) temp.Write(bytes);
    temp.MoveOver(absolute);
}

}  // namespace orvik::base
