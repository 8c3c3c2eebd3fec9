/*
 * Runs zlib's one-shot calls on byte arrays and strings. Both array directions go through
 * runOneShot, which works in a separate buffer and swaps the result in only on Z_OK, so a failure
 * cannot damage the caller's data. AppendCompressed skips that buffer and writes straight into the
 * end of the output string. Exceptions in the array methods are turned into result codes.
 */
#include "shared/utility/clsOVzlib.h"

#include <climits>
#include <cstring>
#include <stdexcept>
#include <new>
#include <vector>

#include "platform/automation/Rounding.h"
#include "shared/utility/ZlibOneShot.h"

namespace ovutillib {

using platform::automation::SafeArray;
using platform::automation::VarType;

namespace {

// A byte array that the members can work on: one dimension from 0.
bool isByteArray(const SafeArray& a) {
    return a.elementType() == VarType::Byte && a.dims() == 1 && a.lowerBound(1) == 0;
}

// n + n/100 + 12, to the nearest whole number (halves to even, as the integer conversion does).
std::size_t capacityFor(double n) {
    // 1000 bytes give 1000 + 10 + 12 = 1022. 50 bytes give 62.5, which goes to the even 62, and
    // 150 bytes give 163.5, which goes to 164.
    return static_cast<std::size_t>(platform::automation::RoundHalfEven(n + n / 100.0 + 12.0));
}

// The first `length` bytes of the work buffer as the new content of the array.
void replaceWith(SafeArray& array, const std::vector<std::uint8_t>& buffer, std::size_t length) {
    if (length > static_cast<std::size_t>(INT32_MAX)) throw std::length_error("array too long");
    // The upper bound is inclusive, so a length of 0 gives bounds 0 to -1, an empty array.
    SafeArray result(VarType::Byte, {{0, static_cast<int32_t>(length) - 1}});
    if (length > 0) std::memcpy(result.rawData(), buffer.data(), length);
    array = std::move(result);
}

// One call of compress or uncompress into a work buffer of capacity + 1 bytes.
template <class OneShot>
int32_t runOneShot(OneShot call, SafeArray& data, std::size_t capacity) {
    std::vector<std::uint8_t> work(capacity + 1);
    const std::size_t inputLength = static_cast<std::size_t>(data.upperBound(1)) + 1;
    // Goes in as the room available and comes back as the number of bytes written. The spare byte
    // of the buffer is not offered to zlib.
    std::size_t length = capacity;
    const int rc = call(work.data(), &length, static_cast<const std::uint8_t*>(data.rawData()), inputLength);
    if (rc == Z_OK) replaceWith(data, work, length);
    return rc;
}

}  // namespace

int32_t clsOVzlib::CompressData(SafeArray& TheData) { return CompressDataAtLevel(TheData, kDefaultLevel); }

int32_t clsOVzlib::CompressDataAtLevel(SafeArray& TheData, int32_t level) {
    try {
        if (!isByteArray(TheData)) return Z_DefaultValue;
        // The 1 is added in double, where an upper bound of INT32_MAX cannot overflow.
        const double n = static_cast<double>(TheData.upperBound(1)) + 1;
        const auto compress = [level](std::uint8_t* dest, std::size_t* destLen, const std::uint8_t* source,
                                      std::size_t sourceLen) {
            return zlibcall::compressBytes(dest, destLen, source, sourceLen, level);
        };
        return runOneShot(compress, TheData, capacityFor(n));
    } catch (const std::bad_alloc&) {
        return Z_MEM_ERROR;
    } catch (...) {
        return Z_DefaultValue;
    }
}

int32_t clsOVzlib::AppendCompressed(const std::uint8_t* data, std::size_t length, int32_t level, std::string& out) {
    const std::size_t start = out.size();
    try {
        if (length > static_cast<std::size_t>(INT32_MAX)) return Z_DefaultValue;
        std::size_t streamLength = capacityFor(static_cast<double>(length));
        // May move the string's storage, so data must not point into out. With 100 bytes present
        // and 1000 to compress, out grows to 1122 and is then cut back to 100 plus the stream's
        // real length, or to 100 on failure.
        out.resize(start + streamLength);
        const int rc = zlibcall::compressBytes(reinterpret_cast<std::uint8_t*>(out.data()) + start, &streamLength, data,
                                               length, level);
        out.resize(rc == Z_OK ? start + streamLength : start);
        return rc;
    } catch (const std::bad_alloc&) {
        out.resize(start);
        return Z_MEM_ERROR;
    }
}

int32_t clsOVzlib::DecompressData(SafeArray& TheData, int32_t OrigSize) {
    try {
        if (!isByteArray(TheData) || OrigSize < 0 || OrigSize > kMaxOrigSize) return Z_DefaultValue;
        // The capacity formula leaves some slack: with OrigSize 1000, a stream that expands to as
        // much as 1022 bytes still succeeds.
        return runOneShot(&zlibcall::uncompressBytes, TheData, capacityFor(OrigSize));
    } catch (const std::bad_alloc&) {
        return Z_MEM_ERROR;
    } catch (...) {
        return Z_DefaultValue;
    }
}

const platform::automation::MemberTable& clsOVzlib::memberTable() const {
    using namespace platform::automation;
    // The level and append variants are left out, so only C++ callers reach them.
    static const MemberTable table("clsOVzlib", {
                                                    method<&clsOVzlib::CompressData>("CompressData"),
                                                    method<&clsOVzlib::DecompressData>("DecompressData"),
                                                });
    return table;
}

}  // namespace ovutillib
