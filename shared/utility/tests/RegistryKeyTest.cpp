/*
 * Checks clsOVRegistry, which opens one registry key and answers reads from a cache of its string
 * values. Setting Key opens the key and fills the cache; writes go to the store and show up in
 * reads after Refresh, while deletions show at once. The tests compare the object's answers with
 * the store, and also check the error numbers, sources and texts that callers receive. Failures
 * take several forms, which the tests keep apart: a raised ComError, a false or 0 result, an empty
 * text, or a message box.
 */
#include <gtest/gtest.h>

#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "shared/utility/clsOVRegistry.h"
#include "shared/utility/tests/TestSupport.h"

namespace ovutillib {
namespace {

using platform::automation::CallKind;
using platform::automation::ComError;
using platform::automation::Variant;
using platform::registry::Root;
using platform::registry::Value;

constexpr const char* kOptions = "Software\\The Orvell Group\\KV3\\Options";

class RegistryKeyTest : public testing::TempFolderTest {
protected:
    // A key object configured as callers do: AutoCreate, Root, then Key.
    std::unique_ptr<clsOVRegistry> open(const std::string& key, bool autoCreate = true,
                                        int32_t root = HkeyCurrentUser) {
        auto r = std::make_unique<clsOVRegistry>();
        r->SetAutoCreate(autoCreate);
        r->SetRoot(root);
        // Setting Key is the step that opens the key, so AutoCreate and Root must already hold
        // their values; the wrong order would open or create the key under another root.
        r->SetKey(key);
        return r;
    }
    // Runs f and returns the automation error it raised.
    template <class F>
    static ComError raised(F&& f) {
        // Other exception types pass through and fail the test in GoogleTest itself.
        try {
            f();
        } catch (const ComError& e) {
            return e;
        }
        // ADD_FAILURE marks the test as failed but lets it go on, so a placeholder error is still
        // returned for the caller's checks.
        ADD_FAILURE() << "nothing was raised";
        return ComError(0, "", "");
    }
};

TEST_F(RegistryKeyTest, DefaultsAfterConstruction) {
    clsOVRegistry r;
    EXPECT_EQ(r.Root(), HkeyLocalMachine);
    EXPECT_TRUE(r.AutoCreate());
    EXPECT_EQ(r.iKeyAccess(), 0);
    EXPECT_EQ(r.Key(), "");
    // Before a key is opened the count is 0; once one is open, it is one more than the number of
    // stored values.
    EXPECT_EQ(r.ValueCount(), 0);
    EXPECT_EQ(r.SubKeyCount(), 0);
    EXPECT_EQ(r.GetName(0), "");
    EXPECT_EQ(r.GetSubKey(0), "");
    EXPECT_EQ(r.Default(), "");
    // An empty Key stands for the root key itself.
    store().setString(Root::CurrentUser, "", "Top", "level");
    r.SetRoot(HkeyCurrentUser);
    r.Refresh();
    EXPECT_EQ(r.GetValue(Variant("top")), "level");
    // One stored value plus one.
    EXPECT_EQ(r.ValueCount(), 2);
}

TEST_F(RegistryKeyTest, AMissingKeyRaisesWithoutAutoCreateAndIsMadeWithIt) {
    auto r = std::make_unique<clsOVRegistry>();
    r->SetAutoCreate(false);
    r->SetRoot(HkeyLocalMachine);
    const ComError e = raised([&] { r->SetKey("Software\\Missing\\Key"); });
    EXPECT_EQ(e.number(), REG_ERROR_OPEN_FAIL);
    // The literal pins the number itself, so a changed constant is noticed here. The cast is
    // needed because the value is above the int32_t maximum and becomes negative.
    EXPECT_EQ(e.number(), static_cast<int32_t>(0x80040201u));
    EXPECT_EQ(e.source(), "clsOVRegistry");
    EXPECT_EQ(e.description(), "Unable to open Key");
    // A failed open still keeps the Key text, so the Refresh below tries the same key and fails
    // again, with another source.
    EXPECT_EQ(r->Key(), "Software\\Missing\\Key");
    EXPECT_EQ(r->GetName(0), "");
    EXPECT_EQ(r->ValueCount(), 0);
    // Looking at the parent shows that no part of the path was created.
    EXPECT_FALSE(store().keyExists(Root::LocalMachine, "Software\\Missing"));

    const ComError refresh = raised([&] { r->Refresh(); });
    EXPECT_EQ(refresh.number(), REG_ERROR_OPEN_FAIL);
    EXPECT_EQ(refresh.source(), "GetKeyInfo");

    auto made = open("Software\\New\\Parent\\Key", true);
    EXPECT_TRUE(store().keyExists(Root::CurrentUser, "Software\\New\\Parent\\Key"));
    // A new key holds no values, so the count is 0 plus 1.
    EXPECT_EQ(made->ValueCount(), 1);
    EXPECT_EQ(made->SubKeyCount(), 0);
}

TEST_F(RegistryKeyTest, TheCacheHoldsStringValuesAndCountsEveryValue) {
    auto s = store();
    s.setString(Root::CurrentUser, kOptions, "Units", "Metric");
    s.setValue(Root::CurrentUser, kOptions, Value::dword("Count", 7));
    s.setString(Root::CurrentUser, kOptions, "LastPath", "/home/u");
    s.setString(Root::CurrentUser, kOptions, "", "default text");
    s.createKey(Root::CurrentUser, std::string(kOptions) + "\\Sub1");
    s.createKey(Root::CurrentUser, std::string(kOptions) + "\\Sub2");

    auto r = open(kOptions, false);
    EXPECT_EQ(r->ValueCount(), 5);  // three strings, one number, plus one
    // The cache follows the order of writing and skips the number: Units is 0, LastPath is 1 and
    // the default value is 2.
    EXPECT_EQ(r->GetName(0), "Units");
    EXPECT_EQ(r->GetName(1), "LastPath");
    EXPECT_EQ(r->GetName(2), "");
    // Index 2 is the default value, whose name is empty, and index 3 is past the end. Both give an
    // empty text, so the name alone cannot tell them apart.
    EXPECT_EQ(r->GetName(3), "");
    EXPECT_EQ(r->GetName(-1), "");
    EXPECT_EQ(r->SubKeyCount(), 2);
    EXPECT_EQ(r->GetSubKey(0), "Sub1");
    EXPECT_EQ(r->GetSubKey(1), "Sub2");
    EXPECT_EQ(r->GetSubKey(2), "");

    // Text is looked up as a name in any letter case, a number is an index into the cache, and an
    // empty Variant reads entry 0. Count is in the store but is not a string, so it reads as
    // empty.
    const std::pair<Variant, std::string> reads[] = {
        {Variant("units"), "Metric"},
        {Variant("LASTPATH"), "/home/u"},
        {Variant(""), "default text"},
        {Variant("Count"), ""},
        {Variant("nothing"), ""},
        {Variant(int16_t{1}), "/home/u"},
        {Variant(int32_t{2}), "default text"},
        {Variant(), "Metric"},
    };
    for (const auto& [request, data] : reads) EXPECT_EQ(r->GetValue(request), data) << request.toString();
    // An unknown name gives an empty text quietly, whereas a bad index also shows a message box.
    EXPECT_TRUE(boxes_.empty());

    // A key without string values leaves the single empty entry, not the earlier entries.
    s.createKey(Root::CurrentUser, "Software\\Empty");
    // The same object moves to another key, which must replace the whole cache.
    r->SetKey("Software\\Empty");
    EXPECT_EQ(r->ValueCount(), 1);
    EXPECT_EQ(r->GetName(0), "");
    EXPECT_EQ(r->GetValue(Variant("Units")), "");
    EXPECT_EQ(r->SubKeyCount(), 0);
    EXPECT_EQ(r->GetSubKey(0), "");
}

TEST_F(RegistryKeyTest, ABadIndexShowsOneMessageBox) {
    store().setString(Root::CurrentUser, kOptions, "Units", "Metric");
    auto r = open(kOptions);
    EXPECT_EQ(r->GetValue(Variant(int16_t{5})), "");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "Registry - GetValue");
    EXPECT_EQ(boxes_[0].flags, msgbox::Exclamation);
    EXPECT_EQ(boxes_[0].prompt, "Subscript out of range");
    // Null is not treated like an empty Variant, which reads entry 0: it shows a box too.
    EXPECT_EQ(r->GetValue(Variant::null()), "");
    EXPECT_EQ(boxes_.size(), 2u);
}

TEST_F(RegistryKeyTest, WritesReachTheCacheOnlyAfterARefreshAndDeletionsAtOnce) {
    auto r = open(kOptions);
    EXPECT_TRUE(r->SetValue(Variant("Units"), "US"));
    EXPECT_EQ(store().getString(Root::CurrentUser, kOptions, "Units"), "US");
    // The empty answer comes from the cache, which was filled before the write; the store already
    // holds "US".
    EXPECT_EQ(r->GetValue(Variant("Units")), "");
    r->Refresh();
    EXPECT_EQ(r->GetValue(Variant("Units")), "US");

    // By index: the name of the cached entry; outside the cache the default value.
    EXPECT_TRUE(r->SetValue(Variant(int16_t{0}), "Metric"));
    // The cache holds one entry, so index 9 is outside it. The call still returns true, and the
    // text lands in the default value.
    EXPECT_TRUE(r->SetValue(Variant(int16_t{9}), "default"));
    EXPECT_EQ(store().getString(Root::CurrentUser, kOptions, "Units"), "Metric");
    EXPECT_EQ(store().getString(Root::CurrentUser, kOptions, ""), "default");

    r->Refresh();
    EXPECT_TRUE(r->DeleteValue("units"));
    // No Refresh comes in between, so the deletion itself must have updated the cache.
    EXPECT_EQ(r->GetValue(Variant("Units")), "");
    EXPECT_FALSE(store().getString(Root::CurrentUser, kOptions, "Units"));
    // Nothing is left to delete, which is reported as false and not raised.
    EXPECT_FALSE(r->DeleteValue("Units"));
}

TEST_F(RegistryKeyTest, SetValueWithoutAKeyToWriteTo) {
    // The open helper cannot be used here: SetKey raises, and the object would be lost with the
    // exception.
    auto r = std::make_unique<clsOVRegistry>();
    r->SetAutoCreate(false);
    r->SetRoot(HkeyCurrentUser);
    try {
        r->SetKey("Software\\Nowhere");
    } catch (const ComError&) {
    }
    // Without AutoCreate a write does not make the missing key; it returns false and leaves the
    // store as it was.
    EXPECT_FALSE(r->SetValue(Variant("x"), "y"));
    EXPECT_FALSE(store().keyExists(Root::CurrentUser, "Software\\Nowhere"));

    // A root this registry does not hold cannot be created.
    auto users = std::make_unique<clsOVRegistry>();
    users->SetRoot(HkeyUsers);
    users->SetAutoCreate(true);
    try {
        users->SetKey("Software");
    } catch (const ComError&) {
    }
    // With AutoCreate on, the write tries to create the key first, and that failure is raised
    // instead of returned as false.
    const ComError e = raised([&] { users->SetValue(Variant("x"), "y"); });
    EXPECT_EQ(e.number(), REG_ERROR_UNKNOWN);
    EXPECT_EQ(e.source(), "CreateEx");
    EXPECT_EQ(e.description(), "Unknown Error: 6");
}

TEST_F(RegistryKeyTest, CreateMakesTheSubKeyAndItsValue) {
    auto r = open("Software\\The Orvell Group\\KV3");
    // Create returns -1 on success and 0 on failure, and it moves Key to the key it made. The
    // calls that follow therefore work below WindowPos.
    EXPECT_EQ(r->Create("WindowPos", Variant("Top")), -1);
    EXPECT_EQ(r->Key(), "Software\\The Orvell Group\\KV3\\WindowPos");
    const auto v = store().getValue(Root::CurrentUser, r->Key(), "Top");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->type, platform::registry::ValueType::String);
    // The data argument was left out, which stores an empty string value.
    EXPECT_EQ(v->data, "");
    // A KeyName equal to the whole Key names the key itself.
    EXPECT_EQ(r->Create(r->Key(), Variant("Left"), std::string("120")), -1);
    EXPECT_EQ(r->Key(), "Software\\The Orvell Group\\KV3\\WindowPos");
    EXPECT_EQ(store().getString(Root::CurrentUser, r->Key(), "Left"), "120");
    // Without a value name just the key is made, below WindowPos, because Key still points there.
    EXPECT_EQ(r->Create("frmMain"), -1);
    EXPECT_TRUE(store().keyExists(Root::CurrentUser, "Software\\The Orvell Group\\KV3\\WindowPos\\frmMain"));

