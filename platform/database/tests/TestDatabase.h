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

namespace dbtest {

inline std::filesystem::path tempDir() {
    const char* root = std::getenv("OV_TEST_TMP");
    std::filesystem::path dir = root ? root : (std::filesystem::temp_directory_path() / "ov_database_tests");
    dir /= ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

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
    const char* source = std::getenv("OV_SOURCE_DIR");  // set by ov_test; else run from the source root
    makeDatabase(path, readText(std::filesystem::path(source ? source : ".") /
                                "platform/database/tests/fixtures/stations.sql"));
    return path;
}

inline std::string jet40(const std::filesystem::path& file) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.string();
}

}  // namespace dbtest
