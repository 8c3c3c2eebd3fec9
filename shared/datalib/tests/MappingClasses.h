/*
 * Stores what a late-bound caller assigns or passes, so that a test can compare the fields
 * afterwards. Each class publishes its members by name in a static table: setters as property
 * puts, the other calls as methods, and sub-objects through getters. The getters hand out shared
 * pointers, so what is written through them lands in the very object the test holds. TestProject
 * is the root and creates its environment and both collections; items come into being through a
 * collection's Add, each with a location of its own. Many fields start at unlikely values, so that
 * an assignment that did not take place shows.
 */
#pragma once
// A small object graph for the XML object reader: a project with typed properties, an indexed
// property, methods of 0, 4, 6 and 7 arguments, a sub-object and two collections.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/KeyedCollection.h"

namespace datalib_test {

using namespace platform::automation;

// The deepest level of the graph, reached from the project through a collection, an item and the
// item's Location.
class TestLocation : public Dispatch {
public:
    std::string sCounty;
    void setCounty(std::string v) { sCounty = std::move(v); }
    const MemberTable& memberTable() const override {
        static const MemberTable t("TestLocation", {letter<&TestLocation::setCounty>("sCounty")});
        return t;
    }
};

class TestItem : public Dispatch {
public:
    // Starts as "unset" so that an item whose name was not assigned differs from one that was
    // given an empty name.
    std::string sName = "unset";
    float fLat = 0;
    // Made together with the item, so a caller can write to the location straight after Add
    // without creating it first.
    std::shared_ptr<TestLocation> location = std::make_shared<TestLocation>();
    void setName(std::string v) { sName = std::move(v); }
    void setLat(float v) { fLat = v; }
    std::shared_ptr<TestLocation> Location() const { return location; }
    const MemberTable& memberTable() const override {
        static const MemberTable t("TestItem", {
                                                   letter<&TestItem::setName>("sName"),
                                                   letter<&TestItem::setLat>("fLat"),
                                                   getter<&TestItem::Location>("Location"),
                                               });
        return t;
    }
};

class TestCollection : public Dispatch {
public:
    std::vector<std::string> keysGiven;  // as Add received them
    KeyedCollection<std::shared_ptr<TestItem>> items;
    std::string sTitle;
    std::map<std::string, std::string> weights;

    // Creates the item itself and returns it still unfilled; the caller then sets its properties
    // through the returned pointer, which is the same object the collection keeps.
    std::shared_ptr<TestItem> Add(std::string key) {
        auto item = std::make_shared<TestItem>();
        items.Add(item, key);  // a duplicate key raises 457
        // Comes after the insertion, so a key that was refused as a duplicate is not recorded:
        // adding "A" twice leaves one "A" here and one item.
        keysGiven.push_back(key);
        return item;
    }
    void setTitle(std::string v) { sTitle = std::move(v); }
    // An indexed property put passes the index first and the new value last. A second put with the
    // same index replaces the first.
    void setWeight(std::string index, std::string value) { weights[index] = value; }
    const MemberTable& memberTable() const override {
        static const MemberTable t("TestCollection", {
                                                         method<&TestCollection::Add>("Add"),
                                                         letter<&TestCollection::setTitle>("sTitle"),
                                                         letter<&TestCollection::setWeight>("Weights"),
                                                     });
        return t;
    }
};

// Reached only through the project's getter, which returns the existing object; its table offers
// no way to replace it as a whole.
class TestEnv : public Dispatch {
public:
    std::string sClimate;
    int32_t iYears = 0;
    void setClimate(std::string v) { sClimate = std::move(v); }
    void setYears(int32_t v) { iYears = v; }
    const MemberTable& memberTable() const override {
        static const MemberTable t("TestEnv", {
                                                  letter<&TestEnv::setClimate>("sClimate"),
                                                  letter<&TestEnv::setYears>("iYears"),
                                              });
        return t;
    }
};

class TestProject : public Dispatch {
public:
    std::string sName;
    // Starts at -1 rather than 0, so that a value converted to 0 can be told from a property that
    // was left alone.
    int32_t iCount = -1;
    int32_t iRounded = -1;
    // Held as a Variant, so the setter converts nothing and the test can check the type that
    // arrived as well as the value.
    Variant vNotNumeric = Variant("unset");
    bool bActive = false;
    Variant vEmptyBool = Variant("unset");
    float fDepth = 0;
    double dStart = 0;
    Variant vNoType = Variant("unset");
    // Starts at 99 so that a 0 written for empty data is visible as a real assignment.
    int32_t iFromEmpty = 99;
    bool bFlag = false;
    // A list of pairs rather than a map: it keeps the order of the puts and also shows an index
    // that was set twice.
    std::vector<std::pair<int32_t, std::string>> layers;
    std::vector<std::string> fourArgs;
    // Variants keep the type of each argument as passed, while the four-argument method takes
    // strings and so shows only their text.
    std::vector<Variant> sixArgs;
    bool sevenCalled = false;
    // A counter instead of a flag, so that a call made twice by mistake shows as 2.
    int resetCalls = 0;
    std::shared_ptr<TestEnv> env = std::make_shared<TestEnv>();
    std::shared_ptr<TestCollection> stations = std::make_shared<TestCollection>();
    // A separate object of the same class as stations, so that items added to one collection do
    // not appear in the other.
    std::shared_ptr<TestCollection> unkeyed = std::make_shared<TestCollection>();

