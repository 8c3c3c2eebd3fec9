/*
 * Maps a version record to the suite's system constants; with no record here, operatingSystem
 * gives eOSUndetermined.
 */
#include "platform/system/OperatingSystem.h"

namespace platform::system {

std::optional<SystemVersion> systemVersion() { return std::nullopt; }

eOperatingSystem classify(const std::optional<SystemVersion>& version) {
    if (!version) return eOSUndetermined;
    const auto [major, minor, platform] = *version;
    if (major == 3) return eOSNT3_51;
    if (major == 4) {
        // Only version 4.0 needs the platform to tell two systems apart; unlisted minors, such as
        // 5.2, fall through to eOSUndetermined.
        if (minor == 0) return platform == 2 ? eOSNT4 : eOS95;
        if (minor == 10) return eOS98;
        if (minor == 90) return eOSMe;
    }
    if (major == 5) {
        if (minor == 0) return eOS2000;
        if (minor == 1) return eOSXP;
    }
    return eOSUndetermined;
}

eOperatingSystem operatingSystem() { return classify(systemVersion()); }

}  // namespace platform::system
