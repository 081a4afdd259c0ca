// Atomic replacement on Windows: a temporary file in the target's folder (CreateFileW), flushed
// (FlushFileBuffers), then moved over the target (MoveFileExW, replace and write through). The
// paths are made absolute first: some systems refuse relative ones. A target that is a symbolic
// link is followed; temporaries of the same target left by a process that is gone are removed.
#include <windows.h>

#include <stdexcept>
#include <string>

#include "base/AtomicFile.h"
#include "base/Paths.h"
#include "base/TemporaryFiles.h"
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

// The file the target names after every symbolic link and junction on the way (the system follows
// them when it opens the target); the target itself when it does not exist yet.
std::filesystem::path FinalPath(const std::filesystem::path& target) {
    HANDLE file = CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return target;
    std::wstring path(32768, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(file);
    if (length == 0 || length >= path.size()) return target;
    path.resize(length);
    // "\\?\C:\…" and "\\?\UNC\server\…" back to the forms every call takes.
    if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
    if (path.starts_with(L"\\\\?\\")) return path.substr(4);
    return path;
}

bool IsGone(unsigned long processId) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    const bool exited = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return exited;
}

// A fresh temporary file beside the target, open for writing; closes the handle and removes the
// file unless the move succeeded.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        const std::filesystem::path prefix = target.parent_path() / PathFromUtf8(TemporaryNamePrefix(target));
        DWORD error = ERROR_FILE_EXISTS;
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            path_ = PathFromUtf8(TemporaryName(Utf8OfPath(prefix), GetCurrentProcessId(), attempt));
            handle_ = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle_ != INVALID_HANDLE_VALUE) return;
            error = GetLastError();
            if (error != ERROR_FILE_EXISTS) break;
        }
        Fail("cannot create a temporary file in " + Utf8OfPath(target.parent_path()), error);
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
    const std::filesystem::path resolved = FinalPath(absolute);
    RemoveStaleTemporaries(resolved, GetCurrentProcessId(), IsGone);
    TemporaryFile temp{resolved};
    for (const std::string_view bytes : pieces) temp.Write(bytes);
    temp.MoveOver(resolved);
}

}  // namespace orvik::base
