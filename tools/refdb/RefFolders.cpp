/*
 * Works out the viewer's folders and decides which copy of the database it opens. ResolveFolders
 * comes first and names the data folder's copy; PrepareDatabaseFile then compares the two copies
 * and may change databaseFile to the installed one. Versions come from loading each file in full.
 */
#include "tools/refdb/RefFolders.h"

#include "shared/datalib/clsOVXML.h"
#include "tools/refdb/CompressedDatabase.h"
#include "tools/refdb/RefFileLibrary.h"
#include "tools/refdb/RefVersion.h"

namespace ovrefdb {

namespace {

constexpr const char* kDataSubFolders[] = {"The Orvell Group", "Refernce Database", "1"};

std::string dataFolderFor(const std::string& programFolder) {
    auto& files = FileLibrary();
    const std::string common = files.GetSpecialFolder(ovutillib::FolderCommonAppData);
    if (common.empty() || !files.IsPath(common)) return programFolder;
    std::string folder = files.AddDirSep(common);
    for (const char* part : kDataSubFolders) folder = files.AddDirSep(folder + part);
    // When the folder can't be had, the program folder takes its place, which PrepareDatabaseFile
    // recognises by comparing the two names.
    return files.CheckPathExistsEx(folder, true, true) ? folder : programFolder;
}

}  // namespace

RefFolders ResolveFolders(const std::string& programFolder) {
    RefFolders f;
    f.programFolder = FileLibrary().AddDirSep(programFolder);
    f.dataFolder = dataFolderFor(f.programFolder);
    f.installedDatabase = f.programFolder + kDatabaseFileName;
    f.databaseFile = f.dataFolder + kDatabaseFileName;
    return f;
}

std::optional<double> DatabaseFileVersion(const std::string& path) {
    ovdatlib::clsOVXML holder;
    if (!LoadCompressedDatabase(holder, path) || !holder.XMLDOMDocument()) return std::nullopt;
    const auto root = holder.XMLDOMDocument()->document()->documentElement();
    if (!root) return std::nullopt;
    const auto version = root.selectSingleNode("version");
    // A database without a version element still counts as readable; its version is what
    // VersionNumber makes of an empty text.
    return VersionNumber(version ? version.text() : std::string());
}

void PrepareDatabaseFile(RefFolders& folders) {
    const std::string dataCopy = folders.dataFolder + kDatabaseFileName;
    if (folders.dataFolder == folders.programFolder) {
        folders.databaseFile = folders.installedDatabase;
        return;
    }
    const auto kept = DatabaseFileVersion(dataCopy);
    // Only a strictly greater version is kept: with equal versions the installed file is copied
    // again. An unreadable installed file counts as 0.0, so a readable copy of version 1.2 stays.
    if (kept && *kept > DatabaseFileVersion(folders.installedDatabase).value_or(0.0)) {
        folders.databaseFile = dataCopy;
        return;
    }
    folders.databaseFile =
        FileLibrary().FileCopyEx(folders.installedDatabase, dataCopy, false) ? dataCopy : folders.installedDatabase;
}

}  // namespace ovrefdb
