/*
 * Checks that automation objects can be created from their ProgIDs. The fixture registers two
 * component libraries through a registry store built on the base fixture's locations, and the
 * tests then look classes up in it, both by calling OVUtilCreateObject directly and by invoking it
 * late-bound on the file library. Failure has one form throughout: a null object, with no
 * exception reaching the caller.
 */
#include <gtest/gtest.h>

#include "platform/automation/ComponentRegistration.h"
#include "platform/automation/Dispatch.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/tests/TestSupport.h"

namespace ovutillib {
namespace {

using platform::automation::CallKind;

class CreateObjectTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        // The base SetUp has to come first, since the store below is built from the base fixture's
        // registry_.
        TempFolderTest::SetUp();
        platform::registry::Locations install = registry_;
        // The flag is set on a copy, so registry_ itself keeps its own setting for the tests.
        install.writeMachineInstall = true;
        platform::registry::Store s(install);
        platform::automation::registerComponent(OVUTILLIB_PATH, s);
        platform::automation::registerComponent(OV_TEST_COMPONENT, s);
    }
};

TEST_F(CreateObjectTest, CreatesTheClassesOfEveryRegisteredComponent) {
    struct Case {
        const char* progId;
        const char* typeName;  // nullptr: the class refuses creation
    };
    // The third ProgID is in capitals and must still give clsOVRegistry, so the lookup ignores
    // case.
    const Case cases[] = {
        {"projOVUtilityLibrary.clsOVFileLibrary", "clsOVFileLibrary"},
        {"projOVUtilityLibrary.clsOVzlib", "clsOVzlib"},
        {"PROJOVUTILITYLIBRARY.CLSOVREGISTRY", "clsOVRegistry"},
        {"ovtest.Widget", "Widget"},
        {"ovtest.Refuser", nullptr},
        {"ovtest.Thrower", nullptr},
    };
    for (const auto& c : cases) {
        const auto object = OVUtilCreateObject(c.progId);
        if (c.typeName == nullptr) {
            EXPECT_EQ(object, nullptr) << c.progId;
        } else {
            ASSERT_NE(object, nullptr) << c.progId;
            EXPECT_EQ(object->className(), c.typeName);
        }
    }
    // Each registered ProgID of the utility library is one of its classes.
    EXPECT_EQ(platform::automation::componentClasses(OVUTILLIB_PATH).size(), 13u);
}

TEST_F(CreateObjectTest, AnEmptyOrUnknownProgIdGivesNoObjectAndRaisesNothing) {
    for (const char* progId : {"", "projOVUtilityLibrary.clsMissing", "no such thing", "\\", "CLSID"}) {
        EXPECT_EQ(OVUtilCreateObject(progId), nullptr) << progId;
    }
    clsOVFileLibrary lib;
    const auto none = lib.invoke("OVUtilCreateObject", CallKind::Method, {""});
    // The late-bound result is still of object type and merely holds null, so a caller can test it
    // as an object.
    EXPECT_TRUE(none.isObject());
    EXPECT_EQ(none.toObject(), nullptr);
    const auto zlib = lib.invoke("OVUtilCreateObject", CallKind::Method, {"projOVUtilityLibrary.clsOVzlib"});
    ASSERT_NE(zlib.toObject(), nullptr);
    EXPECT_EQ(zlib.toObject()->className(), "clsOVzlib");
}

}  // namespace
}  // namespace ovutillib
