/*
 * Encodes and decodes the messages between client and server, and moves them over a socket. Writer
 * collects a payload in bytes_ and frame puts a four-byte length before it; Reader walks through a
 * payload with at_, in the order it was written. Numbers go low byte first, and each value follows
 * a two-byte type tag, so a change on the writing side needs the same change on the reading side.
 * On the receiving side FrameBuffer cuts messages out of bytes that arrive in pieces, while
 * readMessage blocks for exactly one. Malformed input and a broken connection raise WireError.
 */
#include "platform/automation/RemoteWire.h"

#include <algorithm>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::automation::remote {

namespace {
uint32_t getU32(const char* p) {
    uint32_t v = 0;
    // Each byte is made unsigned first, since a negative char would spread its sign over the
    // higher bits. Bytes 2C 01 00 00 give 0x2C + 0x100 = 300.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(p[i])) << (8 * i);
    return v;
}

[[noreturn]] void notAValue() {
    throw ComError(errors::TypeMismatch, "RemoteObject", "Only values can cross to another process");
}
}  // namespace

Writer& Writer::u8(uint8_t v) {
    bytes_.push_back(static_cast<char>(v));
    return *this;
}
Writer& Writer::u16(uint16_t v) {
    for (int i = 0; i < 2; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return *this;
}
Writer& Writer::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return *this;
}
Writer& Writer::text(const std::string& v) {
    // Checked before the length is narrowed to 32 bits.
    if (v.size() > kMaxFrame) throw WireError("text too long for a message");
    u32(static_cast<uint32_t>(v.size()));
    bytes_ += v;
    return *this;
}

Writer& Writer::value(const Variant& v) {
    // The tag is written before the type is known to be supported, so a Writer whose value call
    // threw holds half a value and must not be sent.
    u16(static_cast<uint16_t>(v.type()));
    switch (v.type()) {
    case VarType::Empty:
    case VarType::Null: break;
    // Sent as its bit pattern: -1 goes as FF FF and the reader's cast restores the sign.
    case VarType::Integer: u16(static_cast<uint16_t>(v.toInteger())); break;
    case VarType::Long: i32(v.toLong()); break;
    case VarType::Error: i32(v.toError()); break;
    case VarType::Single: {
        const float f = v.toSingle();
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        u32(bits);
        break;
    }
    case VarType::Double:
    case VarType::Date: {
        const double d = v.type() == VarType::Date ? v.toDate() : v.toDouble();
        uint64_t bits;
        // The exact bits travel, so no rounding takes place. A Date has the same eight bytes as a
        // Double; the tag tells them apart.
        std::memcpy(&bits, &d, 8);
        u32(static_cast<uint32_t>(bits));
        u32(static_cast<uint32_t>(bits >> 32));
        break;
    }
    case VarType::String: text(v.text()); break;
    case VarType::Boolean: u8(v.toBoolean() ? 1 : 0); break;
    case VarType::Byte: u8(v.toByte()); break;
    default: notAValue();
    }
    return *this;
}

Writer& Writer::values(const std::vector<Variant>& vs) {
    u32(static_cast<uint32_t>(vs.size()));
    for (const Variant& v : vs) value(v);
    return *this;
}

Writer& Writer::error(const ComError& e) {
    // Reader::error reads these five fields in the same order.
    i32(e.number()).text(e.source()).text(e.description()).text(e.helpFile()).i32(e.helpContext());
    return *this;
}

std::string Writer::frame() const {
    if (bytes_.size() > kMaxFrame) throw WireError("message too long");
    std::string out;
    // The length counts the payload without its own four bytes: a payload of 5 bytes makes a frame
    // of 9.
    const auto n = static_cast<uint32_t>(bytes_.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    return out + bytes_;
}

const char* Reader::take(std::size_t n) {
    // Compared with what is left; at_ never passes the end, so the subtraction cannot wrap. The
    // reads in this class go through here, which keeps them inside the message.
    if (n > bytes_.size() - at_) throw WireError("message ends early");
    const char* p = bytes_.data() + at_;
    at_ += n;
    return p;
}

// The byte is not checked against the known kinds; the caller must compare the result with those
// it accepts.
MessageKind Reader::kind() { return static_cast<MessageKind>(u8()); }
uint8_t Reader::u8() { return static_cast<uint8_t>(*take(1)); }
uint16_t Reader::u16() {
    const char* p = take(2);
    return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8));
}
uint32_t Reader::u32() { return getU32(take(4)); }
std::string Reader::text() {
    const uint32_t n = u32();
    const char* p = take(n);  // checked against the message before the copy
    return std::string(p, n);
}

