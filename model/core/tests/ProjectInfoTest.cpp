/*
 * Checks how clsProjectInfo stores values, decides whether a value has changed and reports the
 * change. Every test starts from ten properties loaded from XML built in memory, with a listener
 * that appends each DataChange event to a list. The tests set values and then compare the list
 * with what is stored. The listener is attached after loading, so the list holds only what the
 * test itself causes.
 */
#include <gtest/gtest.h>

#include "model/core/clsProjectInfo.h"
#include "ModelTestSupport.h"
#include "platform/xml/Document.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using testing::ModelTest;

// One event as it arrived, kept so that a test can check both its content and how many there were.
struct Change {
    int32_t id;
    Variant data;
    Variant indexes;
};

class ProjectInfo : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        std::string xml = "<Class sName=\"clsProjectInfo\">";
        const char* names[] = {"sProjectName",      "sProjectID",       "sSectionName", "sBeginStation",
                               "sEndStation",       "sComments",        "iProjectType", "iView",
                               "sActiveStrategyEA", "sActiveStrategyLT"};
        // The ids count from 1 and the names from 0, so the order of the names decides which id
        // each one gets: id 7 is iProjectType.
        for (int id = 1; id <= 10; ++id) {
            // These two hold the number 3; the other eight hold the text "New Project".
            const bool whole = id == 7 || id == 8;
            xml += "<Property iID=\"" + std::to_string(id) + "\" sName=\"" + names[id - 1] + "\"><iDataType>" +
                   (whole ? "3" : "8") + "</iDataType><vValue>" + (whole ? "3" : "New Project") +
                   "</vValue></Property>";
        }
        xml += "</Class>";
        doc_ = platform::xml::Document::create();
        ASSERT_TRUE(doc_->loadXML(xml));
        info_ = std::make_shared<clsProjectInfo>();
        info_->LoadProperties(doc_->documentElement().selectNodes("Property"), true);
        info_->DataChange.advise([this](int32_t id, const Variant& d, const Variant& i) {
            changes_.push_back({id, d, i});
        });
    }
    std::shared_ptr<platform::xml::Document> doc_;
    std::shared_ptr<clsProjectInfo> info_;
    std::vector<Change> changes_;
};

TEST_F(ProjectInfo, TextComparesCaseSensitively) {
    // Differs from the loaded text in case alone, and that is enough for an event.
    info_->SetPropValue(sProjectName, Variant("NEW PROJECT"));
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(changes_[0].id, 1);
    EXPECT_EQ(changes_[0].data.text(), "NEW PROJECT");
    EXPECT_TRUE(changes_[0].indexes.isEmpty());  // no object for the indexes
    info_->SetPropValue(sProjectName, Variant("NEW PROJECT"));
    info_->SetPropValue(iProjectType, Variant(int32_t{3}));
    // Numbers are compared by value and not by type: 3 as a whole number and as a double both
    // equal the loaded 3, so neither raises an event.
    info_->SetPropValue(iProjectType, Variant(3.0));
    EXPECT_EQ(changes_.size(), 1u);
    info_->SetPropValue(iProjectType, Variant(int16_t{4}));
    ASSERT_EQ(changes_.size(), 2u);
    EXPECT_EQ(info_->GetPropValue(iProjectType).type(), VarType::Integer);  // stored as it came
}

TEST_F(ProjectInfo, EventsOffStillStores) {
    info_->setBAllowEvents(false);
    // Switching the events off silences the report only; the value is stored all the same.
    info_->SetPropValue(sComments, Variant("Widened lanes"));
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(info_->GetPropValue(sComments).text(), "Widened lanes");
}

TEST_F(ProjectInfo, IndexesAreIgnoredAndIdsOutsideRaise) {
    EXPECT_EQ(info_->iNumProperties(), 10);
    // The second argument is an index, which these single values have no use for.
    EXPECT_TRUE(info_->GetPropValue(1, 5) == info_->GetPropValue(1));
    info_->SetPropValue(sSectionName, Variant("A"), 3);
    EXPECT_EQ(info_->GetPropValue(sSectionName).text(), "A");
    // Valid ids run from 1 to 10; one beyond either end raises an error, also when the call goes
    // through invoke.
    EXPECT_THROW(info_->GetPropValue(11), ComError);
    EXPECT_THROW(info_->SetPropValue(-1, Variant(1)), ComError);
    EXPECT_THROW(info_->invoke("GetPropValue", CallKind::Method, {Arg(int32_t{11})}), ComError);
}

TEST_F(ProjectInfo, MembersInInterfaceOrder) {
    std::vector<std::string> names;
    for (const Member& m : info_->memberTable().members()) names.emplace_back(m.name);
    // The order is part of the check. bAllowEvents stands there twice because reading and writing
    // a property are separate members.
    EXPECT_EQ(names, (std::vector<std::string>{"iNumProperties", "GetPropValue", "SetPropValue", "GetPropUDT",
                                               "bAllowEvents", "bAllowEvents"}));
    EXPECT_FALSE(info_->idOfName("GetArrayUDT"));
    EXPECT_EQ(info_->invoke("GetPropValue", CallKind::Method, {Arg(int32_t{1}), Arg(int32_t{2})}).text(),
              "New Project");
}

}  // namespace
}  // namespace kv3dom
