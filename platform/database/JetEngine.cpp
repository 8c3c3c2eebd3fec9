/*
 * Compacts a database by having SQLite write a fresh copy beside the destination, then giving that
 * copy the destination's name. Both connection strings are resolved and checked before any file is
 * opened or created. The copy goes to a temporary file, is synced, and is renamed only if the
 * destination name is still free. A failure after the temporary file exists removes it and passes
 * the error on, and the source is opened read-only throughout.
 */
#include "platform/database/JetEngine.h"

#include "platform/database/ConnectionOptions.h"
#include "platform/database/ConnectionString.h"
#include "platform/database/DatabaseError.h"
#include "platform/database/Enums.h"
#include "platform/database/Sqlite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace platform::database {
namespace {

constexpr const char* Source = "JRO.JetEngine";
constexpr const char* FormatProvider = "Microsoft.Jet.OLEDB.4.0";

[[noreturn]] void raiseFile(const std::string& text) { throw DatabaseError(errors::EngineFailure, EngineSource, text); }

// Creates an empty file of a new name beside the destination, with the permissions a new file
// of the user gets.
std::string createTemporaryBeside(const std::string& dest) {
    // The name lies in the destination's own directory, so the later rename stays within one file
    // system. For "/d/a.db" it looks like "/d/.a.db.0012ab34.tmp".
    const std::filesystem::path target(dest);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
        const std::string name = (target.parent_path() / ("." + target.filename().string() + suffix)).string();
        // O_EXCL makes the call fail if the name exists, so no other file is ever reused; the
        // process umask narrows 0666.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // Only a name collision is worth another random name; other errors would repeat and are
        // reported at once.
        if (errno != EEXIST)
            raiseFile("Cannot create the database file '" + dest + "' (" + std::strerror(errno) + ").");
    }
    raiseFile("Cannot create the database file '" + dest + "' (no free temporary name).");
}

void syncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // Saved first because close() may overwrite errno.
        const int error = errno;
        if (fd >= 0) ::close(fd);
        raiseFile("Cannot write the database file '" + path + "' (" + std::strerror(error) + ").");
    }
    ::close(fd);
}

// Comparing device and inode also recognizes one file reached by different paths or links. A path
// that cannot be examined, such as a destination not yet there, counts as different.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return a == b || (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
                      sa.st_ino == sb.st_ino);
}

}  // namespace

void JetEngine::compactDatabase(std::string_view sourceConnection, std::string_view destConnection) {
    const ConnectionString sourceText = ConnectionString::parse(sourceConnection);
    const ConnectionString destText = ConnectionString::parse(destConnection);
    const ConnectionOptions source = resolveConnection(sourceText, FormatProvider, ConnectMode::Read);
    const ConnectionOptions dest = resolveConnection(destText, FormatProvider, ConnectMode::ReadWrite);
    // The value is compared as text and may be absent; only "5" is accepted.
    if (const auto engineType = destText.value("Jet OLEDB:Engine Type"); engineType && *engineType != "5")
        throw DatabaseError(errors::FeatureNotAvailable, Source,
                            "Engine Type " + *engineType + " is not supported; compaction writes engine type 5.");
    // Tests the resolved engine, so a shaping provider over Jet 4.0 is accepted and one over Jet
    // 3.51 is not.
    if (dest.engine != ProviderKind::Jet40)
        throw DatabaseError(errors::FeatureNotAvailable, Source,
                            "Provider '" + dest.provider + "' cannot write the database format.");
    if (sameFile(source.path, dest.path)) raiseFile("Cannot compact the database '" + source.path + "' into itself.");

    // Opened before the Jet 3.51 refusal, so a missing or damaged source reports its own error
    // first.
    const auto db = detail::openDatabaseFile(source.path, true);
    if (source.engine == ProviderKind::Jet351) raiseFile("Unrecognized database format '" + source.path + "'.");
    struct stat st {};
    // An early check that spares the copying; the rename below makes the binding decision.
    if (::stat(dest.path.c_str(), &st) == 0) raiseFile("Database '" + dest.path + "' already exists.");

    const std::string temporary = createTemporaryBeside(dest.path);
    try {
        // VACUUM INTO accepts an existing file only if it is empty, which the one just created is.
        detail::Statement vacuum(*db, "VACUUM INTO ?1");
        vacuum.bind(1, automation::Variant(temporary));
        vacuum.step();
        // The data must reach the disk before the final name points at it.
        syncFile(temporary);
        // The name is given only when no file has taken it meanwhile.
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, dest.path.c_str(), RENAME_NOREPLACE) != 0) {
            // A file that appeared after the earlier check gets the same message as one found by
            // it.
            if (errno == EEXIST) raiseFile("Database '" + dest.path + "' already exists.");
            raiseFile("Cannot write the database file '" + dest.path + "' (" + std::strerror(errno) + ").");
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        // Nothing in the block can throw once the rename has succeeded, so this path never follows
        // a completed compaction.
        throw;
    }
}

}  // namespace platform::database