Variant Reader::value() {
    const auto type = static_cast<VarType>(u16());
    switch (type) {
    case VarType::Empty: return {};
    case VarType::Null: return Variant::null();
    case VarType::Integer: return Variant(static_cast<int16_t>(u16()));
    case VarType::Long: return Variant(i32());
    case VarType::Error: return Variant::error(i32());
    case VarType::Single: {
        const uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, 4);
        return Variant(f);
    }
    case VarType::Double:
    case VarType::Date: {
        // Two statements fix the order of the reads, low half first; within one expression the
        // order of the two calls would be unspecified.
        uint64_t bits = u32();
        bits |= static_cast<uint64_t>(u32()) << 32;
        double d;
        std::memcpy(&d, &bits, 8);
        return type == VarType::Date ? Variant::fromDate(d) : Variant(d);
    }
    case VarType::String: return Variant(text());
    case VarType::Boolean: return Variant(u8() != 0);
    case VarType::Byte: return Variant(u8());
    default: throw WireError("a value of an unknown kind");
    }
}

std::vector<Variant> Reader::values() {
    const uint32_t n = u32();
    // Even an Empty value takes its two-byte tag, so 10 bytes left can hold at most 5 values.
    if (n > (bytes_.size() - at_) / 2) throw WireError("more values than the message holds");
    // A value takes far more room in memory than its two bytes on the wire: the values of one
    // message may take at most four times the message (1 MiB for a small one).
    const std::size_t room = std::max<std::size_t>(4 * bytes_.size(), std::size_t{1} << 20);
    // Tested before the reserve, so the count cannot ask for more memory than this. A 1 MiB
    // message gets 4 MiB of room.
    if (n > room / sizeof(Variant)) throw WireError("more values than one message may carry");
    std::vector<Variant> out;
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) out.push_back(value());
    return out;
}

ComError Reader::error() {
    // Read into locals because the evaluation order of constructor arguments is not fixed.
    const int32_t number = i32();
    std::string source = text();
    std::string description = text();
    std::string helpFile = text();
    const int32_t context = i32();
    return ComError(number, std::move(source), std::move(description), std::move(helpFile), context);
}

std::optional<std::string> FrameBuffer::next() {
    if (buffer_.size() < 4) return std::nullopt;
    const uint32_t n = getU32(buffer_.data());
    // A message has at least its kind byte, so length 0 is invalid. The bytes stay in the buffer
    // after the throw, and another call would throw again; the caller has to drop the connection.
    if (n == 0 || n > kMaxFrame) throw WireError("a frame of a bad length");
    if (buffer_.size() - 4 < n) return std::nullopt;
    std::string message = buffer_.substr(4, n);
    // Bytes of the following message stay: with 12 bytes buffered and a length of 5, bytes 4 to 8
    // are returned and 3 remain.
    buffer_.erase(0, 4 + static_cast<std::size_t>(n));
    return message;
}

void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // send may take just a part, and the loop goes on from done. MSG_NOSIGNAL turns a closed
        // peer into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The socket's buffer is full: wait up to a second for room, then try again whatever
            // poll returned.
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 1000);
            continue;
        }
        // Part of a frame may already have gone out, so the connection cannot be used for another
        // message.
        if (n <= 0) throw WireError("the connection is closed");
        done += static_cast<std::size_t>(n);
    }
}

namespace {
void readExactly(int fd, char* out, std::size_t n, int timeoutMs) {
    std::size_t done = 0;
    while (done < n) {
        pollfd p{fd, POLLIN, 0};
        // The time limit applies to each wait for more bytes, not to the whole read; a negative
        // one waits without end.
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) throw WireError("no answer in time");
        if (ready < 0) throw WireError("the connection failed");
        const ssize_t got = ::recv(fd, out + done, n - done, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (got <= 0) throw WireError("the connection is closed");
        done += static_cast<std::size_t>(got);
    }
}
}  // namespace

std::string readMessage(int fd, int timeoutMs) {
    char head[4];
    // Takes exactly the length and then the payload, so nothing of the next message is consumed.
    // Bytes already held in a FrameBuffer for this descriptor would be missed.
    readExactly(fd, head, 4, timeoutMs);
    const uint32_t n = getU32(head);
    // Checked before the string of that size is allocated.
    if (n == 0 || n > kMaxFrame) throw WireError("a frame of a bad length");
    std::string message(n, '\0');
    readExactly(fd, message.data(), n, timeoutMs);
    return message;
}

}  // namespace platform::automation::remote
