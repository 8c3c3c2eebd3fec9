#pragma once
// The per-user local socket through which a program's running instance is found and handed a
// command line. The running instance listens on "<program>.sock" in a private folder of the user
// ($XDG_RUNTIME_DIR/ov-instances, or /tmp/ov-instances-<uid> without a runtime folder; mode 0700,
// owned by the user, never a link); both ends check that the peer runs as the same user.
//
// Requests: one byte of kind, a 32-bit little-endian payload length, the payload; the answer is
// a 32-bit little-endian number.
//   1 find:      class name, a zero byte, caption pattern (UTF-8); answer 1 when the main window
//                has that class and its caption matches "*" pattern "*", else 0
//   2 copy data: UTF-16LE code units of a text; the main window receives WM_COPYDATA with them
//                and the answer is its window procedure's result
#include <sys/types.h>

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/UserSockets.h"
#include "shared/utility/Export.h"

class QLocalServer;

namespace ovutillib::instance {

// The private folder of the sockets, created when missing; nothing when it cannot be made or
// is not private (another owner, group or other access, a link).
OVUTIL_API std::optional<std::filesystem::path> instanceFolder();

// The socket's name of a program: the file name without folder and ".exe", lower case; nothing
// unless it is a plain name (letters, digits, ".", "_", "-").
OVUTIL_API std::optional<std::string> programKey(std::string_view fileName);

// Whether a peer's user id is acceptable; the default accepts the effective user id of this
// process only. Tests put a stand-in in place; an empty check restores the default.
using PeerCheck = platform::system::PeerCheck;
OVUTIL_API void setPeerCheck(PeerCheck check);

// The class name by which windows are found: the "ovWindowClass" property when set, else the
// widget's class name.
OVUTIL_API QString windowClassName(const QWidget& window);
// Whether a window has the class and its caption (first 255 characters) matches the title.
OVUTIL_API bool windowMatches(const QWidget& window, const QString& className, const QString& title);

// The listening end, in the running instance; serves requests from its event loop.
class OVUTIL_API InstanceServer {
public:
    InstanceServer();
    ~InstanceServer();
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    // Listens for the program (a file name as programKey takes it) on behalf of its main window.
    // False when the name is not plain, the folder is not private, or another live instance
    // already listens.
    bool listen(std::string_view programName, QWidget* mainWindow);
    void close();
    bool isListening() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Whether this process itself listens for the program.
OVUTIL_API bool servesProgram(std::string_view key);

// The right to be the program's one running instance: an exclusive lock on "<program>.lock" in
// the private folder, held from start-up until it is released or the process ends. Of two
// starts at the same moment exactly one takes it; the other hands its command line over.
class OVUTIL_API InstanceClaim {
public:
    // The claim, or nothing when another process holds it (or the folder is not private).
    static std::unique_ptr<InstanceClaim> take(std::string_view programName);
    ~InstanceClaim();
    InstanceClaim(const InstanceClaim&) = delete;
    InstanceClaim& operator=(const InstanceClaim&) = delete;

private:
    explicit InstanceClaim(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Said by a start that could neither be the instance nor hand over (the running instance's
// window never came up).
inline constexpr const char* kNoInstanceWindow =
    "The program is already running, but its window did not open. Please try again later.";

// How a start of a single-instance program goes on: as the running instance (holding the
// claim), handed over to the running one (this start ends), or neither within the time.
struct StartDecision {
    std::unique_ptr<InstanceClaim> claim;  // set: this start is the program's instance
    bool handedOver = false;               // the running instance took the command line
    bool unguarded = false;                // no private folder: the start goes on as it can
};
// Takes the claim, or else tries handOver (true once the running instance took the command
// line) until it succeeds, the claim comes free (the other start ended first) or `patience` has
// passed. Events of this process are not run meanwhile: it has no window yet.
OVUTIL_API StartDecision claimOrHandOver(std::string_view programName, const std::function<bool()>& handOver,
                                         std::chrono::milliseconds patience = std::chrono::seconds(120));

// The asking end, in a second instance. Both block until answered (or a timeout of seconds).
// findInstance: true when the program's running instance has a main window of the class whose
// caption matches title. sendText: the receiver's result, or nothing when no answer came.
OVUTIL_API bool findInstance(std::string_view key, const std::string& className, const std::string& title);
OVUTIL_API std::optional<int32_t> sendText(std::string_view key, const std::u16string& text);

}  // namespace ovutillib::instance