    auto users = std::make_unique<clsOVRegistry>();
    users->SetRoot(HkeyUsers);
    // Create reports a root it cannot use by returning 0, where SetValue above raises.
    EXPECT_EQ(users->Create("Software"), 0);
}

TEST_F(RegistryKeyTest, DeleteKeyRemovesTheKeyWithItsSubKeys) {
    auto s = store();
    // Old gets sub keys two levels deep, so the deletion has to go further than its direct
    // children.
    s.setString(Root::CurrentUser, "Software\\App\\Old\\A\\B", "v", "1");
    s.createKey(Root::CurrentUser, "Software\\App\\Old\\C");
    s.createKey(Root::CurrentUser, "Software\\App\\Keep");
    auto r = open("Software\\App");
    EXPECT_TRUE(r->DeleteKey("Old"));
    EXPECT_FALSE(s.keyExists(Root::CurrentUser, "Software\\App\\Old"));
    EXPECT_TRUE(s.keyExists(Root::CurrentUser, "Software\\App\\Keep"));
    EXPECT_EQ(r->Key(), "Software\\App");
    EXPECT_FALSE(r->DeleteKey("Old"));
    // An empty name, or one that is just a separator, names no sub key. It must be refused,
    // because taken as the open key itself it would remove Software\App with everything below it.
    EXPECT_FALSE(r->DeleteKey(""));
    EXPECT_FALSE(r->DeleteKey("\\"));
    EXPECT_TRUE(s.keyExists(Root::CurrentUser, "Software\\App"));
}

