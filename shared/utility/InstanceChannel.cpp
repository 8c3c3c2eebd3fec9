/*
 * Finds a program's running instance and passes text to it over a per-user local socket, while a
 * file lock decides which start becomes that instance. On the asking side, findInstance and
 * sendText build a payload and block in request until a number comes back. On the listening side,
 * serve gathers bytes into a frame and answer works out the number from the main window. The
 * socket and the lock file both take their names from programKey, so both ends must use the same
 * key. The set of served keys belongs to the process: listen adds to it, close removes from it,
 * and request consults it.
 */
#include "shared/utility/InstanceChannel.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <set>
#include <thread>
#include <utility>

#include "platform/forms/CopyData.h"
#include "platform/system/UserSockets.h"
#include "shared/utility/LikePattern.h"

namespace ovutillib::instance {
namespace {

constexpr uint8_t kindFind = 1;
constexpr uint8_t kindCopyData = 2;
// The sender checks this limit before connecting and the receiver checks it on the length word, so
// both ends must agree on it. At two bytes per code unit, sendText can pass at most 524,288 units.
constexpr uint32_t maxPayload = 1u << 20;  // a command line far beyond any real one
// Each single wait in request gets this time, so one call can block for longer than ten seconds in
// total.
constexpr int timeoutMs = 10000;

std::set<std::string>& servedKeys() {
    static std::set<std::string> keys;
    return keys;
}

bool peerAccepted(qintptr fd) { return platform::system::peerAccepted(static_cast<int>(fd)); }

std::optional<std::filesystem::path> socketPath(std::string_view key) {
    auto folder = instanceFolder();
    if (!folder) return std::nullopt;
    return *folder / (std::string(key) + ".sock");
}

// Low byte first whatever the machine's own byte order: 258 goes out as 02 01 00 00.
void putU32(QByteArray& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// The caller makes sure four bytes exist from at onwards. The step through uint8_t keeps bytes
// above 0x7F from being sign-extended over the higher ones.
uint32_t getU32(const QByteArray& in, qsizetype at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
    return v;
}

// One request to the running instance: its answer, or nothing.
std::optional<int32_t> request(std::string_view key, uint8_t kind, const QByteArray& payload) {
    if (servesProgram(key)) return std::nullopt;  // never wait on our own event loop
    const auto path = socketPath(key);
    if (!path || payload.size() > static_cast<qsizetype>(maxPayload)) return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path->string()));
    if (!socket.waitForConnected(timeoutMs)) return std::nullopt;
    // Checked before the first write, so a peer that is refused receives none of the payload.
    if (!peerAccepted(socket.socketDescriptor())) {
        socket.abort();
        return std::nullopt;
    }
    QByteArray frame;
    frame.append(static_cast<char>(kind));
    putU32(frame, static_cast<uint32_t>(payload.size()));
    frame.append(payload);
    socket.write(frame);
    if (!socket.waitForBytesWritten(timeoutMs)) return std::nullopt;
    QByteArray answer;
    // The four answer bytes may arrive in pieces, so reading goes on until they are all there.
    while (answer.size() < 4) {
        if (!socket.waitForReadyRead(timeoutMs)) return std::nullopt;
        answer.append(socket.readAll());
    }
    socket.disconnectFromServer();
    return static_cast<int32_t>(getU32(answer, 0));
}

}  // namespace

std::optional<std::filesystem::path> instanceFolder() { return platform::system::privateSocketFolder("ov-instances"); }

// The result becomes a file name in the private folder, which is why nothing but plain characters
// may pass. For example, "C:\Apps\Draw.EXE" becomes "draw.exe" and then "draw".
std::optional<std::string> programKey(std::string_view fileName) {
    std::string name(fileName);
    const auto slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Lower-casing came first, so ".EXE" is caught too. A name that is just ".exe" keeps its text
    // instead of becoming empty.
    if (name.size() > 4 && name.ends_with(".exe")) name.resize(name.size() - 4);
    // Tested after the extension is gone, because "..exe" turns into "." only then.
    if (name.empty() || name.size() > 64 || name == "." || name == "..") return std::nullopt;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return std::nullopt;
    return name;
}

void setPeerCheck(PeerCheck check) { platform::system::setPeerCheck(std::move(check)); }

QString windowClassName(const QWidget& window) {
    const QVariant cls = window.property("ovWindowClass");
    return cls.isValid() ? cls.toString() : QString::fromLatin1(window.metaObject()->className());
}

bool windowMatches(const QWidget& window, const QString& className, const QString& title) {
    if (windowClassName(window) != className) return false;
    // The title is used as a pattern, so wildcards inside it stay active, and an empty title
    // matches every caption.
    return LikeMatch(window.windowTitle().left(255), QStringLiteral("*") + title + QStringLiteral("*"));
}

bool servesProgram(std::string_view key) { return servedKeys().count(std::string(key)) > 0; }

struct InstanceServer::Impl {
    std::unique_ptr<QLocalServer> server;
    // Becomes null by itself when the window is destroyed; later requests are then answered with
    // 0.
    QPointer<QWidget> mainWindow;
    std::string key;

    // The answer to one complete request.
    int32_t answer(uint8_t kind, const QByteArray& payload) {
        QWidget* window = mainWindow.data();
        if (!window) return 0;
        if (kind == kindFind) {
            const qsizetype zero = payload.indexOf('\0');
            if (zero < 0) return 0;
            const QString cls = QString::fromUtf8(payload.left(zero));
            const QString title = QString::fromUtf8(payload.mid(zero + 1));
            return windowMatches(*window, cls, title) ? 1 : 0;
        }
        // An odd number of bytes cannot be whole UTF-16 units; such a payload gets 0, as an
        // unknown kind does.
        if (kind == kindCopyData && payload.size() % 2 == 0) {
            std::u16string text(static_cast<std::size_t>(payload.size() / 2), u'\0');
            for (std::size_t i = 0; i < text.size(); ++i)
                text[i] = static_cast<char16_t>(static_cast<uint8_t>(payload[2 * i]) |
                                                (static_cast<uint8_t>(payload[2 * i + 1]) << 8));
            return platform::forms::sendCopyData(platform::forms::windowHandle(window), text);
        }
        return 0;
    }

