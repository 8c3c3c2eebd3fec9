/*
 * Translates between permission bits and attribute bits. The query and the folder listing share
 * attributesFromStat, so both report an entry alike.
 */
#include "platform/system/FileAttributes.h"

#include <sys/stat.h>

#include "platform/system/SystemPath.h"

namespace platform::system {

int32_t attributesFromStat(std::string_view name, const struct ::stat& st) {
    int32_t bits = 0;
    if (S_ISDIR(st.st_mode)) bits |= attributes::Directory;
    if ((st.st_mode & S_IWUSR) == 0) bits |= attributes::ReadOnly;
    if (!name.empty() && name.front() == '.' && name != "." && name != "..") bits |= attributes::Hidden;
    // Normal stands alone and is not combined with other bits.
    return bits == 0 ? attributes::Normal : bits;
}

int32_t fileAttributes(std::string_view path) {
    const std::string p = toSystemPath(path);
    if (p.empty()) return -1;
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return -1;
    // Trailing slashes would leave an empty last part: "a/.git/" must be seen as ".git" to count
    // as hidden.
    std::string_view trimmed(p);
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
    return attributesFromStat(trimmed.substr(nameStart(trimmed)), st);
}

bool setFileAttributes(std::string_view path, int32_t bits) {
    const std::string p = toSystemPath(path);
    struct stat st {};
    if (p.empty() || ::stat(p.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return true;
    mode_t mode = st.st_mode & 07777;
    // Setting turns 0666 into 0444; clearing turns that into 0644, as just the owner regains write
    // permission.
    if (bits & attributes::ReadOnly) mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else mode |= S_IWUSR;
    // An unchanged mode succeeds without calling chmod.
    return mode == (st.st_mode & 07777) || ::chmod(p.c_str(), mode) == 0;
}

}  // namespace platform::system
