/*
 * Serves objects to client processes over a Unix socket without blocking on any one client's
 * socket. Input goes from readable into the connection's buffer; serve takes whole frames from it
 * and handle runs each one, queueing the reply through send and flush. An object's call may run a
 * nested event loop that enters the server again, so busy_ keeps each connection to one frame at a
 * time, and a connection dropped meanwhile is only released once serve is back in control.
 * dropStalled enforces the time and size limits, so service must be called regularly even when no
 * input arrives.
 */
#include "platform/automation/ObjectServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/automation/ObjectErrors.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/automation/RemoteObject.h"
#include "platform/system/UserSockets.h"

namespace platform::automation {

using namespace remote;

namespace {

// The path must be shorter than sun_path, which listen checks beforehand; the extra byte copied is
// the terminating zero.
sockaddr_un addressOf(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return addr;
}

// Whether a server already answers at the path.
bool liveServerAt(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr = addressOf(path);
    // A socket file left by a process that has ended refuses the connection, so success means that
    // some process is listening.
    const bool live = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return live;
}

// The members of an object as the proxy needs them: name, dispatch id, kind.
void writeMembers(Writer& w, const Dispatch& object) {
    const auto members = object.memberTable().members();
    w.text(object.className()).u32(static_cast<uint32_t>(members.size()));
    for (const Member& m : members) w.text(std::string(m.name)).i32(m.id).u16(static_cast<uint16_t>(m.kind));
}

// A ComError keeps its own fields; any other exception keeps only its text, under the number
// InvalidProcedureCall.
ComError asComError(const std::exception& e) {
    if (auto* c = dynamic_cast<const ComError*>(&e)) return *c;
    return ComError(errors::InvalidProcedureCall, "", e.what());
}

}  // namespace

bool ObjectServer::Connection::request(const std::string& topic, const std::vector<Variant>& values,
                                       Continuation then) {
    if (fd_ < 0) return false;
    const uint32_t id = nextRequestId_++;
    // The continuation is stored after sending, which loses no answer: send does not read, and
    // answers are only handled later through serve. A full queue also gives false here, and the id
    // is then simply skipped.
    if (!send(Writer(MessageKind::Request).u32(id).text(topic).values(values).frame())) return false;
    pending_[id] = std::move(then);
    return true;
}

bool ObjectServer::Connection::send(const std::string& frame) {
    if (fd_ < 0) return false;
    // Only unsent bytes count: with 100 bytes in the outbox and 40 sent, 60 are waiting. A frame
    // that does not fit is refused whole, so the client does not receive part of one.
    if (outbox_.size() - sent_ + frame.size() > kMaxQueued) {
        overfull_ = true;  // the server disconnects it at its next service
        return false;
    }
    // The stall clock restarts when a queue begins. Otherwise a client idle for a minute would
    // count as stalled as soon as its next answer had to wait.
    if (sent_ == outbox_.size()) {
        outbox_.clear();
        sent_ = 0;
        lastRead_ = std::chrono::steady_clock::now();
    }
    outbox_ += frame;
    flush();
    return true;
}

void ObjectServer::Connection::flush() {
    while (fd_ >= 0 && sent_ < outbox_.size()) {
        const ssize_t n = ::send(fd_, outbox_.data() + sent_, outbox_.size() - sent_, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        // lastRead_ stays as it was, so the time without progress keeps adding up for dropStalled.
        if (n <= 0) return;  // full for now (or closing: its reading end says so)
        sent_ += static_cast<std::size_t>(n);
        lastRead_ = std::chrono::steady_clock::now();
    }
    if (sent_ == outbox_.size() && sent_ > 0) {
        outbox_.clear();
        sent_ = 0;
    }
}

ObjectServer::ObjectServer(std::string progId) : progId_(std::move(progId)) {}
ObjectServer::~ObjectServer() {
    // Its owner is going too: closing tells nobody.
    descriptorsChanged_ = nullptr;
    closedHandler_ = nullptr;
    close();
}

bool ObjectServer::listen() {
    close();
    const auto path = serverSocketPath(progId_);
    if (!path) return false;
    const std::string p = path->string();
    // A path of exactly sizeof sun_path is refused too, since its terminating zero would not fit.
    if (p.size() >= sizeof(sockaddr_un::sun_path)) return false;
    if (liveServerAt(p)) return false;
    ::unlink(p.c_str());  // a socket nobody answers on is stale
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    sockaddr_un addr = addressOf(p);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return false;
    }
    // Set only once the socket listens, so that after a failed attempt close does not unlink a
    // path this server does not hold.
    listenFd_ = fd;
    socketPath_ = p;
    return true;
}

void ObjectServer::close() {
    while (!connections_.empty()) drop(connections_.begin()->first);
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(socketPath_.c_str());
    }
    listenFd_ = -1;
}

