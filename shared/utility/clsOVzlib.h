#pragma once
// Compressing and decompressing a byte array in place with zlib's one-shot functions. The
// array is replaced only when zlib succeeds; every other outcome leaves it untouched.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/automation/Dispatch.h"
#include "shared/utility/Export.h"

namespace ovutillib {

enum eOVzlibResults : int32_t {
    Z_OK = 0,
    Z_STREAM_END = 1,
    Z_NEED_DICT = 2,
    Z_DefaultValue = 3,  // the work failed before zlib ran (not a byte array, a length refused)
    Z_ERRNO = -1,
    Z_STREAM_ERROR = -2,
    Z_DATA_ERROR = -3,
    Z_MEM_ERROR = -4,
    Z_BUF_ERROR = -5,
    Z_VERSION_ERROR = -6,
};

class OVUTIL_API clsOVzlib : public platform::automation::Dispatch {
public:
    // The largest uncompressed length DecompressData accepts (the suite's documents, templates
    // and climate files are far smaller: the template is 349 KB, a climate file 360 KB); a
    // longer one gives Z_DefaultValue before allocating.
    static constexpr int32_t kMaxOrigSize = 64 * 1024 * 1024;

    // zlib's compression levels: its default (what compress uses) and its fastest. Every level
    // reads back with DecompressData.
    static constexpr int32_t kDefaultLevel = -1;
    static constexpr int32_t kFastestLevel = 1;

    // TheData: a one-dimensional Byte array with lower bound 0. Z_DefaultValue for any other.
    int32_t CompressData(platform::automation::SafeArray& TheData);
    // The same at a compression level of zlib's (0 to 9, or kDefaultLevel).
    int32_t CompressDataAtLevel(platform::automation::SafeArray& TheData, int32_t level);
    // The same for bytes held elsewhere: the stream is appended to out (Z_OK), or out is left as it
    // was (zlib's code; Z_DefaultValue for more bytes than an array holds). No copy of the input.
    int32_t AppendCompressed(const std::uint8_t* data, std::size_t length, int32_t level, std::string& out);
    // OrigSize: the length before compression (a stream that expands to less still succeeds).
    int32_t DecompressData(platform::automation::SafeArray& TheData, int32_t OrigSize);

    const platform::automation::MemberTable& memberTable() const override;
};

}  // namespace ovutillib
