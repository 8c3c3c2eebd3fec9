/*
 * Finds the version block inside an ELF file by walking its section headers with bounded reads.
 * readFileVersion opens the file, takes byte order and class from the identification bytes and
 * hands readFromElf the matching Layout; readFromElf locates the section by name and passes its
 * bytes to parseVersionBlock. The byte order has to be set on ElfFile before the first number is
 * read. A failed read or check gives an empty result.
 */
#include "platform/system/FileVersion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <vector>

#include "platform/system/FileDescriptor.h"
#include "platform/system/SystemPath.h"

namespace platform::system {
namespace {

constexpr std::string_view kMagic("OVVERSION\0", 10);
constexpr std::string_view kSectionName = ".ovversion";
// Limits a size field taken from the file before a block of that size is allocated.
constexpr std::uint64_t kMaxBlock = 4096;
constexpr std::uint32_t kNoBits = 8;              // SHT_NOBITS: a section with no bytes in the file
constexpr std::uint32_t kExtendedIndex = 0xffff;  // SHN_XINDEX

// Bounded reads of one open file in its byte order.
class ElfFile {
public:
    ElfFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

    bool read(std::uint64_t offset, void* out, std::uint64_t count) const {
        // Compares by subtraction because offset + count could wrap; the first test keeps size_ -
        // offset from going below zero.
        if (offset > size_ || count > size_ - offset) return false;
        // A short read counts as a failure, so a true result means the whole buffer was filled.
        return ::pread(fd_, out, count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
    }
    // bytes may be at most 8, the size of the local buffer and of the result.
    std::optional<std::uint64_t> number(std::uint64_t offset, int bytes) const {
        unsigned char b[8];
        if (!read(offset, b, static_cast<std::uint64_t>(bytes))) return std::nullopt;
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            // The bytes 01 02 give 0x0201 in little-endian order and 0x0102 in big-endian order.
            const int shift = bigEndian_ ? 8 * (bytes - 1 - i) : 8 * i;
            v |= static_cast<std::uint64_t>(b[i]) << shift;
        }
        return v;
    }
    std::uint64_t size() const { return size_; }
    void setBigEndian(bool big) { bigEndian_ = big; }

private:
    int fd_;
    std::uint64_t size_;
    bool bigEndian_ = false;
};

// Where the fields of the file header and of a section header lie, for one ELF class.
struct Layout {
    int word;  // size of addresses and offsets
    std::uint64_t shoff, shentsize, shnum, shstrndx;
    std::uint64_t entrySize, nameAt, typeAt, offsetAt, sizeAt, linkAt;
};
constexpr Layout kElf32{4, 0x20, 0x2E, 0x30, 0x32, 40, 0, 4, 16, 20, 24};
constexpr Layout kElf64{8, 0x28, 0x3A, 0x3C, 0x3E, 64, 0, 4, 24, 32, 40};

struct Section {
    std::uint32_t name = 0, type = 0, link = 0;
    std::uint64_t offset = 0, size = 0;
};

std::optional<FileVersion> readFromElf(const ElfFile& f, const Layout& l) {
    const auto shoff = f.number(l.shoff, l.word);
    const auto entsize = f.number(l.shentsize, 2);
    auto count = f.number(l.shnum, 2);
    auto strndx = f.number(l.shstrndx, 2);
    if (!shoff || !entsize || !count || !strndx || *shoff == 0 || *entsize < l.entrySize) return std::nullopt;

    auto section = [&](std::uint64_t index) -> std::optional<Section> {
        // Steps by the entry size the file states, which may be larger than the known fields; a
        // sum that wraps falls below shoff and is refused.
        const std::uint64_t at = *shoff + index * *entsize;
        if (at < *shoff) return std::nullopt;
        const auto name = f.number(at + l.nameAt, 4), type = f.number(at + l.typeAt, 4);
        const auto offset = f.number(at + l.offsetAt, l.word), size = f.number(at + l.sizeAt, l.word);
        const auto link = f.number(at + l.linkAt, 4);
        if (!name || !type || !offset || !size || !link) return std::nullopt;
        return Section{static_cast<std::uint32_t>(*name), static_cast<std::uint32_t>(*type),
                       static_cast<std::uint32_t>(*link), *offset, *size};
    };

    // Many sections: the real count and string-table index are kept in section 0.
    if (*count == 0 || *strndx == kExtendedIndex) {
        // Entry 0 is read before the table's bounds are checked below, which works because each
        // read is bounded by itself.
        const auto first = section(0);
        if (!first) return std::nullopt;
        if (*count == 0) count = first->size;
        if (*strndx == kExtendedIndex) strndx = first->link;
    }
    // The first test also keeps count times entry size from wrapping, as the entry size is a
    // 16-bit value. A count still at zero fails the last test.
    if (*count > f.size() / l.entrySize || *shoff > f.size() || *count * *entsize > f.size() - *shoff ||
        *strndx >= *count)
        return std::nullopt;
    const auto names = section(*strndx);
    if (!names || names->type == kNoBits) return std::nullopt;

    // Entry 0 is the reserved null section, so the search starts at 1.
    for (std::uint64_t i = 1; i < *count; ++i) {
        const auto s = section(i);
        if (!s) return std::nullopt;
        // The name and its NUL need 11 bytes in the string table. With a table of 100 bytes, a
        // name at 90 has 10 left and is skipped, not treated as damage.
        if (s->type == kNoBits || s->name >= names->size || names->size - s->name < kSectionName.size() + 1) continue;
        char name[kSectionName.size() + 1];
        if (!f.read(names->offset + s->name, name, sizeof name)) return std::nullopt;
        // The NUL takes part in the comparison, so a longer name that merely begins with
        // .ovversion does not match.
        if (std::string_view(name, sizeof name) != std::string_view(".ovversion\0", sizeof name)) continue;
        // The first section with the name decides: an oversized or malformed block ends the search
        // with nothing.
        if (s->size > kMaxBlock) return std::nullopt;
        std::string block(static_cast<std::size_t>(s->size), '\0');
        if (!f.read(s->offset, block.data(), s->size)) return std::nullopt;
        return parseVersionBlock(block);
    }
    return std::nullopt;
}

}  // namespace

std::string FileVersion::text() const {
    return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]) + "." +
           std::to_string(parts[3]);
}

