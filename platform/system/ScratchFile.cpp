/*
 * Writes a string to a file and reads a whole file back over raw descriptors, each held by a local
 * FileDescriptor. The writer reports failures as errno values, while the reader turns each failure
 * into an empty optional.
 */
#include "platform/system/ScratchFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/FileDescriptor.h"

namespace platform::system {

int writeScratchFile(std::string_view path, std::string_view bytes) {
    const std::string name(path);
    FileDescriptor fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid()) return errno;
    // Zero means success to the caller, so a failure that left errno at 0 is returned as EIO.
    if (!writeAll(fd.get(), bytes)) return errno ? errno : EIO;
    if (!fd.close()) return errno ? errno : EIO;
    return 0;
}

std::optional<std::string> readWholeFile(std::string_view path) {
    const std::string name(path);
    FileDescriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::string bytes;
    // Sized by the file, then read until its end (a file that grew meanwhile is read whole).
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    // The spare byte lets the end show without growing the buffer: a 10-byte file gets 11, and
    // once 10 are read the next call has 1 byte free and returns 0.
    std::size_t done = 0;
    for (;;) {
        // With a full buffer, read would be asked for 0 bytes, and its 0 would pass for the end of
        // the file.
        if (done == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace platform::system
