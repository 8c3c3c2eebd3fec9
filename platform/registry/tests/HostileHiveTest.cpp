// Hives crafted to hurt: keys nested tens of thousands deep (with and without an END line), a
// pipe in the hive's place. Each is a clear error within a second, nothing is written, and no
// depth of keys can overflow the stack.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/registry/KeyTree.h"
#include "platform/registry/tests/RegistryFixture.h"
#include "testsupport/TestSupport.h"

namespace platform::registry {
namespace {

using testing::RegistryTest;
using Clock = std::chrono::steady_clock;

// Each fixture goes into the hive's place as raw bytes, and then both a read and a write have to
// fail.
TEST_F(RegistryTest, DeepHivesAreRefusedWithAClearErrorAndLeftAsTheyWere) {
    const struct {
        const char* fixture;
        const char* why;
    } cases[] = {
        {"deep_unterminated.hive", "longer than 32767"},  // 75,000 levels, no END
        {"deep_wellformed.hive", "longer than 32767"},    // 200,000 levels
        {"deep_10000.hive", "deeper than 512 levels"},    // 10,000 levels in 20 KB
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        Store s = userStore();
        const auto file = s.writtenFile(Root::CurrentUser);
        std::filesystem::create_directories(file.parent_path());
        const std::string bytes =
            ovtest::readFile(ovtest::sourcePath(std::string("platform/registry/tests/fixtures/") + c.fixture));
        ASSERT_FALSE(bytes.empty());
        ovtest::writeFile(file, bytes);
        const auto start = Clock::now();
        try {
            s.readKey(Root::CurrentUser, "k");
            ADD_FAILURE() << "the hive was read";
        } catch (const RegistryError& e) {
            EXPECT_EQ(e.kind(), RegistryError::Kind::BrokenHive);
            // The kind alone would not show which limit was met, so the text is checked too.
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
        // A change starts by reading the hive, so it must fail as well; treating the broken file
        // as empty would replace its contents, which the byte comparison below would catch.
        EXPECT_THROW(s.setString(Root::CurrentUser, "Software", "a", "1"), RegistryError);
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
        EXPECT_EQ(ovtest::readFile(file), bytes);
    }
}

TEST_F(RegistryTest, KeyPathsBeyondTheLimitsAreInvalidNames) {
    Store s = userStore();
    std::string deep;
    // 512 times "k\" is only 1024 characters, so depth is the limit under test. The trailing
    // backslash adds no component.
    for (int i = 0; i < 512; ++i) deep += "k\\";
    EXPECT_NO_THROW(s.setString(Root::CurrentUser, deep, "v", "512 levels"));
    EXPECT_EQ(s.getString(Root::CurrentUser, deep, "v"), "512 levels");
    try {
        s.setString(Root::CurrentUser, deep + "one-more", "v", "x");
        ADD_FAILURE() << "a key 513 levels deep was written";
    } catch (const RegistryError& e) {
        EXPECT_EQ(e.kind(), RegistryError::Kind::InvalidName);
    }
    // One name of 40000 characters breaks the limit for the whole path before its own length is
    // looked at.
    EXPECT_THROW(s.setString(Root::CurrentUser, std::string(40000, 'n'), "v", "x"), RegistryError);
}

TEST(KeyTree, TreesOfAnyDepthAreDestroyedWithoutRecursion) {
    auto root = std::make_unique<detail::KeyNode>();
    detail::KeyNode* node = root.get();
    for (int i = 0; i < 300000; ++i) node = &node->ensureChild("a");
    // The move hands over the map of children, so root.reset() destroys a node without the chain
    // and the deep teardown is left to copy.
    detail::KeyNode copy = std::move(*root);
    root.reset();
    EXPECT_TRUE(copy.child("a"));
}  // copy goes here, 300,000 levels deep

// Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
// plain open would hang the test.
TEST_F(RegistryTest, APipeInTheHivesPlaceIsRefusedWithoutWaiting) {
    Store s = userStore();
    const auto file = s.writtenFile(Root::CurrentUser);
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    const auto start = Clock::now();
    try {
        s.readKey(Root::CurrentUser, "Software");
        ADD_FAILURE() << "the pipe was read";
    } catch (const RegistryError& e) {
        EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
    }
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
}

}  // namespace
}  // namespace platform::registry