std::optional<FileVersion> parseVersionBlock(std::string_view block) {
    if (block.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    block.remove_prefix(kMagic.size());
    const auto end = block.find('\0');
    if (end == std::string_view::npos || end == 0) return std::nullopt;
    FileVersion v;
    v.target = std::string(block.substr(0, end));
    std::string_view text = block.substr(end + 1);
    // Drops the trailing NUL and whatever follows it, since the digits must reach the end of the
    // text.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto dot = text.find('.');
        // The last part takes all the remaining text, so "1.2.3.4.5" leaves "4.5", where the
        // number stops at the dot and the text is refused.
        const std::string_view part = i < 3 ? text.substr(0, dot) : text;
        if ((i < 3 && dot == std::string_view::npos) || part.empty()) return std::nullopt;
        unsigned value = 0;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Each part must be digits throughout and fit 16 bits: 65535 passes, 65536 does not.
        if (ec != std::errc() || ptr != part.data() + part.size() || value > 0xffff) return std::nullopt;
        v.parts[i] = static_cast<std::uint16_t>(value);
        if (i < 3) text.remove_prefix(dot + 1);
    }
    return v;
}

std::optional<FileVersion> readFileVersion(std::string_view pathIn) {
    const std::string path = toSystemPath(pathIn);
    // Non-blocking, so that a named pipe in place of a library cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    FileDescriptor closer(fd);
    struct stat st {};
    // Checks the opened descriptor, not the path, so the type and size belong to the very file
    // that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    ElfFile f(fd, static_cast<std::uint64_t>(st.st_size));
    unsigned char ident[16];
    if (!f.read(0, ident, sizeof ident) || ident[0] != 0x7f || ident[1] != 'E' || ident[2] != 'L' || ident[3] != 'F')
        return std::nullopt;
    if (ident[5] != 1 && ident[5] != 2) return std::nullopt;
    // Must come before readFromElf, whose header numbers are decoded in this order.
    f.setBigEndian(ident[5] == 2);
    if (ident[4] == 1) return readFromElf(f, kElf32);
    if (ident[4] == 2) return readFromElf(f, kElf64);
    return std::nullopt;
}

}  // namespace platform::system
