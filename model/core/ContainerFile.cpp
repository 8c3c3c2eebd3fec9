/*
 * Converts between plain bytes and a container made of a length header and a zlib stream. Reading
 * checks the file size, the header and the stored length before zlib unpacks anything, and reports
 * in status and reason where it stopped. Packing builds the same layout in memory and leaves the
 * writing to the caller. In both directions the bytes travel in a SafeArray that holds zlib's
 * result after the call.
 */
#include "model/core/ContainerFile.h"

#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/system/SystemPath.h"

namespace kv3dom {

using platform::automation::SafeArray;
using platform::automation::VarType;

namespace {

// zlib's deflate expands at most about 1032 to 1; a length word beyond that cannot be true.
constexpr uint64_t kMaxExpansion = 1032;

// The upper bound is inclusive: three bytes give 0 to 2, and an empty text gives 0 to -1, an array
// without elements.
SafeArray byteArrayOf(const std::string& bytes) {
    SafeArray a(VarType::Byte, {{0, static_cast<int32_t>(bytes.size()) - 1}});
    if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), a.data<uint8_t>());
    return a;
}

std::string bytesOf(const SafeArray& a) {
    if (a.dims() == 0 || a.count() == 0) return {};
    const auto* p = a.data<uint8_t>();
    return std::string(reinterpret_cast<const char*>(p), a.count());
}

}  // namespace

ContainerContent readContainer(const std::string& path, ovutillib::clsOVzlib& zlib) {
    ContainerContent out;
    const std::string systemPath = platform::system::toSystemPath(path);
    std::error_code ec;
    const auto size = std::filesystem::file_size(systemPath, ec);
    if (!ec && size > static_cast<uintmax_t>(ovutillib::clsOVzlib::kMaxOrigSize)) {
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
    // The returns below mean Damaged unless they set another status; the open and read failures
    // above keep the status the content starts with.
    out.status = ContainerStatus::Damaged;
    if (file.size() <= kContainerHeaderSize) {
        out.reason = "the file is too short to be a compressed container";
        return out;
    }
    const auto byte = [&](std::size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(file[i])); };
    // The low byte comes first: the hex bytes 10 27 00 00 give 10000. Going through uint8_t keeps
    // bytes above 7F from being sign-extended.
    const uint32_t length = byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
    const uint64_t streamSize = file.size() - kContainerHeaderSize;
    // A stream of 10 bytes can yield at most 10320, so a stored length of 10321 is refused before
    // zlib runs.
    if (length > static_cast<uint32_t>(ovutillib::clsOVzlib::kMaxOrigSize) || length > streamSize * kMaxExpansion) {
        out.reason = "the stored length " + std::to_string(length) + " does not fit a stream of " +
                     std::to_string(streamSize) + " bytes";
        return out;
    }
    SafeArray data = byteArrayOf(file.substr(kContainerHeaderSize));
    file.clear();
    out.zlibResult = zlib.DecompressData(data, static_cast<int32_t>(length));
    if (out.zlibResult != ovutillib::Z_OK) {
        out.status = ContainerStatus::DecompressFailed;
        out.reason = "the compressed stream cannot be unpacked";
        return out;
    }
    out.bytes = bytesOf(data);
    out.status = ContainerStatus::Ok;
    return out;
}

// out is assigned only at the end, so a failure leaves it as it was, while zlibResult is set on
// each path.
bool packContainer(const std::string& bytes, ovutillib::clsOVzlib& zlib, std::string& out, int32_t& zlibResult) {
    if (bytes.size() > static_cast<std::size_t>(ovutillib::clsOVzlib::kMaxOrigSize)) {
        zlibResult = ovutillib::Z_DefaultValue;
        return false;
    }
    SafeArray data = byteArrayOf(bytes);
    zlibResult = zlib.CompressData(data);
    if (zlibResult != ovutillib::Z_OK) return false;
    const auto length = static_cast<uint32_t>(bytes.size());
    std::string packed;
    packed.reserve(kContainerHeaderSize + data.count());
    for (int shift = 0; shift < 32; shift += 8) packed += static_cast<char>((length >> shift) & 0xFF);
    packed += bytesOf(data);
    out = std::move(packed);
    return true;
}

}  // namespace kv3dom
