/*
 * Answers questions about drives from the mount table. parseMountTable turns its text into a list,
 * drives() feeds it the live table, and driveOf picks the entry that holds a path. driveType and
 * volumeLabel build on driveOf, so each such call reads the table afresh.
 */
#include "platform/system/Drives.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <charconv>
#include <climits>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include "platform/system/SystemPath.h"

namespace platform::system {
namespace {

// Names are matched whole and with case. A type without an entry in the table below is Unknown,
// which keeps its mounts out of the drive list.
struct FileSystemKind {
    std::string_view name;
    DriveType type;
};

// The file-system types that make a drive, with the type each gives.
constexpr FileSystemKind kFileSystems[] = {
    {"ext2", DriveType::Fixed},       {"ext3", DriveType::Fixed},     {"ext4", DriveType::Fixed},
    {"xfs", DriveType::Fixed},        {"btrfs", DriveType::Fixed},    {"f2fs", DriveType::Fixed},
    {"jfs", DriveType::Fixed},        {"reiserfs", DriveType::Fixed}, {"zfs", DriveType::Fixed},
    {"overlay", DriveType::Fixed},    {"vfat", DriveType::Fixed},     {"exfat", DriveType::Fixed},
    {"ntfs", DriveType::Fixed},       {"ntfs3", DriveType::Fixed},    {"fuseblk", DriveType::Fixed},
    {"hfsplus", DriveType::Fixed},    {"iso9660", DriveType::CdRom},  {"udf", DriveType::CdRom},
    {"nfs", DriveType::Remote},       {"nfs4", DriveType::Remote},    {"cifs", DriveType::Remote},
    {"smb3", DriveType::Remote},      {"smbfs", DriveType::Remote},   {"fuse.sshfs", DriveType::Remote},
    {"9p", DriveType::Remote},        {"afs", DriveType::Remote},     {"ceph", DriveType::Remote},
    {"glusterfs", DriveType::Remote}, {"tmpfs", DriveType::RamDisk},  {"ramfs", DriveType::RamDisk},
};

// Undoes the mount table's octal escapes (\040 blank, \011 tab, \012 newline, \134 backslash).
std::string unescape(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The first digit stops at 3 so that the value fits a byte. For \040 the sum is 0 * 64 + 4
        // * 8 + 0 = 32, a blank. A backslash without three such digits is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
            field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// Resolves symbolic links and "..", giving an absolute path, or nothing when the path does not
// exist. The buffer must hold PATH_MAX bytes, as realpath cannot be told its size.
std::optional<std::string> realPath(const std::string& path) {
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf) == nullptr) return std::nullopt;
    return std::string(buf);
}

// Undoes the \xHH escapes of udev's link names.
std::string unescapeUdev(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned value = 0;
        // Parsing must stop exactly after the second digit, so an escape with fewer than two hex
        // digits is kept as text.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            std::from_chars(name.data() + i + 2, name.data() + i + 4, value, 16).ptr == name.data() + i + 4) {
            out += static_cast<char>(value);
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

DriveType driveTypeOfFileSystem(std::string_view fileSystem) {
    for (const auto& k : kFileSystems)
        if (k.name == fileSystem) return k.type;
    return DriveType::Unknown;
}

std::vector<Drive> parseMountTable(std::string_view text) {
    std::vector<Drive> out;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        // Fields are split at blanks first and unescaped afterwards; the other way round, a mount
        // point with a blank in it would fall apart.
        std::istringstream fields(line);
        std::string device, point, type;
        if (!(fields >> device >> point >> type)) continue;
        const DriveType t = driveTypeOfFileSystem(type);
        if (t == DriveType::Unknown) continue;
        Drive d{unescape(point), unescape(device), type, t};
        // The closing slash makes prefix tests respect whole names: "/home/" does not match
        // "/homework/".
        if (d.root.empty() || d.root.back() != '/') d.root += '/';
        // Compares roots after the slash is added. The later mount takes its place at the end of
        // the list, not where the earlier one stood.
        std::erase_if(out, [&](const Drive& e) { return e.root == d.root; });
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<Drive> drives() {
    std::ifstream in("/proc/self/mounts");
    std::stringstream text;
    // If the table cannot be opened, the text stays empty and so does the list.
    text << in.rdbuf();
    return parseMountTable(text.str());
}

std::optional<Drive> driveOf(std::string_view pathIn) {
    const auto real = realPath(toSystemPath(pathIn));
    if (!real) return std::nullopt;
    // With the slash added, a mount point also matches its own root: "/home" becomes "/home/".
    const std::string path = *real == "/" ? "/" : *real + "/";
    std::optional<Drive> best;
    // For "/home/a/" both "/" and "/home/" match, and the longer root wins. Moving d is fine
    // because the list is a temporary.
    for (auto& d : drives())
        if (path.rfind(d.root, 0) == 0 && (!best || d.root.size() > best->root.size())) best = std::move(d);
    return best;
}

DriveType driveType(std::string_view path) {
    // Checked separately because driveOf also returns nothing for an existing path whose mount is
    // not in the list.
    if (!realPath(toSystemPath(path))) return DriveType::NoRootDir;
    const auto d = driveOf(path);
    return d ? d->type : DriveType::Unknown;
}

std::string volumeLabel(std::string_view path) {
    const auto d = driveOf(path);
    if (!d) return {};
    // The mount table may name the device through a link, so both sides are resolved before they
    // are compared.
    const auto device = realPath(d->device);
    if (!device) return {};
    std::unique_ptr<DIR, DirCloser> dir(::opendir("/dev/disk/by-label"));
    if (!dir) return {};
    while (const dirent* e = ::readdir(dir.get())) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // Each entry is a link whose name is the escaped label and whose target is the device.
        if (realPath("/dev/disk/by-label/" + name) == device) return unescapeUdev(name);
    }
    return {};
}

}  // namespace platform::system
