/*
 * Opens, tracks and closes the engine's text files by unit number. Debug files go through one
 * routine that builds the name, remembers it, finds a unit, chooses between a new file and
 * appending, opens, connects and writes the banner; scratch and temporary files share a second
 * routine that differs only in how the path is made. Both log a failure and return without a
 * connected unit. The unit table and the last built name live in the engine context, so all these
 * routines work on the same state.
 */
#include "engine/frame/debug/ORF_FILEUTIL.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "numeric/errhandler/FixedText.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/frame/context/EngineContext.h"
#include "engine/frame/debug/FortranFormat.h"
#include "platform/system/SystemPath.h"
#include "platform/system/TempFiles.h"

namespace orfkv3::debug {

namespace {

constexpr std::string_view kFileOpenRoutine = "subroutine file_open";
constexpr std::string_view kScratchRoutine = "scratch_unit_get";
constexpr std::string_view kTmpFileRoutine = "io_tmp_file";
constexpr std::string_view kNoFreeUnit = "error in finding a free file unit ";

UnitTable& units() { return engine_context().files.units; }

std::string& last_name() { return engine_context().files.last_name; }

void remember_name(std::string_view name) {
    std::string& last = last_name();
    // The text is cut and then blank-padded, so it is 128 characters long after each call, even
    // for an empty name.
    last.assign(name.substr(0, std::min(name.size(), kFileNameLength)));
    last.resize(kFileNameLength, ' ');
}

// "<what>" + name + "iostat=" + the status number in five columns, as FILE_OPEN reports it.
std::string open_failure(std::string_view what, std::string_view name, int status) {
    return std::string(what) + std::string(name) + "iostat=" + format_i(status, 5);
}

// Opens a file for writing from its start, or (append) an existing file at its end.
std::FILE* open_text(const std::string& path, bool append, int& status) {
    // Append mode has no O_CREAT on purpose of the mode itself: a debug file that was never
    // started fails to open here instead of beginning in the middle of a run.
    const int flags = append ? (O_WRONLY | O_APPEND | O_CLOEXEC) : (O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        // A failure must carry a nonzero status, because open_unit and the log messages report it;
        // EIO stands in when errno is unset.
        status = errno != 0 ? errno : EIO;
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, append ? "a" : "w");
    if (file == nullptr) {
        // The status is taken before the close below, which could change errno. The descriptor is
        // closed by hand because no stream took it over.
        status = errno != 0 ? errno : EIO;
        ::close(fd);
    }
    return file;
}

void write_line(std::FILE* file, const std::string& line) {
    std::fputs(line.c_str(), file);
    std::fputc('\n', file);
}

void write_banner(std::FILE* file, std::string_view stem, std::optional<int32_t> cumseason,
                  std::optional<int32_t> timeidx) {
    const std::string stars(54, '*');
    write_line(file, ListRecord().text(stars).str());
    write_line(file, ListRecord().text(rtrim(stem)).text(" debug file ").str());
    write_line(file, ListRecord().text(stars).str());
    // The remembered name is written with its padding, so remember_name must have run for this
    // file before the banner.
    write_line(file, ListRecord().text(last_name()).str());
    if (cumseason) write_line(file, ListRecord().text(" acumulated season: ").integer(*cumseason).str());
    if (timeidx) write_line(file, ListRecord().text(" timeindex        : ").integer(*timeidx).str());
}

bool is_plain_name(std::string_view name) {
    // The explicit length 3 keeps the NUL in the set of refused characters; a NUL inside a name
    // would end the path early at c_str().
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// The shared body of the scratch and temporary-file routines: a free unit, then the file.
// make_file creates or names the file and returns its path (empty on failure, with status set).
template <typename MakeFile>
int32_t open_unit(std::string_view routine, std::string_view shown_name, bool scratch, MakeFile make_file) {
    const int32_t unit = units().free_unit();
    if (unit < 0) {
        LOG_ORFERR(kNoFreeUnit, routine, kRoutineError, SeveritySomeFailure);
        return kUnitFailed;
    }
    int status = 0;
    std::string path = make_file(status);
    std::FILE* file = nullptr;
    if (!path.empty()) {
        file = open_text(path, false, status);
        // For a scratch file make_file has already created the file on disk, so it is removed when
        // no stream can be opened on it.
        if (file == nullptr && scratch) ::unlink(path.c_str());
    }
    if (file == nullptr) {
        if (status == 0) status = EIO;
        LOG_ORFERR("error opening a new file - " + std::string(path.empty() ? shown_name : path) +
                       ", iostat = " + format_i(status, 5),
                   routine, 102, SeveritySomeFailure);
        return kUnitFailed;
    }
    // From here the unit table holds the stream, the path and the scratch mark that decides
    // whether closing removes the file.
    units().connect(unit, file, std::move(path), scratch);
    return unit;
}

}  // namespace

std::string debug_file_name(std::string_view folder, std::string_view stem, std::size_t folderLength) {
    const std::string_view dir = rtrim(folder);
    // The test is on the trimmed length: a folder of 79 characters passes with the default limit
    // of 80, one of 80 gives an empty name.
    if (dir.size() >= folderLength) return {};
    std::string name(dir);
    if (!name.empty() && name.back() != '/' && name.back() != '\\') {
        // Backslash is used only when the folder has backslashes and no slash: C:\run with stem
        // hyd gives C:\run\0hyd.txt, while a mixed folder gets a slash. An empty folder gives just
        // 0hyd.txt.
        const bool backslashes = name.find('\\') != std::string::npos && name.find('/') == std::string::npos;
        name += backslashes ? '\\' : '/';
    }
    name += '0';
    name += rtrim(stem);
    name += ".txt";
    return name;
}

OpenMode file_open_mode(std::optional<int32_t> cumseason, std::optional<int32_t> timeidx) {
    if (!cumseason) return timeidx ? OpenMode::Invalid : OpenMode::New;
    // Only the first step of the first season starts a new file: season 1 with time index 2
    // appends, and so does season 2 with time index 1.
    if (*cumseason == 1 && (!timeidx || *timeidx == 1)) return OpenMode::New;
    return OpenMode::Append;
}

namespace {

void open_debug_file(std::string_view folder, std::size_t folderLength, std::string_view cutMessage,
                     std::string_view stem, int32_t& unit, std::optional<int32_t> cumseason,
                     std::optional<int32_t> timeidx, std::optional<int32_t> banner) {
    // Set before any check, so each early return below leaves the caller with -1; the real number
    // is stored only once the file is connected.
    unit = -1;
    const std::string name = debug_file_name(folder, stem, folderLength);
    if (name.empty()) {
        // A folder that fills its text may have been cut: nothing is written there.
        remember_name("");
        LOG_ORFERR(cutMessage, kFileOpenRoutine, kRoutineError, SeveritySomeFailure);
        return;
    }
    // Remembered before the unit search and the open, so last_file_name() also tells which name a
    // failed attempt was for.
    remember_name(name);

    const int32_t free = units().free_unit();
    if (free < 0) {
        LOG_ORFERR(kNoFreeUnit, kFileOpenRoutine, kRoutineError, SeveritySomeFailure);
        return;
    }
    const OpenMode mode = file_open_mode(cumseason, timeidx);
    if (mode == OpenMode::Invalid) {
        LOG_ORFERR("error: icumseason should be present when itimeidx is used", kFileOpenRoutine, kRoutineError,
                   SeveritySomeFailure);
        return;
    }
    const bool append = mode == OpenMode::Append;
    int status = 0;
    std::FILE* file = nullptr;
    std::string path;
    if (name.size() > kFileNameLength) {
        status = ENAMETOOLONG;  // would be cut in its 128-character text: never opened so
    } else {
        // Only the opened path is converted for the system; the banner and the error text keep the
        // name as it was built.
        path = platform::system::toSystemPath(name);
        file = open_text(path, append, status);
    }
    if (file == nullptr) {
        LOG_ORFERR(open_failure(append ? "error opening an old file" : "error opening a new file", name, status),
                   kFileOpenRoutine, append ? 103 : 102, SeveritySomeFailure);
        return;
    }
    units().connect(free, file, std::move(path), false);
    unit = free;
    if (!banner || *banner == 1) write_banner(file, stem, cumseason, timeidx);
}

}  // namespace

void FILE_OPEN(std::string_view folder, std::string_view stem, int32_t& unit, std::optional<int32_t> cumseason,
               std::optional<int32_t> timeidx, std::optional<int32_t> banner) {
    open_debug_file(folder, kFolderLength, "error: debug folder fills all 80 characters of t_gen%c_path and may be cut",
                    stem, unit, cumseason, timeidx, banner);
}

void FILE_OPEN_IN(std::string_view folder, std::size_t folderLength, std::string_view stem, int32_t& unit) {
    const std::string message =
        "error: debug folder fills all " + std::to_string(folderLength) + " characters and may be cut";
    open_debug_file(folder, folderLength, message, stem, unit, std::nullopt, std::nullopt, std::nullopt);
}

int32_t SCRATCH_UNIT_GET() {
    const std::string folder = platform::system::userTempFolder();
    // The pattern name is shown only when creation fails; once a path exists, open_unit reports
    // that path.
    return open_unit(kScratchRoutine, folder + "/00scratchXXXXXX.tmp", true, [](int& status) {
        std::string path = platform::system::createTempFile("00scratch");
        if (path.empty()) status = errno != 0 ? errno : EACCES;
        return path;
    });
}

int32_t IO_TMP_FILE(std::string_view name) {
    const std::string trimmed(rtrim(name));
    const std::string folder = platform::system::userTempFolder();
    const std::string shown = folder + "/" + trimmed;
    return open_unit(kTmpFileRoutine, shown, false, [&](int& status) -> std::string {
        // Without this test an empty folder would turn the name into a path at the file system
        // root.
        if (folder.empty()) {
            status = EACCES;
            return {};
        }
        if (!is_plain_name(trimmed)) {
            status = EINVAL;  // a temporary file stays inside the user's temporary folder
            return {};
        }
        return shown;
    });
}

int32_t IO_LC_FILE(std::string_view name) {
    const std::string trimmed(rtrim(name));
    // The path may lead to any folder, so only an empty one is refused here. Failures are logged
    // under the same routine name as those of IO_TMP_FILE.
    return open_unit(kTmpFileRoutine, trimmed, false, [&](int& status) -> std::string {
        if (trimmed.empty()) {
            status = ENOENT;
            return {};
        }
        return platform::system::toSystemPath(trimmed);
    });
}

// The stream still belongs to the unit table; do not close it directly or keep it beyond
// FILE_CLOSE.
std::FILE* unit_file(int32_t unit) {
    Unit* u = units().find(unit);
    return u != nullptr ? u->file : nullptr;
}

std::string unit_path(int32_t unit) {
    Unit* u = units().find(unit);
    return u != nullptr ? u->path : std::string();
}

void FILE_CLOSE(int32_t unit, CloseStatus status) { units().close(unit, status); }

void CLOSE_ALL_UNITS() { units().close_all(); }

// The reference is to shared state: the next debug file opened changes the text, so copy it if it
// must last.
const std::string& last_file_name() { return last_name(); }

}  // namespace orfkv3::debug