    void setName(std::string v) { sName = std::move(v); }
    void setCount(int32_t v) { iCount = v; }
    void setRounded(int32_t v) { iRounded = v; }
    void setNotNumeric(Variant v) { vNotNumeric = std::move(v); }
    void setActive(bool v) { bActive = v; }
    void setEmptyBool(Variant v) { vEmptyBool = std::move(v); }
    void setDepth(float v) { fDepth = v; }
    void setStart(double v) { dStart = v; }
    void setNoType(Variant v) { vNoType = std::move(v); }
    void setFromEmpty(int32_t v) { iFromEmpty = v; }
    void setFlag(bool v) { bFlag = v; }
    void setLayer(int32_t index, std::string value) { layers.emplace_back(index, std::move(value)); }
    void SetFour(std::string a, std::string b, std::string c, std::string d) { fourArgs = {a, b, c, d}; }
    void SetSix(Variant a, Variant b, Variant c, Variant d, Variant e, Variant f) { sixArgs = {a, b, c, d, e, f}; }
    // The arguments are dropped on purpose of the signature: only whether a call with seven of
    // them arrives is recorded.
    void SetSeven(Variant, Variant, Variant, Variant, Variant, Variant, Variant) { sevenCalled = true; }
    void Reset() { ++resetCalls; }
    std::shared_ptr<TestEnv> Env() const { return env; }
    std::shared_ptr<TestCollection> colStations() const { return stations; }
    std::shared_ptr<TestCollection> colUnkeyed() const { return unkeyed; }
    // Fails while the sub-object is being fetched, before any member of it can be touched, with
    // error number 5 and a fixed description a test can look for.
    std::shared_ptr<TestEnv> Broken() const { throw ComError(5, "TestProject", "Broken sub-object"); }

    const MemberTable& memberTable() const override {
        using C = TestProject;
        // The data properties are entered for writing only, and tests read the C++ fields
        // directly. Sub-objects have only getters, so they can be filled but not replaced by name.
        // setLayer takes two parameters, which makes "Layers" an indexed property.
        static const MemberTable t("TestProject", {
                                                      letter<&C::setName>("sName"),
                                                      letter<&C::setCount>("iCount"),
                                                      letter<&C::setRounded>("iRounded"),
                                                      letter<&C::setNotNumeric>("vNotNumeric"),
                                                      letter<&C::setActive>("bActive"),
                                                      letter<&C::setEmptyBool>("vEmptyBool"),
                                                      letter<&C::setDepth>("fDepth"),
                                                      letter<&C::setStart>("dStart"),
                                                      letter<&C::setNoType>("vNoType"),
                                                      letter<&C::setFromEmpty>("iFromEmpty"),
                                                      letter<&C::setFlag>("bFlag"),
                                                      letter<&C::setLayer>("Layers"),
                                                      method<&C::SetFour>("SetFour"),
                                                      method<&C::SetSix>("SetSix"),
                                                      method<&C::SetSeven>("SetSeven"),
                                                      method<&C::Reset>("Reset"),
                                                      getter<&C::Env>("Env"),
                                                      getter<&C::colStations>("colStations"),
                                                      getter<&C::colUnkeyed>("colUnkeyed"),
                                                      getter<&C::Broken>("Broken"),
                                                  });
        return t;
    }
};

}  // namespace datalib_test