std::vector<int> ObjectServer::descriptors() const {
    std::vector<int> fds;
    if (listenFd_ >= 0) fds.push_back(listenFd_);
    for (const auto& [fd, c] : connections_) fds.push_back(fd);
    return fds;
}

void ObjectServer::pump(int timeoutMs) {
    std::vector<pollfd> polls;
    for (int fd : descriptors()) {
        const auto it = connections_.find(fd);
        const bool queued = it != connections_.end() && !it->second->outbox_.empty();
        // POLLOUT is asked for only while answers are queued; an idle socket is nearly always
        // writable and would make poll return at once.
        polls.push_back({fd, static_cast<short>(POLLIN | (queued ? POLLOUT : 0)), 0});
    }
    if (polls.empty()) return;
    if (::poll(polls.data(), polls.size(), timeoutMs) > 0)
        for (const pollfd& p : polls)
            if (p.revents & (POLLIN | POLLHUP | POLLERR)) readable(p.fd);
    service();
}

void ObjectServer::service() {
    for (const auto& [fd, connection] : connections_) connection->flush();
    dropStalled();
}

void ObjectServer::dropStalled() {
    const auto now = std::chrono::steady_clock::now();
    // Collected first and dropped afterwards, because drop erases from the map this loop walks.
    std::vector<std::pair<int, const char*>> stalled;
    for (const auto& [fd, c] : connections_) {
        if (c->overfull_) stalled.emplace_back(fd, "its answers fill their queue");
        else if (!c->outbox_.empty() && now - c->lastRead_ > kStalledAfter)
            stalled.emplace_back(fd, "it has not read its answers for 5 s");
        else if (c->buffer_.size() > kMaxUnread) stalled.emplace_back(fd, "its unread input fills its buffer");
        else if (!c->busy_ && (c->buffer_.size() > 0 || !c->object_) && now - c->frameBegan_ > kStalledAfter)
            stalled.emplace_back(fd, "its frame has not completed for 5 s");
    }
    for (const auto& [fd, why] : stalled) {
        std::fprintf(stderr, "%s: connection %u disconnected: %s\n", progId_.c_str(), connections_[fd]->id_, why);
        drop(fd);
    }
}

void ObjectServer::readable(int fd) {
    if (fd == listenFd_) {
        accept();
        return;
    }
    auto it = connections_.find(fd);
    if (it == connections_.end()) return;
    // This reference keeps the connection alive through serve, even when drop takes it out of the
    // map during a call.
    const std::shared_ptr<Connection> connection = it->second;
    // One chunk is read per call; poll reports the descriptor again while more is waiting, so the
    // other clients get their turn in between.
    char chunk[65536];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) {
        drop(fd);
        return;
    }
    // Later chunks of the same frame do not restart the clock, so a client sending one byte a
    // second is still disconnected once the limit has passed.
    if (connection->buffer_.size() == 0) connection->frameBegan_ = std::chrono::steady_clock::now();
    connection->buffer_.append(chunk, static_cast<std::size_t>(n));
    serve(connection);
    dropStalled();
}

void ObjectServer::accept() {
    // Takes all waiting clients at once; the listening socket is non-blocking, so accept4 fails
    // and ends the loop when none is left.
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) break;
        if (!platform::system::peerAccepted(fd)) {
            ::close(fd);
            continue;
        }
        auto connection = std::make_shared<Connection>();
        connection->fd_ = fd;
        connection->id_ = nextConnectionId_++;
        connection->frameBegan_ = std::chrono::steady_clock::now();  // its Create is due
        connections_[fd] = connection;
        if (descriptorsChanged_) descriptorsChanged_();
    }
}

void ObjectServer::serve(const std::shared_ptr<Connection>& connection) {
    if (connection->busy_) return;  // a nested event loop: the outer call takes the rest
    connection->busy_ = true;
    try {
        // One read may bring several frames, while an incomplete one stays buffered. The
        // connection is tested before each, as the previous call may have closed it.
        while (connection->open()) {
            auto message = connection->buffer_.next();
            if (!message) break;
            connection->frameBegan_ = std::chrono::steady_clock::now();  // of what follows it
            handle(connection, std::move(*message));
        }
    } catch (const WireError&) {
        // Cleared before drop, which would otherwise count the connection in leaving_ and put off
        // its release.
        connection->busy_ = false;
        drop(connection->fd_);
        return;
    }
    connection->busy_ = false;
    // The client left during the call: released now that the call has returned.
    if (!connection->open() && !connection->released_) {
        --leaving_;
        release(connection);
    }
}

