#pragma once
// Fixtures and the per-binary temporary folder of the XML layer's tests.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/xml/Document.h"
#include "testsupport/TestSupport.h"

namespace platform::xml::testing {

inline std::string fixturePath(const std::string& name) {
    return ovtest::sourcePath("platform/xml/tests/fixtures/" + name).string();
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
