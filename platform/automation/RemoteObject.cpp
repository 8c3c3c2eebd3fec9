/*
 * Connects to a server process over a Unix socket, starting it when none listens, and carries
 * calls to its object as framed messages. create performs the handshake and fills the member
 * table; after that dispatchCall and notify each send one numbered frame through roundTrip and
 * block until its answer arrives. Requests from the server that turn up meanwhile are put in
 * queued_, which pump later empties through serveQueued. roundTrip and pump share buffer_, so
 * bytes left over by one are picked up by the other. A broken stream closes the descriptor, and
 * later calls then fail at once with error 462.
 */
#include "platform/automation/RemoteObject.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/automation/ObjectErrors.h"
#include "platform/automation/RemoteWire.h"
#include "platform/system/UserSockets.h"

namespace platform::automation {

using namespace remote;

namespace {

constexpr int32_t kServerUnavailable = 462;  // "The remote server machine does not exist or is unavailable"

[[noreturn]] void cannotCreate(const std::string& reason) {
    throw ComError(errors::CannotCreateObject, "ObjectFactory", "ActiveX component can't create object: " + reason);
}

// The name becomes a file name in the socket folder, so a slash, an empty name and the two
// directory names are refused.
bool plainName(std::string_view name) {
    if (name.empty() || name.size() > 100) return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-')) return false;
    return name != "." && name != "..";
}

// A connected socket to the server at path, or -1.
int connectTo(const std::filesystem::path& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string p = path.string();
    // The path must fit with its terminating zero; a longer one would be cut short and name
    // another socket.
    if (p.size() >= sizeof addr.sun_path) return -1;
    std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
    // Close-on-exec keeps the connection from being inherited by a program started later, which
    // would hold it open after disconnect.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Starts the server program detached from this process (it outlives no client: it ends when
// its last object is released), with the argument "--serve".
bool startServer(const std::filesystem::path& program) {
    if (!program.is_absolute()) return false;
    // The string is built before the fork, so the new process needs no allocation before exec.
    const std::string path = program.string();
    // Two forks: the middle process exits at once and is reaped below, so the server is not this
    // process's child and leaves no zombie here when it ends.
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            const int devnull = ::open("/dev/null", O_RDONLY);
            if (devnull >= 0) ::dup2(devnull, 0);
            char* const argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("--serve"), nullptr};
            ::execv(path.c_str(), argv);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Success means that the second fork worked, not that the program runs. A failed exec shows up
    // in create, when the wait for the socket runs out.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Variant unusedThunk(Dispatch&, std::span<Arg>) { return {}; }  // calls go through dispatchCall

// Reads whatever is available on the descriptor into the buffer; false when it closed.
bool receiveInto(int fd, FrameBuffer& buffer, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return false;
    // A timeout is not a closed connection: the caller sees no new message and decides itself
    // whether to go on waiting.
    if (ready == 0) return true;
    char chunk[65536];
    // Does not block even if poll reported data that is no longer there. One call takes at most
    // 65536 bytes; the rest waits for the next.
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    // Zero bytes means that the other side has closed its end.
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
}

}  // namespace

std::optional<std::filesystem::path> serverSocketPath(std::string_view progId) {
    if (!plainName(progId)) return std::nullopt;
    auto folder = platform::system::privateSocketFolder("ov-servers");
    if (!folder) return std::nullopt;
    return *folder / (std::string(progId) + ".sock");
}

RemoteObject::~RemoteObject() { disconnect(); }

void RemoteObject::disconnect() noexcept {
    // May be called repeatedly: the descriptor is closed once and then marked as gone. Requests
    // already in queued_ are kept.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void RemoteObject::raiseGone() const {
    throw ComError(kServerUnavailable, className_, "The remote server machine does not exist or is unavailable");
}

std::shared_ptr<RemoteObject> RemoteObject::create(std::string_view progId, const std::filesystem::path& program,
                                                   int startTimeoutMs) {
    const auto path = serverSocketPath(progId);
    if (!path) cannotCreate(std::string(progId) + ": no private socket folder");
    // A server that already listens is used as it is; a program is started only if this first
    // attempt fails.
    int fd = connectTo(*path);
    if (fd < 0) {
        if (!startServer(program)) cannotCreate("cannot start " + program.string());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(startTimeoutMs);
        // The socket appears some time after the program starts, so the connection is tried every
        // 20 ms until the deadline.
        while (fd < 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            fd = connectTo(*path);
        }
        if (fd < 0) cannotCreate(program.string() + " did not start serving in time");
    }
    // The peer is checked before the first byte is sent to it.
    if (!platform::system::peerAccepted(fd)) {
        ::close(fd);
        cannotCreate("the server of " + std::string(progId) + " runs as another user");
    }
    std::shared_ptr<RemoteObject> proxy(new RemoteObject());
    // From here the proxy owns the descriptor, so a throw below closes it through the destructor.
    proxy->fd_ = fd;
    try {
        writeAll(fd, Writer(MessageKind::Create).text(std::string(progId)).frame());
        FrameBuffer& buffer = proxy->buffer_;
        // The handshake has its own full time limit, apart from the one for starting the server.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(startTimeoutMs);
        std::optional<std::string> message;
        while (!(message = buffer.next())) {
            // The time left is worked out anew on each pass, so an answer arriving in small pieces
            // cannot stretch the limit.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !receiveInto(fd, buffer, static_cast<int>(left.count())))
                cannotCreate("the server of " + std::string(progId) + " did not answer");
        }
        Reader reader(std::move(*message));
        const MessageKind kind = reader.kind();
        if (kind == MessageKind::Failure) {
            // A Failure begins with a call id, which has no use here but must be read to reach the
            // error.
            reader.u32();
            const ComError e = reader.error();
            cannotCreate(std::string(progId) + ": " + e.description());
        }
        if (kind != MessageKind::Created) cannotCreate("the server of " + std::string(progId) + " answered wrongly");
        proxy->className_ = reader.text();
        const uint32_t count = reader.u32();
        // Checked before the count is used to reserve memory.
        if (count > 4096) cannotCreate("the server of " + std::string(progId) + " lists too many members");
        struct Entry {
            DispId id;
            CallKind kind;
        };
        std::vector<Entry> entries;
        proxy->names_.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            proxy->names_.push_back(reader.text());
            const DispId id = reader.i32();
            entries.push_back({id, static_cast<CallKind>(reader.u16())});
        }
        // Built in a second loop, once names_ is complete: the members refer to the strings in it,
        // so names_ must not grow or change afterwards.
        std::vector<Member> members;
        for (uint32_t i = 0; i < count; ++i)
            members.push_back(Member{proxy->names_[i], entries[i].id, entries[i].kind, &unusedThunk});
        proxy->table_ = std::make_unique<MemberTable>(proxy->className_, std::move(members));
    } catch (const ComError&) {
        // Already in its final form, as from cannotCreate; wrapping it again would double the
        // text.
        throw;
    } catch (const std::exception& e) {
        cannotCreate(std::string(progId) + ": " + e.what());
    }
    return proxy;
}

// Reads messages until the answer to callId comes. Requests are set aside; anything else out of
// place ends the connection.
Variant RemoteObject::roundTrip(const std::string& frame, uint32_t callId) {
    if (fd_ < 0) raiseGone();
    FrameBuffer& buffer = buffer_;
    try {
        writeAll(fd_, frame);
        for (;;) {
            std::optional<std::string> message = buffer.next();
            if (!message) {
                // No time limit: a call may take as long as the server needs, and a closed
                // connection ends the wait.
                if (!receiveInto(fd_, buffer, -1)) throw WireError("the connection is closed");
                continue;
            }
            // The message is not moved into the reader, because a request goes into the queue
            // whole and is read again from its kind byte.
            Reader reader(*message);
            const MessageKind kind = reader.kind();
            if (kind == MessageKind::Request) {
                queued_.push_back(std::move(*message));
                continue;
            }
            if (kind != MessageKind::Result && kind != MessageKind::Failure) throw WireError("an unexpected message");
            // One call is under way at a time, so a different id means that the two sides are out
            // of step.
            if (reader.u32() != callId) throw WireError("an answer to another call");
            // An error of the server's object passes the handler below, so the connection stays
            // usable.
            if (kind == MessageKind::Failure) throw reader.error();
            return reader.value();
        }
    } catch (const WireError&) {
        // After a malformed message the position in the stream can no longer be relied on, so the
        // connection is given up.
        disconnect();
        raiseGone();
    }
}

Variant RemoteObject::dispatchCall(DispId id, CallKind kind, std::span<Arg> args, std::string_view nameForError) {
    // The arguments are examined before anything is sent. The first object or array hands the
    // entire call to the handler, or raises the error if there is none.
    for (const Arg& a : args) {
        if (a.value().isObject() || a.value().isArray()) {
            if (objectHandler_) {
                std::string member(nameForError);
                // Without a name from the caller, the handler gets the one the member table lists
                // for the id.
                if (member.empty())
                    for (const Member& m : table_->members())
                        if (m.id == id) member = std::string(m.name);
                return objectHandler_(*this, member, kind, args);
            }
            throw ComError(errors::TypeMismatch, className_, "Only values can cross to another process");
        }
    }
    // Calls and notices draw from the same counter, so roundTrip can match either by id.
    const uint32_t callId = nextCallId_++;
    Writer w(MessageKind::Call);
    w.u32(callId).i32(id).u16(static_cast<uint16_t>(kind)).u32(static_cast<uint32_t>(args.size()));
    for (const Arg& a : args) w.value(a.value());
    return roundTrip(w.frame(), callId);
}

Variant RemoteObject::notify(const std::string& topic, const std::vector<Variant>& values) {
    const uint32_t callId = nextCallId_++;
    return roundTrip(Writer(MessageKind::Notice).u32(callId).text(topic).values(values).frame(), callId);
}

void RemoteObject::pump() {
    if (fd_ >= 0) {
        FrameBuffer& buffer = buffer_;
        // A zero timeout takes what is there without waiting.
        bool open = receiveInto(fd_, buffer, 0);
        try {
            while (auto message = buffer.next()) queued_.push_back(std::move(*message));
        } catch (const WireError&) {
            open = false;
        }
        if (!open) disconnect();
    }
    // Runs on a closed connection too: requests that arrived before the close or during an earlier
    // call are still served.
    serveQueued();
}

void RemoteObject::serveQueued() {
    if (serving_) return;  // the outer loop serves what a nested call queued
    serving_ = true;
    // A handler may call the server and so add requests to the end of the queue; the test on each
    // pass picks them up.
    while (!queued_.empty()) {
        Reader reader(std::move(queued_.front()));
        // Removed before the handler runs, so a nested call finds the queue in order.
        queued_.pop_front();
        try {
            if (reader.kind() != MessageKind::Request) continue;
            const uint32_t requestId = reader.u32();
            const std::string topic = reader.text();
            const std::vector<Variant> values = reader.values();
            std::string answer;
            try {
                if (!requestHandler_) throw ComError(errors::MemberNotFound, className_, "No handler for " + topic);
                // The answer is encoded inside the try, so a result that cannot cross, such as an
                // object, goes back as an error. The byte after the id is 1 for a value and 0 for
                // an error.
                answer = Writer(MessageKind::Answer).u32(requestId).u8(1).value(requestHandler_(topic, values)).frame();
            } catch (const ComError& e) {
                answer = Writer(MessageKind::Answer).u32(requestId).u8(0).error(e).frame();
            } catch (const std::exception& e) {
                answer = Writer(MessageKind::Answer)
                             .u32(requestId)
                             .u8(0)
                             .error(ComError(errors::InvalidProcedureCall, className_, e.what()))
                             .frame();
            }
            // The handler may have lost the connection in a nested call; the answer is then
            // dropped.
            if (fd_ >= 0) writeAll(fd_, answer);
        } catch (const WireError&) {
            disconnect();
        }
    }
    serving_ = false;
}

}  // namespace platform::automation
