#pragma once
// Drives on Linux are mount points. The drive list is the system's mount table
// (/proc/self/mounts) without its pseudo file systems (proc, sysfs, cgroup ...); each root is
// the mount point with a trailing "/". The drive type comes from the file-system type:
// network file systems are Remote, iso9660 and udf CdRom, tmpfs and ramfs RamDisk, disk file
// systems Fixed. Removable media are not told apart from fixed disks.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::system {

enum class DriveType { Unknown = 0, NoRootDir = 1, Removable = 2, Fixed = 3, Remote = 4, CdRom = 5, RamDisk = 6 };

struct Drive {
    std::string root;        // the mount point, ending in "/"
    std::string device;      // what is mounted ("/dev/sda1", "server:/export")
    std::string fileSystem;  // the file-system type ("ext4")
    DriveType type = DriveType::Unknown;
};

// The type a file-system name stands for; Unknown for pseudo file systems.
DriveType driveTypeOfFileSystem(std::string_view fileSystem);

// Parses mount-table text ("device mountpoint type options 0 0" a line, octal escapes such as
// \040 for a blank); a later mount on the same point hides the earlier one.
std::vector<Drive> parseMountTable(std::string_view text);

// The drives of this system, in mount-table order.
std::vector<Drive> drives();

// The drive that holds an existing path (the mount with the longest matching mount point);
// nothing when the path does not exist.
std::optional<Drive> driveOf(std::string_view path);

// The type of the drive holding the path; NoRootDir when the path does not exist.
DriveType driveType(std::string_view path);

// The volume label of the drive holding the path (from /dev/disk/by-label); empty when it has none.
std::string volumeLabel(std::string_view path);

}  // namespace platform::system