    // The buffer is shared with the readyRead handler and lives as long as that connection, so a
    // frame may arrive over several signals. The sockets are children of the server, so they go
    // when close destroys it.
    void serve(QLocalSocket* socket) {
        if (!peerAccepted(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // One byte of kind and four of length must be there before the length can be read. A
            // find for class "Main" and title "Doc" has a payload of 8 bytes and so a frame of 13.
            if (buffer->size() < 5) return;
            const uint32_t length = getU32(*buffer, 1);
            // Refused on the length word alone, before a payload of that size is collected.
            if (length > maxPayload) {
                socket->abort();
                return;
            }
            if (buffer->size() < 5 + static_cast<qsizetype>(length)) return;
            const auto kind = static_cast<uint8_t>((*buffer)[0]);
            const QByteArray payload = buffer->mid(5, length);
            // This also drops whatever followed the frame, so a peer waits for its answer before
            // sending another request on the same connection.
            buffer->clear();
            QByteArray reply;
            putU32(reply, static_cast<uint32_t>(answer(kind, payload)));
            socket->write(reply);
            socket->flush();
        });
    }
};

InstanceServer::InstanceServer() : impl_(std::make_unique<Impl>()) {}
InstanceServer::~InstanceServer() { close(); }

bool InstanceServer::listen(std::string_view programName, QWidget* mainWindow) {
    close();
    const auto key = programKey(programName);
    if (!key || !mainWindow) return false;
    const auto path = socketPath(*key);
    if (!path) return false;
    const QString name = QString::fromStdString(path->string());
    {
        // A socket that still answers belongs to a live instance; one that does not is stale.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(1000)) return false;
    }
    // A socket file left by a process that ended would make listen fail. The probe above has to
    // come first, since removing the file of a live instance would cut it off from new starts.
    QLocalServer::removeServer(name);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) return false;
    // The handler keeps the plain pointer. That holds because Impl owns the server, and the
    // connection ends with the server.
    Impl* impl = impl_.get();
    QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [impl] {
        while (QLocalSocket* s = impl->server->nextPendingConnection()) impl->serve(s);
    });
    // The handler reaches the server through impl, so it must be stored here before the event loop
    // can deliver a connection.
    impl_->server = std::move(server);
    impl_->mainWindow = mainWindow;
    impl_->key = *key;
    servedKeys().insert(*key);
    return true;
}

// Does nothing when not listening, so listen and the destructor can call it without asking.
// Erasing the key lets this process send requests for that program again.
void InstanceServer::close() {
    if (!impl_->server) return;
    impl_->server->close();  // removes the socket file
    impl_->server.reset();
    servedKeys().erase(impl_->key);
    impl_->key.clear();
}

std::unique_ptr<InstanceClaim> InstanceClaim::take(std::string_view programName) {
    const auto key = programKey(programName);
    const auto folder = key ? instanceFolder() : std::nullopt;
    if (!folder) return nullptr;
    const std::string path = (*folder / (*key + ".lock")).string();
    // O_CLOEXEC keeps started programs from inheriting the descriptor and with it the lock.
    // O_NOFOLLOW makes the call fail when the name is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    // LOCK_NB fails at once instead of waiting. The lock belongs to this one opening of the file,
    // so a second take in the same process fails as well.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<InstanceClaim>(new InstanceClaim(fd));
}

// The lock file stays on disk: deleting it could let two starts lock different files under the
// same name.
InstanceClaim::~InstanceClaim() {
    if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
}

StartDecision claimOrHandOver(std::string_view programName, const std::function<bool()>& handOver,
                              std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    StartDecision decision;
    // Without a usable name or folder no claim can ever succeed, so this is reported at once
    // instead of using up the patience.
    if (!programKey(programName) || !instanceFolder()) {
        decision.unguarded = true;
        return decision;
    }
    for (;;) {
        // Tried anew in each round, so this start becomes the instance if the holder has ended
        // meanwhile.
        decision.claim = InstanceClaim::take(programName);
        if (decision.claim) return decision;
        // The other start holds the claim: it takes the command line once its window is up.
        if (handOver && handOver()) {
            decision.handedOver = true;
            return decision;
        }
        // Checked after both attempts, so even zero patience gives each one try. A slow handOver
        // can run past the deadline. The decision returned here has no member set, meaning neither
        // outcome was reached.
        if (std::chrono::steady_clock::now() >= deadline) return decision;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

bool InstanceServer::isListening() const { return impl_->server && impl_->server->isListening(); }

bool findInstance(std::string_view key, const std::string& className, const std::string& title) {
    QByteArray payload = QByteArray::fromStdString(className);
    payload.append('\0');
    payload.append(QByteArray::fromStdString(title));
    const auto answer = request(key, kindFind, payload);
    // No answer and an answer of 0 both count as not found.
    return answer && *answer == 1;
}

// Sends the low byte first, as answer puts the units together again: "A" travels as 41 00. An
// empty result means no answer, which differs from an answer of 0.
std::optional<int32_t> sendText(std::string_view key, const std::u16string& text) {
    QByteArray payload;
    for (char16_t u : text) {
        payload.append(static_cast<char>(u & 0xFF));
        payload.append(static_cast<char>(u >> 8));
    }
    return request(key, kindCopyData, payload);
}

}  // namespace ovutillib::instance