TEST_F(RegistryKeyTest, RootNamesAndPropertiesWithoutLet) {
    const std::pair<int32_t, std::string> names[] = {
        {HkeyClassRoot, "HKEY_CLASSES_ROOT"},
        {HkeyCurrentUser, "HKEY_CURRENT_USER"},
        {HkeyLocalMachine, "HKEY_LOCAL_MACHINE"},
        {HkeyUsers, "HKEY_USERS"},
        {HkeyCurrentConfig, "HKEY_CURRENT_CONFIG"},
        {HkeyDynData, ""},
        {0, ""},
    };
    clsOVRegistry r;
    for (const auto& [root, name] : names) {
        // Setting the root is enough for RootName; no Key has to be set.
        r.SetRoot(root);
        EXPECT_EQ(r.RootName(), name);
    }

    // Assigning to these counts raises an error that names the property, so a late-bound caller
    // does not take the assignment for a success.
    const std::pair<const char*, const char*> lets[] = {
        {"ValueCount", "CRegistry.Let ValueCount"},
        {"SubKeyCount", "CRegistry.Let SubKeyCount"},
    };
    for (const auto& [name, source] : lets) {
        const char* const property = name;  // a plain name, which clang 14 lets the lambda capture
        const ComError e = raised([&] { r.invoke(property, CallKind::PropertyLet, {int32_t{3}}); });
        EXPECT_EQ(e.number(), REG_ERROR_NOLETPROPERTY);
        EXPECT_EQ(e.source(), source);
        EXPECT_EQ(e.description(), "The Let Property is not available");
    }
    // The default property ignores what it is given.
    r.invoke(platform::automation::dispids::Value, CallKind::PropertyLet, {"text"});
    EXPECT_EQ(r.invoke(platform::automation::dispids::Value, CallKind::PropertyGet).toString(), "");
}

