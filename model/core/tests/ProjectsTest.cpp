// The collection of open projects: keys, the current project and its events.
#include <vector>

#include "DocumentTestSupport.h"
#include "model/core/mod_Utility.h"

namespace kv3dom::testing {
namespace {

using platform::automation::Variant;

// The members are destroyed in reverse order of declaration, so sink goes before raised, the
// vector its handler writes to, and before projects, the object it listens to. Keep sink last.
class ProjectsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        projects = Projects::create();
        sink = projects->DataChange.connect([this](const std::string& name, const Variant& v, const Variant&) {
            // An event is recorded as name and value, such as "Add:KV3DOC1"; the third argument is
            // left out, so the tests say nothing about it.
            raised.push_back(name + ":" + v.toString());
        });
    }
    std::shared_ptr<Projects> projects;
    std::vector<std::string> raised;
    decltype(projects->DataChange)::Connection sink;
};

TEST_F(ProjectsTest, KeysAreReusedAndEventsRaisedWithEventsOff) {
    // The flag is off on the collection, yet the Add and Remove below still raise their events,
    // and a new project starts with its own flag on.
    ASSERT_FALSE(projects->bAllowEvents());
    auto first = projects->Add();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sKey(), "KV3DOC1");
    EXPECT_TRUE(first->bAllowEvents());
    EXPECT_EQ(sharedState().currentProject.lock(), first);
    projects->Remove(Variant("KV3DOC1"));
    EXPECT_EQ(projects->Count(), 0);
    // Remove freed the number, so the next unnamed project gets KV3DOC1 again and not KV3DOC2.
    EXPECT_EQ(projects->Add()->sKey(), "KV3DOC1");
    auto named = projects->Add(std::string("Mine"));
    EXPECT_EQ(named->sKey(), "Mine");
    EXPECT_TRUE(projects->Exists(Variant("Mine")));
    EXPECT_EQ(raised, (std::vector<std::string>{"Add:KV3DOC1", "Remove:KV3DOC1", "Add:KV3DOC1", "Add:Mine"}));
}

TEST_F(ProjectsTest, DuplicateKeyGivesNothingAndKeepsTheCurrentProject) {
    auto first = projects->Add(std::string("A"));
    raised.clear();
    EXPECT_EQ(projects->Add(std::string("A")), nullptr);
    EXPECT_EQ(projects->Count(), 1);
    EXPECT_EQ(sharedState().currentProject.lock(), first);
    EXPECT_TRUE(raised.empty());
}

TEST_F(ProjectsTest, RemovingTheOnlyProjectLeavesNoCurrentProject) {
    auto p = projects->Add();
    projects->Remove(Variant(1));
    // p still holds the project here, so the null shows that the reference was cleared and not
    // merely that it expired.
    EXPECT_EQ(sharedState().currentProject.lock(), nullptr);
    SetProjectChanged(true);  // reaches nothing
    EXPECT_FALSE(p->bChanged());
    EXPECT_THROW(projects->Remove(Variant("KV3DOC9")), std::exception);
}

TEST_F(ProjectsTest, EventsFlagReachesEveryProjectAndItsChildren) {
    loadTemplate();
    auto a = projects->Add();
    auto b = projects->Add();
    // Only b opens a file, which gives it a strategy to check at the end; a stays as Add made it.
    ASSERT_TRUE(b->OpenFile(kInstalledTemplate.string()));
    projects->setBAllowEvents(false);
    for (const auto& p : {a, b}) {
        EXPECT_FALSE(p->bAllowEvents());
        EXPECT_FALSE(p->clsProjectInfo()->bAllowEvents());
        EXPECT_FALSE(p->clsProjectEnv()->bAllowEvents());
        EXPECT_FALSE(p->colStrategies()->bAllowEvents());
        EXPECT_FALSE(p->colComparisons()->bAllowEvents());
    }
    EXPECT_FALSE(b->colStrategies()->Item(Variant(1))->bAllowEvents());
}

}  // namespace
}  // namespace kv3dom::testing
