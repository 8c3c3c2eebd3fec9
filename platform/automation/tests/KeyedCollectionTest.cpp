/*
 * Checks a collection that keeps its items in order and finds them by optional text key or by
 * position. The fixture fills it with three items, and the tests read, remove and insert from
 * there. The point to guard is that keys and positions stay in step: a key must still find its
 * item after others have moved. Failures are reported as ComError numbers, which a small helper
 * turns into values to compare.
 */
#include <gtest/gtest.h>

#include "platform/automation/KeyedCollection.h"

namespace platform::automation {
namespace {

// Gives the number of the ComError that f throws, or 0 if it returns normally, so a call that
// wrongly succeeds shows up as a mismatch. Exceptions of other types pass through and fail the
// test.
int32_t errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ComError& e) {
        return e.number();
    }
    return 0;
}

class KeyedCollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        c.Add("one", "KV3ST1");
        c.Add("two", "KV3ST2");
        c.Add("three");  // no key
    }
    KeyedCollection<std::string> c;
};

TEST_F(KeyedCollectionTest, ItemsByKeyOrPosition) {
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Item("kv3st2"), "two");
    // Positions count from 1. Inside a Variant the type chooses the lookup: text is a key, and a
    // number, even a Double such as 2.0, is a position.
    EXPECT_EQ(c.Item(1), "one");
    EXPECT_EQ(c.Item(Variant("KV3ST1")), "one");
    EXPECT_EQ(c.Item(Variant(int16_t(3))), "three");
    EXPECT_EQ(c.Item(Variant(2.0)), "two");
    EXPECT_TRUE(c.Exists("Kv3St1"));
    // The third item was added without a key, so it can be reached by position but not by this
    // name. An empty key likewise matches nothing.
    EXPECT_FALSE(c.Exists("KV3ST3"));
    EXPECT_FALSE(c.Exists(""));
    EXPECT_EQ(c.KeyAt(2), "KV3ST2");
}

TEST_F(KeyedCollectionTest, RemovalKeepsKeysAndOrder) {
    c.Remove("KV3ST1");
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Item(1), "two");
    EXPECT_EQ(c.Item("KV3ST2"), "two");
    // The last argument is the position to insert before, so "zero" goes in front of "two". Its
    // key lookup is repeated below because the item has moved from position 1 to 2.
    c.Add("zero", "KV3ST0", 1);
    std::vector<std::string> order(c.begin(), c.end());
    EXPECT_EQ(order, (std::vector<std::string>{"zero", "two", "three"}));
    EXPECT_EQ(c.Item("KV3ST2"), "two");
    c.Remove(Variant(int32_t(3)));
    EXPECT_EQ(c.Count(), 2);
    c.Add("one again", "kv3st1");  // a removed key is free again
    // Without a position, Add appends. After "three" was removed, the order is "zero", "two", "one
    // again".
    EXPECT_EQ(c.Item(3), "one again");
}

TEST_F(KeyedCollectionTest, DuplicateOrMissingKeysAndBadPositionsAreErrors) {
    struct Case {
        const char* what;
        std::function<void()> call;
        int32_t number;
    };
    // A missing key and a bad position give different errors. The last case pairs a valid new key
    // with a bad position: the key must not stay behind when the insertion fails, which the Exists
    // check after the loop confirms.
    const std::vector<Case> cases = {
        {"duplicate key, other case", [&] { c.Add("x", "kv3st1"); }, errors::DuplicateKey},
        {"missing key", [&] { c.Item("KV3ST9"); }, errors::InvalidProcedureCall},
        {"empty key", [&] { c.Item(""); }, errors::InvalidProcedureCall},
        {"position 0", [&] { c.Item(0); }, errors::SubscriptOutOfRange},
        {"position past the end", [&] { c.Item(4); }, errors::SubscriptOutOfRange},
        {"remove missing key", [&] { c.Remove("nope"); }, errors::InvalidProcedureCall},
        {"insert before a bad position", [&] { c.Add("x", "new", 9); }, errors::SubscriptOutOfRange},
    };
    for (const auto& k : cases) EXPECT_EQ(errorOf(k.call), k.number) << k.what;
    EXPECT_EQ(c.Count(), 3);  // nothing was added by the failed calls
    EXPECT_FALSE(c.Exists("new"));
}

}  // namespace
}  // namespace platform::automation
