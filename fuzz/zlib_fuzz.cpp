// Compressed containers from outside: the first four bytes give the size the caller expects.
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "platform/automation/Variant.h"
#include "shared/utility/clsOVzlib.h"

using platform::automation::SafeArray;
using platform::automation::VarType;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    int32_t expected = 0;
    std::memcpy(&expected, data, 4);
    // The size comes from the container's checked length word; sizes up to 16 MB keep the
    // runs fast (the routine's own limit is tested in the unit tests).
    if (expected > 0) expected %= 1 << 24;
    data += 4;
    size -= 4;
    SafeArray bytes(VarType::Byte, {{0, static_cast<int32_t>(size) - 1}});
    if (size > 0) std::memcpy(bytes.rawData(), data, size);
    ovutillib::clsOVzlib z;
    z.DecompressData(bytes, expected);
    return 0;
}
