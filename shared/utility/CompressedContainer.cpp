/*
 * Reads and writes files that hold a four-byte length word followed by a compressed stream.
 * Reading checks the file's kind and size, then the length word against the stream's size, and
 * only then hands the stream to the caller's clsOVzlib. Writing packs the whole container in
 * memory before the file on disk is replaced, so a failed compression leaves that file as it was.
 */
#include "shared/utility/CompressedContainer.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/system/ReplaceFile.h"
#include "platform/system/SystemPath.h"

namespace ovutillib {

using platform::automation::SafeArray;
using platform::automation::VarType;

namespace {

// What the suite's files unpack to per stored byte is far below this (the template about 11,
// a climate file 2): a container that claims more is refused before anything is unpacked, so
// a small hostile file cannot cost much memory (zlib itself could pack 1032 bytes into one).
constexpr int64_t kMostBytesPerStreamByte = 64;
constexpr int64_t kStreamOverhead = 64;

SafeArray byteArrayOf(const char* data, std::size_t size) {
    SafeArray a(VarType::Byte, {{0, static_cast<int32_t>(size) - 1}});
    if (size > 0) std::copy(data, data + size, a.data<uint8_t>());
    return a;
}

std::string bytesOf(const SafeArray& a) {
    if (a.dims() == 0 || a.count() == 0) return {};
    return std::string(reinterpret_cast<const char*>(a.data<uint8_t>()), a.count());
}

}  // namespace

// A stream of 100 bytes may claim up to 100 * 64 + 64 = 6464 bytes; the added 64 leaves room for
// very short streams.
bool containerLengthPlausible(int64_t lengthWord, int64_t streamBytes) {
    if (lengthWord < 0 || lengthWord > clsOVzlib::kMaxOrigSize || streamBytes <= 0) return false;
    return lengthWord <= streamBytes * kMostBytesPerStreamByte + kStreamOverhead;
}

ContainerContent readContainer(const std::string& path, clsOVzlib& zlib) {
    ContainerContent out;
    const std::string systemPath = platform::system::toSystemPath(path);
    struct stat st {};
    if (::stat(systemPath.c_str(), &st) != 0) {
        out.reason = "the file cannot be found";
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.reason = "the path is not a regular file";
        return out;
    }
    if (st.st_size > static_cast<off_t>(clsOVzlib::kMaxOrigSize)) {
        out.status = ContainerStatus::Damaged;
        out.reason = "the file is larger than any container the suite writes";
        return out;
    }
    std::ifstream in(systemPath, std::ios::binary);
    if (!in) {
        out.reason = "the file cannot be opened";
        return out;
    }
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        out.reason = "the file cannot be read";
        return out;
    }
    // From here a plain return means bad content; the returns for a missing or unreadable file
    // above keep the initial status.
    out.status = ContainerStatus::Damaged;
    if (file.size() <= kContainerHeaderSize) {
        out.reason = "the file is too short to be a compressed container";
        return out;
    }
    // The step through uint8_t keeps bytes of 0x80 and up from being sign-extended and spoiling
    // the other bits of the length.
    const auto byte = [&](std::size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(file[i])); };
    const uint32_t length = byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
    const auto streamSize = static_cast<int64_t>(file.size() - kContainerHeaderSize);
    if (!containerLengthPlausible(static_cast<int64_t>(length), streamSize)) {
        out.reason = "the stored length " + std::to_string(length) + " does not fit a stream of " +
                     std::to_string(streamSize) + " bytes";
        return out;
    }
    SafeArray data = byteArrayOf(file.data() + kContainerHeaderSize, static_cast<std::size_t>(streamSize));
    // The stream now lives in data, so the file's copy is given up before unpacking needs its own
    // memory.
    file.clear();
    file.shrink_to_fit();
    // The unpacked bytes come back in data, replacing the stream, and are copied out below.
    out.zlibResult = zlib.DecompressData(data, static_cast<int32_t>(length));
    if (out.zlibResult != Z_OK) {
        out.status = ContainerStatus::DecompressFailed;
        out.reason = "the compressed stream cannot be unpacked";
        return out;
    }
    out.bytes = bytesOf(data);
    out.status = ContainerStatus::Ok;
    return out;
}

// On failure out keeps its old content, because the container is built in packed and moved over
// only at the end.
bool packContainer(const std::string& bytes, clsOVzlib& zlib, std::string& out, int32_t& zlibResult, int32_t level) {
    if (bytes.size() > static_cast<std::size_t>(clsOVzlib::kMaxOrigSize)) {
        zlibResult = Z_DefaultValue;
        return false;
    }
    const auto length = static_cast<uint32_t>(bytes.size());
    std::string packed;
    // Low byte first, as readContainer expects: 300 bytes (0x12C) are stored as 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) packed += static_cast<char>((length >> shift) & 0xFF);
    // Compressed straight from the text into the container, behind its length word.
    zlibResult = zlib.AppendCompressed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), level, packed);
    if (zlibResult != Z_OK) return false;
    out = std::move(packed);
    return true;
}

// A false return with zlibResult at Z_OK means that packing worked and the file step failed.
bool writeContainer(const std::string& path, const std::string& bytes, clsOVzlib& zlib, int32_t& zlibResult) {
    std::string packed;
    if (!packContainer(bytes, zlib, packed, zlibResult)) return false;
    if (platform::system::replaceFileContent(path, packed) != 0) return false;
    // Success also requires that a file with content is found at the path afterwards.
    struct stat st {};
    return ::stat(platform::system::toSystemPath(path).c_str(), &st) == 0 && st.st_size > 0;
}

}  // namespace ovutillib
