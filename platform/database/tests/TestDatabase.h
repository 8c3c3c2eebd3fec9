#pragma once
// Helpers of the database tests: a temporary folder of the test's own, fixture databases made
// from SQL text, and the bytes of a file to show that it stayed as it was.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testsupport/TestSupport.h"

namespace dbtest {

inline std::filesystem::path tempDir() { return ovtest::freshTestFolder(); }

inline std::string readText(const std::filesystem::path& path) { return ovtest::readFile(path); }
inline void writeText(const std::filesystem::path& path, const std::string& text) { ovtest::writeFile(path, text); }

// Makes a database file from SQL text.
inline void makeDatabase(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The station-list fixture of tests/fixtures/stations.sql.
inline std::filesystem::path makeStations(const std::filesystem::path& dir, const std::string& name = "wstation.mdb") {
    const std::filesystem::path path = dir / name;
    makeDatabase(path, readText(ovtest::sourcePath("platform/database/tests/fixtures/stations.sql")));
    return path;
}

inline std::string jet40(const std::filesystem::path& file) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.string();
}

}  // namespace dbtest
