#pragma once
// The messages between a client and the out-of-process server: frames of a 32-bit
// little-endian length and that many bytes, each frame one message of a kind byte and its
// fields. Only values cross (Empty, Null, Integer, Long, Single, Double, Date, String, Boolean,
// Byte, Error); an object or an array raises Type mismatch (13). Every length read is checked
// against what the frame holds before anything is allocated.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/automation/ComError.h"
#include "platform/automation/Variant.h"

namespace platform::automation::remote {

// The largest frame either side accepts.
inline constexpr uint32_t kMaxFrame = 16u << 20;

enum class MessageKind : uint8_t {
    Create = 1,    // client: ProgID
    Call = 2,      // client: call id, dispatch id, call kind, arguments
    Notice = 3,    // client: call id, topic, values; answered like a call
    Answer = 4,    // client: request id, success flag, value or error
    Created = 10,  // server: class name, members (name, dispatch id, call kind)
    Result = 11,   // server: call id, value
    Failure = 12,  // server: call id, error
    Request = 13,  // server: request id, topic, values
};

class WireError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Writer {
public:
    explicit Writer(MessageKind kind) { u8(static_cast<uint8_t>(kind)); }
    Writer& u8(uint8_t v);
    Writer& u16(uint16_t v);
    Writer& u32(uint32_t v);
    Writer& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    Writer& text(const std::string& v);
    Writer& value(const Variant& v);  // raises 13 for objects and arrays
    Writer& values(const std::vector<Variant>& vs);
    Writer& error(const ComError& e);
    // The frame: length, then the message.
    std::string frame() const;

private:
    std::string bytes_;
};

class Reader {
public:
    explicit Reader(std::string message) : bytes_(std::move(message)) {}
    MessageKind kind();
    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    std::string text();
    Variant value();
    std::vector<Variant> values();
    ComError error();

private:
    const char* take(std::size_t n);  // raises WireError past the end
    std::string bytes_;
    std::size_t at_ = 0;
};

// Accumulates bytes as they arrive and cuts complete messages out of them; a frame longer
// than kMaxFrame raises WireError (the connection is then closed).
class FrameBuffer {
public:
    void append(const char* data, std::size_t n) { buffer_.append(data, n); }
    std::optional<std::string> next();
    // The bytes received and not yet cut out as messages.
    std::size_t size() const noexcept { return buffer_.size(); }
    void clear() noexcept { std::string().swap(buffer_); }

private:
    std::string buffer_;
};

// Blocking writes and reads on a socket descriptor. Both raise WireError when the connection
// closes or fails; readMessage waits at most timeoutMs (-1 without limit).
void writeAll(int fd, const std::string& bytes);
std::string readMessage(int fd, int timeoutMs = -1);

}  // namespace platform::automation::remote
