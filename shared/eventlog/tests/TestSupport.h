#pragma once
// A folder of the test's own under OV_TEST_TMP, the XML document classes registered in this
// process, and small file helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/xml/XmlObjects.h"

namespace ovevent::testing {

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::xml::registerXmlClasses();
        const char* tmp = std::getenv("OV_TEST_TMP");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::path(tmp && *tmp ? tmp : std::filesystem::temp_directory_path().string()) / name;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string p = path(name);
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string fixture(const std::string& name) {
        const char* dir = std::getenv("OV_EVENTLOG_FIXTURES");
        return read(std::string(dir ? dir : ".") + "/" + name);
    }
    // A copy of a fixture file in the test's folder.
    std::string copyFixture(const std::string& name, const std::string& as = "appdesk.xml") const {
        return write(as, fixture(name));
    }

    std::filesystem::path dir_;
};

}  // namespace ovevent::testing
