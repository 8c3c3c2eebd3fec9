/*
 * Ties a descriptor to an object's lifetime, with -1 meaning none, and writes whole buffers.
 */
#include "platform/system/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace platform::system {

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

int FileDescriptor::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool FileDescriptor::close() {
    // Ownership is dropped before closing, so the destructor cannot close the same number again.
    // Closing an empty object succeeds.
    const int fd = release();
    return fd < 0 || ::close(fd) == 0;
}

bool writeAll(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace platform::system
