// Registry hive files: a hive either is refused as broken or parses, and what is written back
// parses to the same text again.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/registry/HiveFormat.h"
#include "platform/registry/KeyTree.h"
#include "platform/registry/Registry.h"

using namespace platform::registry;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    detail::KeyNode tree;
    try {
        tree = detail::parseHive(ovfuzz::text(data, size), "fuzz.hive");
    } catch (const RegistryError&) {
        return 0;
    }
    const std::string written = detail::formatHive(tree);
    try {
        if (detail::formatHive(detail::parseHive(written, "again.hive")) != written) std::abort();
    } catch (const RegistryError&) {
        std::abort();  // what the writer writes must read again
    }
    return 0;
}
