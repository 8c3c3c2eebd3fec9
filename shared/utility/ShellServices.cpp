/*
 * Covers desktop services on Linux with files, a child process and the dynamic loader. Callers'
 * paths pass through toSystemPath before the system sees them. The recent-documents list is edited
 * as text and written back by the same replaceFileContent that callers use, so its rules for links
 * and read-only files hold there too. The properties request is handed to dbus-send, whose exit is
 * awaited. Failures come back as false or an empty string, without a reason.
 */
#include "shared/utility/ShellServices.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gnu/libc-version.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <errno.h>  // program_invocation_short_name

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/system/UserFolders.h"
#include "platform/system/ReplaceFile.h"
#include "platform/system/SystemPath.h"

// Passed on to dbus-send, which finds the session bus through variables such as
// DBUS_SESSION_BUS_ADDRESS.
extern "C" char** environ;

namespace ovutillib::shell {
namespace {

// Normalizes by text alone: "/a/b/../c" becomes "/a/c" even when b is a link. The file need not
// exist; an empty result means the path could not be made absolute.
std::string absolutePath(std::string_view path) {
    std::error_code ec;
    auto abs = std::filesystem::absolute(platform::system::toSystemPath(path), ec);
    return ec ? std::string() : abs.lexically_normal().string();
}

// Works character by character, so the ampersand of an inserted entity is not escaped a second
// time. Both kinds of quote are covered because the result is placed inside an attribute that
// itself contains a quoted command.
std::string xmlEscaped(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// The literal Z in the format is right only because gmtime_r yields UTC. The text is 20 characters
// long, so it fits the buffer with its NUL.
std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// False when the file cannot be opened or reading breaks off. An empty file counts as read and
// gives an empty text, which addRecentDocument then turns down for lack of a closing tag.
bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return !in.bad();
}

std::string programName() {
    return program_invocation_short_name != nullptr ? program_invocation_short_name : "ovutillib";
}

}  // namespace

bool addRecentDocument(std::string_view path) {
    const std::string file = absolutePath(path);
    struct stat st {};
    // stat follows links, so a link to a regular file is accepted, while folders and devices are
    // not.
    if (file.empty() || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const std::string folder = platform::system::userDataFolder();
    if (folder.empty()) return false;
    const std::string list = folder + "/recently-used.xbel";

    // The closing quote is part of the search text; without it, a listed "report.txt2" would pass
    // for "report.txt".
    const std::string href = "href=\"" + platform::system::fileUri(file) + "\"";
    std::string text;
    if (readWholeFile(list, text)) {
        if (text.find(href) != std::string::npos) return true;  // listed already
    } else {
        std::error_code ec;
        // The error is ignored here because a folder that could not be made shows up as a failed
        // write at the end.
        std::filesystem::create_directories(folder, ec);
        text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xbel version=\"1.0\"\n"
            "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
            "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
            ">\n</xbel>\n";
    }
    // The last closing tag is the root's, so the new entry becomes the last bookmark in the list.
    const auto end = text.rfind("</xbel>");
    if (end == std::string::npos) return false;  // not a bookmark file: left alone
    const std::string now = utcNow();
    const std::string app = xmlEscaped(programName());
    // In the exec attribute the command stands in escaped single quotes, and %u is the placeholder
    // where a launcher puts the file's URI.
    const std::string entry = "  <bookmark " + href + " added=\"" + now + "\" modified=\"" + now + "\" visited=\"" +
                              now +
                              "\">\n"
                              "    <info>\n"
                              "      <metadata owner=\"http://freedesktop.org\">\n"
                              "        <mime:mime-type type=\"application/octet-stream\"/>\n"
                              "        <bookmark:applications>\n"
                              "          <bookmark:application name=\"" +
                              app + "\" exec=\"&apos;" + app + " %u&apos;\" modified=\"" + now +
                              "\" count=\"1\"/>\n"
                              "        </bookmark:applications>\n"
                              "      </metadata>\n"
                              "    </info>\n"
                              "  </bookmark>\n";
    text.insert(end, entry);
    return replaceFileContent(list, text);
}

// Blocks until dbus-send ends. No reply is requested, so true means that the message went out, not
// that a window appeared.
bool showFileProperties(std::string_view path) {
    const std::string file = absolutePath(path);
    if (file.empty()) return false;
    // Must outlive the spawn call, as argv holds a pointer into this string.
    const std::string item = "array:string:" + platform::system::fileUri(file);
    const char* argv[] = {"dbus-send",
                          "--session",
                          "--dest=org.freedesktop.FileManager1",
                          "--type=method_call",
                          "/org/freedesktop/FileManager1",
                          "org.freedesktop.FileManager1.ShowItemProperties",
                          item.c_str(),
                          "string:",
                          nullptr};
    // The child's three standard streams go to /dev/null, so its error messages do not turn up in
    // this program's output.
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) return false;
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, "dbus-send", &actions, nullptr, const_cast<char* const*>(argv), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (rc != 0) return false;
    int status = 0;
    // A signal can interrupt the wait, hence the retry; a child that is not waited for would
    // remain as a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string systemRootFolder() { return "/usr"; }

// Asks the loader which file contains a function that only the C library defines. Links are
// resolved, so "/lib/libc.so.6" gives "/usr/lib" where /lib is a link to /usr/lib.
std::string systemLibraryFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&::gnu_get_libc_version), &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code ec;
    auto lib = std::filesystem::canonical(info.dli_fname, ec);
    return ec ? std::string() : lib.parent_path().string();
}

bool replaceFileContent(std::string_view pathIn, std::string_view bytes) {
    std::string path = platform::system::toSystemPath(pathIn);
    if (path.empty()) return false;
    struct stat st {};
    // A path where lstat finds nothing skips these checks and goes straight to the write. For a
    // link, the target's path is passed on; a link whose target is missing fails in realpath.
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char resolved[PATH_MAX];
            if (::realpath(path.c_str(), resolved) == nullptr) return false;
            path = resolved;
            // Until here st describes the link; the checks below need the type and mode of its
            // target.
            if (::stat(path.c_str(), &st) != 0) return false;
        }
        // A read-only file (no owner write bit) stays as it is, whoever asks.
        if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0) return false;
    }
    return platform::system::replaceFileContent(path, bytes) == 0;
}

}  // namespace ovutillib::shell
