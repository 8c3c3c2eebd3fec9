#pragma once
// The client's proxy of an object that lives in the out-of-process server: it forwards every
// late-bound call by dispatch id with values only and waits for the answer; the server's
// members (names, ids, kinds) come with the object. An error the server's object raises
// reaches the caller whole; a closed connection fails a waiting call at once.
//
// The server may send requests back (messages by topic). They are never served while a call
// waits: they queue and are served from the client's event loop (descriptor() readable, then
// pump()), so no call ever waits on a call in the other direction.
//
// An object argument cannot cross; a client-side helper can take such a call over
// (setObjectArgumentHandler), for example to hand a log over as its events.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "platform/automation/RemoteWire.h"

namespace platform::automation {

class RemoteObject : public Dispatch {
public:
    // Serves one request of the server: topic and values in, a value back; what it raises goes
    // back to the server as the request's error.
    using RequestHandler = std::function<Variant(const std::string& topic, const std::vector<Variant>& values)>;
    // Takes over a call with an object argument; the proxy raises Type mismatch (13) without one.
    using ObjectArgumentHandler =
        std::function<Variant(RemoteObject& proxy, std::string_view member, CallKind kind, std::span<Arg> args)>;

    ~RemoteObject() override;

    // Connects to the server of the ProgID (starting `program` with the argument "--serve" when
    // none listens, and waiting up to startTimeoutMs for it) and creates the object there.
    // Raises ComError 429 with the reason on any failure.
    static std::shared_ptr<RemoteObject> create(std::string_view progId, const std::filesystem::path& program,
                                                int startTimeoutMs = 10000);

    // The descriptor to watch for reading; pump() then serves what arrived (never blocks).
    int descriptor() const noexcept { return fd_; }
    void pump();
    bool connected() const noexcept { return fd_ >= 0; }

    void setRequestHandler(RequestHandler handler) { requestHandler_ = std::move(handler); }
    void setObjectArgumentHandler(ObjectArgumentHandler handler) { objectHandler_ = std::move(handler); }

    // A message to the server's side by topic, answered like a call (its value or its error).
    Variant notify(const std::string& topic, const std::vector<Variant>& values);

    const MemberTable& memberTable() const override { return *table_; }
    std::string className() const override { return className_; }

protected:
    Variant dispatchCall(DispId id, CallKind kind, std::span<Arg> args, std::string_view nameForError) override;

private:
    RemoteObject() = default;
    // Sends the frame and waits for the answer to callId, queueing the server's requests.
    Variant roundTrip(const std::string& frame, uint32_t callId);
    void serveQueued();
    void disconnect() noexcept;
    [[noreturn]] void raiseGone() const;

    int fd_ = -1;
    std::string className_;
    std::vector<std::string> names_;  // the member table's names live here
    std::unique_ptr<MemberTable> table_;
    uint32_t nextCallId_ = 1;
    remote::FrameBuffer buffer_;      // received bytes not yet cut into messages
    std::deque<std::string> queued_;  // requests that came while a call waited
    bool serving_ = false;
    RequestHandler requestHandler_;
    ObjectArgumentHandler objectHandler_;
};

// The socket of a server's ProgID in the user's private socket folder; nothing when the
// folder is not private or the ProgID is not a plain name.
std::optional<std::filesystem::path> serverSocketPath(std::string_view progId);

}  // namespace platform::automation
