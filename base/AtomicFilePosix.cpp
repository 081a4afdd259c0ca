// Atomic replacement on POSIX: an unnamed temporary file in the target's folder where the
// system has them (Linux O_TMPFILE: a kill while writing leaves nothing behind), else a named
// one; fsync; then a name and a rename over the target. Temporaries of the same target left by
// a process that is gone are removed first. A target that is a symbolic link is followed.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/AtomicFile.h"
#include "base/Paths.h"
#include "base/TemporaryFiles.h"

namespace orvik::base {

namespace {

[[noreturn]] void Fail(const std::string& what, int error)
{
    throw std::runtime_error(what + ": " + std::strerror(error));
}

// The file a chain of symbolic links ends at (the target itself when it is none).
std::filesystem::path FollowLinks(std::filesystem::path target)
{
    constexpr int kMaxLinks = 40;
    std::error_code ec;
    for (int i = 0; i < kMaxLinks && std::filesystem::is_symlink(target, ec); ++i) {
        const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

bool IsGone(unsigned long processId)
{
    return ::kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH;
}

// A temporary file open for writing in the folder and its name: unnamed (name empty) where the
// system can make one, otherwise a fresh name made from the prefix.
std::pair<int, std::string> OpenTemporary(const std::filesystem::path& folder, const std::string& prefix)
{
#ifdef O_TMPFILE
    const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed >= 0) return {unnamed, std::string()};
#endif
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = TemporaryName(prefix, static_cast<unsigned long>(::getpid()), attempt);
        const int fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) return {fd, temp};
        if (errno != EEXIST) break;
    }
    Fail("cannot create a temporary file in " + Utf8OfPath(folder), errno);
}

// Gives the unnamed file a fresh name made from the prefix.
bool NameUnnamed(int fd, std::string& temp, const std::string& prefix)
{
#ifdef O_TMPFILE
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temp = TemporaryName(prefix, static_cast<unsigned long>(::getpid()), attempt);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) return false;
    }
#else
    (void)fd;
    (void)temp;
    (void)prefix;
#endif
    return false;
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    WriteFileAtomically(target, std::span<const std::string_view>(&bytes, 1));
}

void WriteFileAtomically(const std::filesystem::path& given, std::span<const std::string_view> pieces)
{
    const std::filesystem::path target = FollowLinks(given);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string prefix = (folder / PathFromUtf8(TemporaryNamePrefix(target))).string();
    RemoveStaleTemporaries(target, static_cast<unsigned long>(::getpid()), IsGone);
    const std::pair<int, std::string> opened = OpenTemporary(folder, prefix);
    const int fd = opened.first;
    std::string temp = opened.second;
    const bool unnamed = temp.empty();
    if (unnamed) temp = "a temporary file in " + Utf8OfPath(folder);
    auto abandon = [&](const std::string& what) {
        const int error = errno;
        ::close(fd);
        if (!unnamed) ::unlink(temp.c_str());
        Fail(what, error);
    };
    for (const std::string_view bytes : pieces) {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                abandon("cannot write " + temp);
            }
            done += static_cast<std::size_t>(n);
        }
    }
    // Keep the permissions of the file being replaced; a new file gets the usual 0644.
    struct stat old {};
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) abandon("cannot set permissions of " + temp);
    if (::fsync(fd) != 0) abandon("cannot flush " + temp);
    if (unnamed && !NameUnnamed(fd, temp, prefix)) abandon("cannot name " + temp);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail("cannot close " + temp, error);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail("cannot replace " + Utf8OfPath(target), error);
    }
}

}  // namespace orvik::base
