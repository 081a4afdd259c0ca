// Atomic replacement on POSIX: mkstemp in the target's folder, fsync, rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "base/AtomicFile.h"
#include "base/Paths.h"

namespace orvik::base {

namespace {

[[noreturn]] void Fail(const std::string& what, int error)
{
    throw std::runtime_error(what + ": " + std::strerror(error));
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    WriteFileAtomically(target, std::span<const std::string_view>(&bytes, 1));
}

void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::string_view> pieces)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string temp = (folder / PathFromUtf8("." + Utf8OfPath(target.filename()) + ".XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) Fail("cannot create a temporary file in " + Utf8OfPath(folder), errno);
    auto abandon = [&](const std::string& what) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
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
