/*
 * Creates objects from a ProgID, found either through a creator registered in the process or
 * through registry entries that lead to a component library. The fixture points two environment
 * variables at fresh folders, so the Stores a test opens, the factory and the command line tool
 * work on the same hives. Failures are checked in two forms: tryCreateObject answers null, while
 * createObject raises a ComError. In-process registrations take no Store, so the tests that add
 * one also take it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/automation/ComponentRegistration.h"
#include "platform/automation/ObjectFactory.h"
#include "testsupport/TestSupport.h"

namespace platform::automation {
namespace {

using registry::Root;

// Hives of the test's own, named by the environment the factory reads.
class ObjectFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ovtest::freshTestFolder();
        locations_.userDir = dir_ / "user";
        locations_.machineDir = dir_ / "machine";
        ::setenv("OV_REGISTRY_DIR", locations_.userDir.c_str(), 1);
        ::setenv("OV_MACHINE_REGISTRY_DIR", locations_.machineDir.c_str(), 1);
    }
    // The variables belong to the whole process; left set, they would point later code at a folder
    // that has been removed.
    void TearDown() override {
        ::unsetenv("OV_REGISTRY_DIR");
        ::unsetenv("OV_MACHINE_REGISTRY_DIR");
        std::filesystem::remove_all(dir_);
    }
    // The flag is set on a copy, so locations_ keeps its default and the tool test can open a
    // Store without it.
    registry::Store install() const {
        registry::Locations l = locations_;
        l.writeMachineInstall = true;
        return registry::Store(l);
    }
    // A registration written by hand: ProgID -> class id -> library path.
    void registerByHand(const std::string& progId, const std::string& classId, const std::string& library) {
        registry::Store s = install();
        s.setString(Root::ClassesRoot, progId + "\\CLSID", "", classId);
        s.setString(Root::ClassesRoot, "CLSID\\" + classId + "\\InprocServer32", "", library);
    }

    std::filesystem::path dir_;
    registry::Locations locations_;
};

TEST_F(ObjectFactoryTest, CreatesARegisteredClassFromALibraryLoadedByPath) {
    registry::Store s = install();
    auto classes = registerComponent(OV_TEST_COMPONENT, s);
    ASSERT_EQ(classes.size(), 3u);
    // Widget's id is compared with a literal, so a changed id shows up here; for Refuser the check
    // runs the other way, from class id back to ProgID.
    EXPECT_EQ(s.getString(Root::ClassesRoot, "ovtest.Widget\\CLSID", ""), "{6A1F0C2E-0B1D-4C8E-9F3A-2D5E7B9C1A01}");
    EXPECT_EQ(s.getString(Root::ClassesRoot, "CLSID\\" + classIdFor("ovtest.Refuser") + "\\ProgID", ""),
              "ovtest.Refuser");

    // The lookup ignores case: the class was registered as ovtest.Widget.
    auto widget = tryCreateObject("OVTEST.widget");
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->className(), "Widget");
    // The text "40" must be converted to a number: 40 + 2 gives 42, where joining the two would
    // give 402.
    EXPECT_EQ(widget->invoke("Add", CallKind::Method, {"40", 2}).toLong(), 42);
    widget->invoke("Caption", CallKind::PropertyLet, {"hello"});
    EXPECT_EQ(widget->invoke("Caption", CallKind::PropertyGet).toString(), "hello");
    // Each creation is a new object.
    EXPECT_NE(tryCreateObject("ovtest.Widget"), widget);

    // Unregistering removes what registering wrote.
    unregisterComponent(OV_TEST_COMPONENT, s);
    EXPECT_FALSE(s.keyExists(Root::ClassesRoot, "ovtest.Widget"));
    EXPECT_FALSE(s.keyExists(Root::ClassesRoot, "CLSID\\{6A1F0C2E-0B1D-4C8E-9F3A-2D5E7B9C1A01}"));
    // The library file is still there, so it is the missing registration that makes this null.
    EXPECT_EQ(tryCreateObject("ovtest.Widget"), nullptr);
}

TEST_F(ObjectFactoryTest, AnyFailureGivesNoObjectAndNoException) {
    // Dereferencing the unique_ptr turns install()'s temporary into an lvalue that lives until the
    // end of the statement, long enough for the call.
    registerComponent(OV_TEST_COMPONENT, *std::make_unique<registry::Store>(install()));
    const auto text = dir_ / "not-a-library.so";
    std::ofstream(text) << "plain text";
    // From here each entry breaks the chain at a different point: no file, a file that is not a
    // library, a bare file name, a real library without that class, an empty path and an empty
    // class id.
    registerByHand("bad.Missing", "{00000000-0000-0000-0000-000000000001}", (dir_ / "missing.so").string());
    registerByHand("bad.Text", "{00000000-0000-0000-0000-000000000002}", text.string());
    registerByHand("bad.Relative", "{00000000-0000-0000-0000-000000000003}", "libov_test_component.so");
    registerByHand("bad.NoSuchClass", "{00000000-0000-0000-0000-000000000004}", OV_TEST_COMPONENT);
    registerByHand("bad.NoLibrary", "{00000000-0000-0000-0000-000000000005}", "");
    install().setString(Root::ClassesRoot, "bad.NoClassId\\CLSID", "", "");

    // The first three names have no registration at all, and "bad\name" contains the separator
    // used in key paths. The last two come from the component registered above, so there the
    // lookup succeeds and the creation itself fails.
    for (const char* progId :
         {"", "No.Such.Class", "bad\\name", "bad.Missing", "bad.Text", "bad.Relative", "bad.NoSuchClass",
          "bad.NoLibrary", "bad.NoClassId", "ovtest.Refuser", "ovtest.Thrower"}) {
        std::shared_ptr<Dispatch> object;
        EXPECT_NO_THROW(object = tryCreateObject(progId)) << progId;
        EXPECT_EQ(object, nullptr) << progId;
        // The raising form says why.
        try {
            createObject(progId);
            ADD_FAILURE() << progId << " was created";
        } catch (const ComError& e) {
            // The number is the same whatever went wrong; the text is only searched for the
            // standard phrase, so it may say more.
            EXPECT_EQ(e.number(), errors::CannotCreateObject) << progId;
            EXPECT_NE(e.description().find("ActiveX component can't create object"), std::string::npos);
        }
    }
}

TEST_F(ObjectFactoryTest, AClassThatFailsToStartRaisesOnlyAnAutomationError) {
    struct Case {
        const char* progId;
        ClassCreator create;
        int32_t number;  // of the raising form
    };
    // A null result and foreign exceptions, even a thrown int that no std::exception handler would
    // catch, become CannotCreateObject. A ComError keeps its own number, here 5.
    const std::vector<Case> cases = {
        {"fail.Nothing", [] { return std::shared_ptr<Dispatch>(); }, errors::CannotCreateObject},
        {"fail.Std", []() -> std::shared_ptr<Dispatch> { throw std::runtime_error("no start"); },
         errors::CannotCreateObject},
        {"fail.Other", []() -> std::shared_ptr<Dispatch> { throw 42; }, errors::CannotCreateObject},
        {"fail.Own", []() -> std::shared_ptr<Dispatch> { throw ComError(5, "Own", "own error"); }, 5},
    };
    for (const auto& c : cases) {
        registerClass(c.progId, c.create);
        EXPECT_EQ(tryCreateObject(c.progId), nullptr) << c.progId;
        try {
            createObject(c.progId);
            ADD_FAILURE() << c.progId << " was created";
        } catch (const ComError& e) {
            EXPECT_EQ(e.number(), c.number) << c.progId;
        } catch (...) {
            ADD_FAILURE() << c.progId << " raised something other than an automation error";
        }
        // Reached even when a check above fails, because expectations do not leave the loop and
        // the handlers swallow whatever was raised.
        unregisterClass(c.progId);
    }
}

TEST_F(ObjectFactoryTest, ClassesRegisteredInProcessComeFirst) {
    class Local : public Dispatch {
        const MemberTable& memberTable() const override {
            static const MemberTable table("Local", {});
            return table;
        }
    };
    registerComponent(OV_TEST_COMPONENT, *std::make_unique<registry::Store>(install()));
    registerClass("ovtest.Widget", [] { return std::make_shared<Local>(); });
    EXPECT_EQ(tryCreateObject("ovtest.widget")->className(), "Local");
    EXPECT_TRUE(unregisterClass("ovtest.Widget"));
    // With the in-process entry gone, the registry's class of the same name shows through again.
    EXPECT_EQ(tryCreateObject("ovtest.Widget")->className(), "Widget");
    // The result tells whether an in-process entry was removed; the class still in the registry
    // does not count.
    EXPECT_FALSE(unregisterClass("ovtest.Widget"));
}

TEST_F(ObjectFactoryTest, RegistrationToolRegistersAndUnregisters) {
    auto run = [&](const std::string& args) {
        const std::string command = "OV_REGISTRY_DIR='" + locations_.userDir.string() + "' OV_MACHINE_REGISTRY_DIR='" +
                                    locations_.machineDir.string() + "' '" + OV_REGSVR + "' " + args +
                                    " >/dev/null 2>&1";
        int rc = std::system(command.c_str());
        // std::system returns a wait status, not an exit code. A run that did not exit normally
        // gives -1, which matches none of the codes expected below.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    };
    registry::Store user{locations_};
    // Into the user's overlay by default, into the install's hive with --install.
    EXPECT_EQ(run(std::string("'") + OV_TEST_COMPONENT + "'"), 0);
    // This Store was opened before the tool ran, so it has to see what another process wrote.
    EXPECT_TRUE(user.keyExists(Root::ClassesRoot, "ovtest.Widget"));
    EXPECT_FALSE(std::filesystem::exists(user.installFile(Root::ClassesRoot)));
    EXPECT_EQ(run(std::string("-u '") + OV_TEST_COMPONENT + "'"), 0);
    EXPECT_FALSE(user.keyExists(Root::ClassesRoot, "ovtest.Widget"));
    // The user's entry was removed just before, so the object created below can only come from the
    // install's hive.
    EXPECT_EQ(run(std::string("--install -s '") + OV_TEST_COMPONENT + "'"), 0);
    EXPECT_TRUE(std::filesystem::exists(user.installFile(Root::ClassesRoot)));
    EXPECT_TRUE(tryCreateObject("ovtest.Widget"));
    // A file that is no component library fails; no argument is a usage error.
    EXPECT_EQ(run("'" + (dir_ / "missing.so").string() + "'"), 1);
    EXPECT_EQ(run(""), 2);
}

TEST_F(ObjectFactoryTest, TheBuildRegistersComponentsInTheBuildTree) {
    const char* build = std::getenv("OV_BUILD_DIR");
    ASSERT_TRUE(build);
    // Only the machine folder is redirected to the build tree; the user folder stays the test's
    // empty one, so no overlay can hide what the build wrote.
    registry::Locations l = locations_;
    l.machineDir = std::filesystem::path(build) / "registry" / "machine";
    registry::Store buildTree(l);
    auto classId = buildTree.getString(Root::ClassesRoot, "ovtest.Widget\\CLSID", "");
    ASSERT_TRUE(classId);
    EXPECT_EQ(buildTree.getString(Root::ClassesRoot, "CLSID\\" + *classId + "\\InprocServer32", ""),
              std::filesystem::path(OV_TEST_COMPONENT).lexically_normal().string());
}

}  // namespace
}  // namespace platform::automation
