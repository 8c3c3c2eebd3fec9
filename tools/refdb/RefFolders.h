#pragma once
// Where the viewer's files live: the program folder, the data folder (the all-users data
// folder's "The Orvell Group", "Refernce Database", "1", made with its parents, else the
// program folder) and the database file chosen at start-up.
#include <optional>
#include <string>

namespace ovrefdb {

inline constexpr const char* kDatabaseFileName = "ovrefdb.xml";
inline constexpr const char* kDetailsPageName = "Ref.html";

struct RefFolders {
    std::string programFolder;      // with its trailing separator
    std::string dataFolder;         // with its trailing separator
    std::string installedDatabase;  // program folder + database file name
    std::string databaseFile;       // the file the viewer opens and updates
};

// The folders for a program folder; the database file is the data folder's copy.
RefFolders ResolveFolders(const std::string& programFolder);

// The version of a database file (the root's `version` child read as a number); nothing when
// the file cannot be read as a database.
std::optional<double> DatabaseFileVersion(const std::string& path);

// Puts the installed database into the data folder, unless the copy there is readable and of
// a greater version (an update applied in an earlier run). When the copy cannot be made, or
// the data folder is the program folder, the installed file is opened in place.
void PrepareDatabaseFile(RefFolders& folders);

}  // namespace ovrefdb
