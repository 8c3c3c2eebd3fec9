// Binding the application manager: a real appdesk from the build's class registration, and
// no registration at all.
#include "app/frame/tests/StartupFixture.h"

#include <chrono>
#include <thread>

#include "platform/automation/RemoteObject.h"
#include "shared/eventlog/clsEventLog.h"

namespace kestravo3::testing {
namespace {
using platform::automation::CallKind;

// Each test starts with the program's names set and an event log that already holds one event, but
// with the manager not yet bound; the test itself calls InitAppDesk.
class Kv3AppDeskTest : public Kv3StartupTest {
protected:
    void SetUp() override {
        Kv3StartupTest::SetUp();
        // Drops a registration that an earlier test may have left under this name and that could
        // answer in place of the build's own.
        platform::automation::unregisterClass("projAppManager.clsAppManager");
        gsTitle = "Kestravo II";
        gsExeName = "kestravo3";
        // The closing slash belongs to the value: the manager is expected to give back exactly
        // this text.
        gsPathApp = std::string(OV_BUILD_DIR_PATH) + "/bin/";
        file = dir / "appdesk.xml";
        // Written before the log is given its name, so the file already has its full structure
        // when the first event is added.
        ovtest::writeFile(file,
                          "<?xml version=\"1.0\"?>\n<Application Project=\"Kestravo II\"><clsEventLog><colEvents>"
                          "<clsEvent><dDate/><iHelpContext/><iLastDLLError/><iNumber/><iType/><sDescription/>"
                          "<sHelpFile/><sSource/></clsEvent></colEvents></clsEventLog><FileChecker>"
                          "<colFiles ObjectType=\"Collection\"/></FileChecker></Application>\n");
        gEventLog = std::make_shared<ovevent::clsEventLog>();
        gEventLog->sFile(file.string());
        gEventLog->AddEvent(std::nullopt, "Test", "loaded", 64);
    }
    static std::string text(const char* member) {
        // Reads a property by name. The manager must be bound, as the pointer is not checked here.
        return gAppManager->invoke(member, CallKind::PropertyGet).toString();
    }
    std::filesystem::path file;
};

TEST_F(Kv3AppDeskTest, TheManagerIsBoundOnceWithTheProgramsNamesAndLog) {
    ASSERT_TRUE(mod_Main::InitAppDesk());
    ASSERT_TRUE(gAppManager);
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::automation::RemoteObject>(gAppManager));
    EXPECT_EQ(text("sProject"), "Kestravo II");
    EXPECT_EQ(text("sTitle"), "Kestravo II Application Manager");
    EXPECT_EQ(text("sModuleName"), "kestravo3");
    EXPECT_EQ(text("sApplicationPath"), gsPathApp);
    EXPECT_EQ(text("sAppDeskFile"), file.string());
    // A later event reaches the manager as it is added; the section switch still answers.
    gEventLog->AddEvent(std::nullopt, "Test", "later", 48);
    gAppManager->invoke("SetSection", CallKind::Method, {platform::automation::Variant(int16_t{2})});
    gAppManager->invoke("ShowForm", CallKind::Method);
    // This second reference keeps the first manager alive, so a new one could not turn up at the
    // same address and pass for it.
    const auto object = gAppManager;
    EXPECT_TRUE(mod_Main::InitAppDesk());  // kept
    EXPECT_EQ(gAppManager, object);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Kv3AppDeskTest, NothingRegisteredGivesFalseWithoutABox) {
    // Points the machine registry at a folder that this test does not fill, so the class is not
    // found there either.
    env.set("OV_MACHINE_REGISTRY_DIR", (dir / "empty-machine").string());
    // Counted after SetUp has added its own event, so equality later means that the failed binding
    // logged nothing.
    const int32_t events = gEventLog->colEvents()->Count();
    EXPECT_FALSE(mod_Main::InitAppDesk());
    EXPECT_FALSE(gAppManager);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(gEventLog->colEvents()->Count(), events);
}

}  // namespace
}  // namespace kestravo3::testing
