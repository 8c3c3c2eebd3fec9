#pragma once
// Fixtures and the per-binary temporary folder of the XML layer's tests.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/xml/Document.h"
#include "testsupport/TestSupport.h"

namespace platform::xml::testing {

inline std::string fixturePath(const std::string& name) {
    return ovtest::sourcePath("platform/xml/tests/fixtures/" + name).string();
}

// The whole content of a file, empty when it cannot be read.
inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh folder of the test's own.
inline std::filesystem::path tempDir() { return ovtest::freshTestFolder(); }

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
