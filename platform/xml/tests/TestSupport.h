#pragma once
// Fixtures and the per-binary temporary folder of the XML layer's tests.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/xml/Document.h"

namespace platform::xml::testing {

inline std::string fixturePath(const std::string& name) {
    const char* source = std::getenv("OV_SOURCE_DIR");
    return std::string(source ? source : ".") + "/platform/xml/tests/fixtures/" + name;
}

// A fresh folder of the test's own under OV_TEST_TMP (or the system temp folder).
inline std::filesystem::path tempDir() {
    const char* base = std::getenv("OV_TEST_TMP");
    std::filesystem::path root = base ? base : std::filesystem::temp_directory_path() / "ov_xml_tests";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = root / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::shared_ptr<Document> loadFixture(const std::string& name, bool preserveWhiteSpace = false) {
    auto doc = Document::create();
    doc->setPreserveWhiteSpace(preserveWhiteSpace);
    EXPECT_TRUE(doc->Load(fixturePath(name))) << name << ": " << doc->parseError().reason;
    return doc;
}

inline std::shared_ptr<Document> parse(const std::string& text, bool preserveWhiteSpace = false) {
    auto doc = Document::create();
    doc->setPreserveWhiteSpace(preserveWhiteSpace);
    EXPECT_TRUE(doc->loadXML(text)) << doc->parseError().reason;
    return doc;
}

}  // namespace platform::xml::testing
