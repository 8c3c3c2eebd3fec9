#pragma once
// The compressed container of the suite's documents, templates, databases and climate files: a
// 4-byte little-endian length of the uncompressed data, then one zlib stream (as zlib's compress
// writes it) of that data, at least 5 bytes in all. The one reader and packer of that layout:
// the length word is checked against the file's size and a limit before anything is allocated,
// and a write replaces the target only once the new content is complete.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shared/utility/Export.h"
#include "shared/utility/clsOVzlib.h"

namespace ovutillib {

inline constexpr std::size_t kContainerHeaderSize = 4;

enum class ContainerStatus {
    Ok,
    Unreadable,        // the file is missing, not a regular file, or cannot be read
    Damaged,           // shorter than 5 bytes, or a length word the stream cannot hold
    DecompressFailed,  // zlib refused the stream (zlibResult holds its result)
};

struct ContainerContent {
    ContainerStatus status = ContainerStatus::Unreadable;
    int32_t zlibResult = 0;
    std::string bytes;   // the uncompressed data when Ok
    std::string reason;  // what went wrong, for the log
};

// Whether a length word is acceptable for a stream of streamBytes bytes: at most 64 bytes for
// each stored one (plus a small fixed overhead), and no container holds more than
// clsOVzlib::kMaxOrigSize (64 MiB).
OVUTIL_API bool containerLengthPlausible(int64_t lengthWord, int64_t streamBytes);

// Reads and unpacks a container file.
OVUTIL_API ContainerContent readContainer(const std::string& path, clsOVzlib& zlib);

// Packs bytes into the container layout, at the compression level given (any level reads back);
// false (out untouched) when zlib fails.
OVUTIL_API bool packContainer(const std::string& bytes, clsOVzlib& zlib, std::string& out, int32_t& zlibResult,
                              int32_t level = clsOVzlib::kDefaultLevel);

// Packs bytes and writes them as the whole new content of path (written beside it and renamed
// over it, so a failure leaves the previous file whole). True when the file then exists with a
// length above 0; zlibResult holds zlib's result (Z_OK when compression succeeded).
OVUTIL_API bool writeContainer(const std::string& path, const std::string& bytes, clsOVzlib& zlib, int32_t& zlibResult);

}  // namespace ovutillib