TEST_F(RegistryKeyTest, LateBoundCallersConfigureAndRead) {
    store().setString(Root::LocalMachine, "Software\\The Orvell Group\\Vanto", "Path", "/opt/vanto");
    clsOVRegistry r;
    // Late-bound callers need the same order as the open helper: AutoCreate and Root before Key.
    r.invoke("AutoCreate", CallKind::PropertyLet, {false});
    r.invoke("Root", CallKind::PropertyLet, {int32_t{HkeyLocalMachine}});
    r.invoke("Key", CallKind::PropertyLet, {"Software\\The Orvell Group\\Vanto"});
    EXPECT_EQ(r.invoke("GetValue", CallKind::Method, {"path"}).toString(), "/opt/vanto");
    // Path is the one stored value, so the count is 1 plus 1.
    EXPECT_EQ(r.invoke("ValueCount", CallKind::PropertyGet).toLong(), 2);
    // The arguments are the sub key, the value name and its data, in that order.
    EXPECT_EQ(r.invoke("Create", CallKind::Method, {"Sub", "Name", "Value"}).toInteger(), -1);
    EXPECT_EQ(store().getString(Root::LocalMachine, "Software\\The Orvell Group\\Vanto\\Sub", "Name"), "Value");
}

}  // namespace
}  // namespace ovutillib
