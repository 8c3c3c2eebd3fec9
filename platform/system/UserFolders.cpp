/*
 * Finds the user's folders from the environment, the account entry and user-dirs.dirs.
 * specialFolder picks documentsFolder, userDataFolder or installPrefix by id; the data and config
 * folders share xdgHome, which falls back on homeFolder. Nothing is cached, so a changed
 * environment shows at the next call. Only makeUserFolder creates folders; the lookups return
 * text, which is empty when no answer is found.
 */
#include "platform/system/UserFolders.h"

#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace platform::system {
namespace {

std::string withoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// An XDG variable counts only when it holds an absolute path.
std::string absoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] == '/' ? withoutTrailingSeparator(v) : std::string();
}

std::string xdgHome(const char* variable, const char* fallback) {
    std::string v = absoluteEnv(variable);
    if (!v.empty()) return v;
    const std::string home = homeFolder();
    // Without this, an unknown home would turn the fallback into a folder at the root, such as
    // /.config.
    if (home.empty()) return {};
    return (home == "/" ? std::string() : home) + fallback;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The value of XDG_<key>_DIR in user-dirs.dirs: "$HOME/..." or an absolute path, in quotes.
std::string userDir(const std::string& key) {
    const std::string config = userConfigFolder();
    if (config.empty()) return {};
    std::ifstream in(config + "/user-dirs.dirs");
    const std::string prefix = "XDG_" + key + "_DIR=";
    std::string line, found;
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::string value = line.substr(prefix.size());
        // The size test comes first because a lone quote would pass as both the opening and the
        // closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // $HOME must be a whole path component: $HOME/Docs is expanded, but $HOMEWORK/Docs is not.
        // A later valid line replaces an earlier one, as the loop runs on to the end of the file.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            found = homeFolder() + value.substr(5);
        else if (!value.empty() && value.front() == '/') found = value;
    }
    return withoutTrailingSeparator(found);
}

}  // namespace

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return withoutTrailingSeparator(home);
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* result = nullptr;
    // pw.pw_dir points into buf, so the text is copied into the returned string before buf goes.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result != nullptr && pw.pw_dir)
        return withoutTrailingSeparator(pw.pw_dir);
    return {};
}

std::string userDataFolder() { return xdgHome("XDG_DATA_HOME", "/.local/share"); }

// Walks the path from the root and tries mkdir on each prefix, so parents exist before their
// children. For /a//b/ it makes /a and then /a/b; the empty parts between slashes are skipped.
int makeUserFolder(const std::string& path) {
    if (path.empty() || path.front() != '/') return EINVAL;
    std::string made;
    std::size_t from = 1;
    while (from <= path.size()) {
        std::size_t end = path.find('/', from);
        if (end == std::string::npos) end = path.size();
        if (end > from) {
            made += "/" + path.substr(from, end - from);
            if (::mkdir(made.c_str(), 0700) != 0) {
                // Saved at once, because the stat inside isFolder may overwrite errno.
                const int e = errno;
                if (e != EEXIST) return e;
                // EEXIST also comes back for a plain file, which can't hold the next level.
                if (!isFolder(made)) return ENOTDIR;
            }
        }
        from = end + 1;
    }
    // For a path of slashes alone nothing was built up in made, so the root itself is checked.
    return isFolder(made.empty() ? std::string("/") : made) ? 0 : ENOTDIR;
}

std::string userConfigFolder() { return xdgHome("XDG_CONFIG_HOME", "/.config"); }

std::string documentsFolder() {
    std::string dir = userDir("DOCUMENTS");
    if (!dir.empty()) return dir;
    const std::string home = homeFolder();
    if (home.empty()) return {};
    return isFolder(home + "/Documents") ? home + "/Documents" : home;
}

std::string installPrefix() {
    Dl_info info{};
    // The address of this very function leads dladdr to the module that contains it, whether that
    // is a library or the executable.
    if (::dladdr(reinterpret_cast<void*>(&installPrefix), &info) == 0 || info.dli_fname == nullptr) return {};
    char real[PATH_MAX];
    if (::realpath(info.dli_fname, real) == nullptr) return {};
    std::string path = real;
    // The first step drops the file name and the second its folder: /opt/ov/lib/libx.so becomes
    // /opt/ov/lib, then /opt/ov. A file directly in the root ends at /.
    for (int up = 0; up < 2; ++up) {
        const auto pos = path.find_last_of('/');
        if (pos == std::string::npos) return {};
        path = pos == 0 ? "/" : path.substr(0, pos);
    }
    return path;
}

std::string specialFolder(int32_t id) {
    switch (id) {
    case folders::Documents: return documentsFolder();
    case folders::AppData:
    case folders::LocalAppData:
    case folders::CommonAppData: return userDataFolder();
    case folders::ProgramFilesCommon: return installPrefix();
    default: return {};
    }
}

}  // namespace platform::system
