#pragma once
// The system version as the suite's callers classify it. Linux has no such version record, so
// the classification of this system is always eOSUndetermined; classify() holds the rule for a
// record that a caller does have.
#include <cstdint>
#include <optional>

namespace platform::system {

enum eOperatingSystem : std::int32_t {
    eOSUndetermined = -1,
    eOS95 = 1,
    eOS98 = 2,
    eOSMe = 3,
    eOSNT3_51 = 4,
    eOSNT4 = 5,
    eOS2000 = 6,
    eOSXP = 7,
    eOSNETServer = 8,
};

struct SystemVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t platformId = 0;  // 2: the NT family
};

// The version record of the running system; nothing on Linux.
std::optional<SystemVersion> systemVersion();

// The classification of a version record; eOSUndetermined without one.
eOperatingSystem classify(const std::optional<SystemVersion>& version);

// classify(systemVersion()).
eOperatingSystem operatingSystem();

}  // namespace platform::system