void ObjectServer::handle(const ConnectionPtr& c, std::string message) {
    Connection& connection = *c;
    Reader reader(std::move(message));
    const MessageKind kind = reader.kind();
    if (kind == MessageKind::Answer) {
        const uint32_t id = reader.u32();
        const bool ok = reader.u8() != 0;
        auto it = connection.pending_.find(id);
        if (it == connection.pending_.end()) return;
        // Moved out and erased before it runs: the continuation may send another request or close
        // the server, and both change pending_.
        Connection::Continuation then = std::move(it->second);
        connection.pending_.erase(it);
        if (ok) {
            const Variant value = reader.value();
            if (then) then(&value, nullptr);
        } else {
            const ComError error = reader.error();
            if (then) then(nullptr, &error);
        }
        return;
    }
    if (kind == MessageKind::Create) {
        const std::string progId = reader.text();
        std::string reply;
        // A second Create fails and leaves the connection's object (and any call of it) alone.
        const bool second = connection.object_ != nullptr;
        try {
            // The comparison is exact, so the client must spell the ProgID as this server was
            // given it, although the factory ignores case.
            if (second || progId != progId_)
                throw ComError(errors::CannotCreateObject, "ObjectServer", "This server does not make " + progId);
            connection.object_ = createObject(progId);
            Writer w(MessageKind::Created);
            writeMembers(w, *connection.object_);
            reply = w.frame();
        } catch (const std::exception& e) {
            if (!second) connection.object_.reset();
            reply = Writer(MessageKind::Failure).u32(0).error(asComError(e)).frame();
        }
        // Sent before the created handler runs, so any request the handler makes reaches the
        // client after the Created reply.
        connection.send(reply);
        if (!second && connection.object_ && createdHandler_) createdHandler_(c);
        return;
    }
    if (kind != MessageKind::Call && kind != MessageKind::Notice) throw WireError("an unexpected message");
    const uint32_t callId = reader.u32();
    std::string reply;
    try {
        Variant result;
        if (kind == MessageKind::Call) {
            const DispId id = reader.i32();
            const auto callKind = static_cast<CallKind>(reader.u16());
            std::vector<Arg> args;
            for (Variant& v : reader.values()) args.emplace_back(std::move(v));
            // The call holds the object: the client may leave while it runs.
            const std::shared_ptr<Dispatch> object = connection.object_;
            if (!object) throw ComError(91, "ObjectServer", "Object variable or With block variable not set");
            result = object->invoke(id, callKind, std::span<Arg>(args));
        } else {
            const std::string topic = reader.text();
            const std::vector<Variant> values = reader.values();
            if (!noticeHandler_) throw ComError(errors::MemberNotFound, "ObjectServer", "No handler for " + topic);
            result = noticeHandler_(c, topic, values);
        }
        reply = Writer(MessageKind::Result).u32(callId).value(result).frame();
    } catch (const WireError&) {
        // A malformed frame gets no Failure reply; the error goes on to serve, which disconnects
        // the client.
        throw;
    } catch (const std::exception& e) {
        reply = Writer(MessageKind::Failure).u32(callId).error(asComError(e)).frame();
    } catch (...) {
        reply = Writer(MessageKind::Failure)
                    .u32(callId)
                    .error(ComError(errors::InvalidProcedureCall, "ObjectServer", "Unknown failure"))
                    .frame();
    }
    // If the client left during the call, send returns false and the result is discarded.
    connection.send(reply);
}

void ObjectServer::drop(int fd) {
    auto it = connections_.find(fd);
    if (it == connections_.end()) return;
    const std::shared_ptr<Connection> connection = it->second;
    // Taken out of the map before any handler runs, so a handler that calls back into the server
    // no longer finds this connection, and a repeated drop does nothing.
    connections_.erase(it);
    ::close(fd);
    connection->fd_ = -1;
    // Requests still unanswered are forgotten here; their continuations do not run.
    connection->pending_.clear();
    connection->buffer_.clear();
    std::string().swap(connection->outbox_);
    connection->sent_ = 0;
    if (connection->busy_) ++leaving_;  // released when its call returns (serve)
    else release(connection);
    if (descriptorsChanged_) descriptorsChanged_();
}

void ObjectServer::release(const ConnectionPtr& connection) {
    if (connection->released_) return;
    // Set before the handler runs, so that a nested release cannot call it twice.
    connection->released_ = true;
    if (closedHandler_) closedHandler_(connection);
    connection->object_.reset();
}

}  // namespace platform::automation
