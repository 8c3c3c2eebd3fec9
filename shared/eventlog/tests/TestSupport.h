#pragma once
// A folder of the test's own under OV_TEST_TMP, the XML document classes registered in this
// process, and small file helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/xml/XmlObjects.h"
#include "testsupport/TestSupport.h"

namespace ovevent::testing {

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::xml::registerXmlClasses();
        dir_ = ovtest::freshTestFolder();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string p = path(name);
        ovtest::writeFile(p, bytes);
        return p;
    }
    static std::string read(const std::string& p) { return ovtest::readFile(p); }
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
