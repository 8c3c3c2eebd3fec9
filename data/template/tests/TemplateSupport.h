/*
 * Gives the template tests two views of the same data: the source tables under KV3_DATA_SOURCE and
 * the finished default.xml under KV3_PROGRAM_FOLDER. The fixture loads both in SetUp, so a test
 * can take a row from tables_ and compare it with the nodes that select() finds from the
 * document's root.
 */
#pragma once
// The installed template project opened as the program opens it, and the tables it came from.
#include <string>

#include "model/core/mod_XML.h"
#include "model/core/tests/ModelTestSupport.h"
#include "scripts/template/TemplateDocument.h"

namespace kv3template::testing {

inline std::string dataFile(const std::string& name) { return std::string(KV3_DATA_SOURCE) + "/" + name; }
inline References sourceReferences() {
    return readReferences(dataFile("languages/English.tsv"), dataFile("definitions/definitions.tsv"),
                          dataFile("definitions/units.tsv"));
}

class InstalledTemplate : public kv3dom::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        refs_ = sourceReferences();
        tables_ = readTemplateTables(dataFile("template"), refs_);
        x_ = std::make_shared<ovdatlib::clsXMLFunctions>();
        x_->setClsEventLog(kv3dom::sharedState().eventLog);
        // A fatal assertion leaves SetUp at once, so root_ is not taken from a document that
        // failed to open.
        ASSERT_TRUE(kv3dom::OpenXMLCompressed(*x_, std::string(KV3_PROGRAM_FOLDER) + "/default.xml"));
        root_ = x_->clsXMLDOM()->document()->documentElement();
    }
    platform::xml::NodeList select(const std::string& path) const { return root_.selectNodes(path); }

    References refs_;
    TemplateTables tables_;
    std::shared_ptr<ovdatlib::clsXMLFunctions> x_;
    platform::xml::Node root_;
};

}  // namespace kv3template::testing
