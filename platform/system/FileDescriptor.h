#pragma once
// An open file descriptor owned by one object, closed when it goes, and the full write that
// retries after an interrupted or partial call.
#include <string_view>

namespace platform::system {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Gives up ownership: the caller closes the descriptor.
    int release();
    // Closes now; false when close reports a failure (a write-back error, for one).
    bool close();

private:
    int fd_;
};

// Writes all of bytes; false on a failure (errno tells which), or when nothing more is taken.
bool writeAll(int fd, std::string_view bytes);

}  // namespace platform::system
