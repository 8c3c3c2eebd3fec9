#pragma once
// A client of an object server that speaks the wire by hand: it sends what it is told and reads
// only when asked, so tests can play a client that stalls, streams or leaves mid-call.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/automation/RemoteObject.h"
#include "platform/automation/RemoteWire.h"

namespace ovtest {

class RawClient {
public:
    explicit RawClient(std::string_view progId) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const std::string path = platform::automation::serverSocketPath(progId)->string();
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawClient() { close(); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    bool send(const std::string& bytes) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    // The kind of the next message from the server.
    platform::automation::remote::MessageKind nextKind(int timeoutMs = 5000) const {
        return platform::automation::remote::Reader(platform::automation::remote::readMessage(fd, timeoutMs))
            .kind();
    }
    // Waits, without reading anything, until the server has closed the connection; false when
    // it has not within the time.
    bool closedWithin(std::chrono::milliseconds time) const {
        pollfd p{fd, POLLRDHUP, 0};
        return ::poll(&p, 1, static_cast<int>(time.count())) == 1 && (p.revents & (POLLRDHUP | POLLHUP));
    }
    int fd = -1;
    bool connected = false;
};

}  // namespace ovtest
