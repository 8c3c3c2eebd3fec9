#pragma once
// The compressed container of the suite's documents and climate files: a 4-byte little-endian
// length of the uncompressed data, then one zlib stream (at least 5 bytes in all). The length
// word is checked against the file's size and a limit before anything is allocated.
#include <cstdint>
#include <string>

#include "shared/utility/clsOVzlib.h"

namespace kv3dom {

inline constexpr std::size_t kContainerHeaderSize = 4;

enum class ContainerStatus {
    Ok,
    Unreadable,        // the file is missing or cannot be read
    Damaged,           // shorter than 5 bytes, or a length word the stream cannot hold
    DecompressFailed,  // zlib refused the stream (zlibResult holds its result)
};

struct ContainerContent {
    ContainerStatus status = ContainerStatus::Unreadable;
    int32_t zlibResult = 0;
    std::string bytes;  // the uncompressed data when Ok
    std::string reason; // what went wrong, for the log
};

// Reads and unpacks a container file.
ContainerContent readContainer(const std::string& path, ovutillib::clsOVzlib& zlib);

// Packs bytes into the container layout; false (out untouched) when zlib fails.
bool packContainer(const std::string& bytes, ovutillib::clsOVzlib& zlib, std::string& out, int32_t& zlibResult);

}  // namespace kv3dom
