#pragma once
// The version every library and program of the suite carries: the build writes the bytes
// "OVVERSION\0<target>\0<major.minor.build.revision>" into an ELF section ".ovversion". It is
// read from the file's section headers without loading the file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::system {

struct FileVersion {
    std::string target;                    // the name the build gave the file's target
    std::array<std::uint16_t, 4> parts{};  // major, minor, build, revision

    // "major.minor.build.revision" as unsigned decimal numbers.
    std::string text() const;
};

// The version of an ELF file (32 or 64 bit, either byte order); nothing when the file is
// missing, is not ELF, is damaged or carries no version section.
std::optional<FileVersion> readFileVersion(std::string_view path);

// The version block itself: "OVVERSION\0target\0a.b.c.d" (a trailing NUL allowed).
std::optional<FileVersion> parseVersionBlock(std::string_view block);

}  // namespace platform::system
