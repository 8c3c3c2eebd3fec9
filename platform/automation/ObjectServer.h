#pragma once
// The listening end of the out-of-process server: one Unix domain socket per ProgID in the
// user's private socket folder, peers of another user refused. Each connection creates one
// object of the ProgID (through the object factory: the program registers its class in its own
// process) and calls it by dispatch id with values only; an error the object raises goes back
// whole. Connections also carry notices from the client (by topic) and requests to the client,
// whose answers run a continuation later: the server never waits on its client.
//
// It runs from its owner's event loop: watch descriptors() for reading and call readable(fd),
// and call service() every few tenths of a second; pump() does all of it for tests and programs
// without one. No client can stall it: connections never block, answers wait in a queue of each
// connection, and a client whose queue is full or that has read nothing of it for
// kStalledAfter is disconnected (and logged) while the others are served. Likewise a client
// whose unread input passes kMaxUnread (it streams while its call waits in a nested event
// loop), and one whose frame (its first one, the Create, included) has not completed within
// kStalledAfter.
//
// An object lives until its last call has returned: a call holds a reference to it, and a
// client that leaves during a call is closed at once but released (the closed handler, the
// object) only when that call has returned.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "platform/automation/RemoteWire.h"

namespace platform::automation {

class ObjectServer {
public:
    class Connection {
    public:
        // The value of the answer, or its error (exactly one is set).
        using Continuation = std::function<void(const Variant* value, const ComError* error)>;

        uint32_t id() const noexcept { return id_; }
        const std::shared_ptr<Dispatch>& object() const noexcept { return object_; }
        bool open() const noexcept { return fd_ >= 0; }
        // Sends a request; `then` runs when the answer comes. False (and `then` never runs)
        // when the connection is closed.
        bool request(const std::string& topic, const std::vector<Variant>& values, Continuation then);

    private:
        friend class ObjectServer;
        // Queues a frame and sends what the socket takes now; false when closed.
        bool send(const std::string& frame);
        void flush();
        int fd_ = -1;
        std::string outbox_;
        std::size_t sent_ = 0;                            // bytes of outbox_ already sent
        std::chrono::steady_clock::time_point lastRead_;  // the client last took bytes (or the queue began)
        std::chrono::steady_clock::time_point frameBegan_;  // the first byte of the frame being received came
        bool overfull_ = false;
        bool released_ = false;  // the closed handler has run and the object is gone
        uint32_t id_ = 0;
        std::shared_ptr<Dispatch> object_;
        remote::FrameBuffer buffer_;
        bool busy_ = false;
        uint32_t nextRequestId_ = 1;
        std::map<uint32_t, Continuation> pending_;
    };
    using ConnectionPtr = std::shared_ptr<Connection>;
    // The most bytes a connection's answers may queue, and how long its client may leave them.
    static constexpr std::size_t kMaxQueued = 2 * remote::kMaxFrame;
    static constexpr std::chrono::seconds kStalledAfter{5};
    // The most bytes a connection's unread input may hold.
    static constexpr std::size_t kMaxUnread = 2 * remote::kMaxFrame;
    using NoticeHandler = std::function<Variant(const ConnectionPtr& connection, const std::string& topic,
                                                const std::vector<Variant>& values)>;
    using ConnectionHandler = std::function<void(const ConnectionPtr& connection)>;

    explicit ObjectServer(std::string progId);
    ~ObjectServer();
    ObjectServer(const ObjectServer&) = delete;
    ObjectServer& operator=(const ObjectServer&) = delete;

    // False when the socket folder is not private or a live server already listens.
    bool listen();
    void close();
    bool listening() const noexcept { return listenFd_ >= 0; }

    std::vector<int> descriptors() const;
    void readable(int fd);
    // Waits up to timeoutMs for any descriptor, then serves what is readable and what can be
    // sent.
    void pump(int timeoutMs);
    // Sends what the clients take of their queues and disconnects those that stall.
    void service();

    // Called when the set of descriptors changes (a connection came or went).
    void setDescriptorsChanged(std::function<void()> handler) { descriptorsChanged_ = std::move(handler); }
    void setNoticeHandler(NoticeHandler handler) { noticeHandler_ = std::move(handler); }
    // Called when a connection has closed, before its object is released.
    void setClosedHandler(ConnectionHandler handler) { closedHandler_ = std::move(handler); }
    // Called after a connection's object was created.
    void setCreatedHandler(ConnectionHandler handler) { createdHandler_ = std::move(handler); }

    // The open connections, and those closed during a call that has not yet returned.
    std::size_t connectionCount() const noexcept { return connections_.size() + leaving_; }

private:
    void accept();
    void serve(const std::shared_ptr<Connection>& connection);
    void handle(const ConnectionPtr& connection, std::string message);
    void drop(int fd);
    // The closed handler, then the object released; after the running call when there is one.
    void release(const ConnectionPtr& connection);
    void dropStalled();

    std::string progId_;
    std::string socketPath_;
    int listenFd_ = -1;
    uint32_t nextConnectionId_ = 1;
    std::size_t leaving_ = 0;  // connections closed during a call, released when it returns
    std::map<int, std::shared_ptr<Connection>> connections_;
    std::function<void()> descriptorsChanged_;
    NoticeHandler noticeHandler_;
    ConnectionHandler closedHandler_;
    ConnectionHandler createdHandler_;
};

}  // namespace platform::automation
