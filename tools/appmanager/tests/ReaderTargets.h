/*
 * Records what a caller does to objects it reaches by name through Dispatch, so that a test can
 * compare the public fields afterwards. Each class publishes its members in a table, and the
 * entries store what they are given without checking it. From a TestTarget the path leads through
 * colItems to the collection, whose Add hands out items to be filled in turn.
 */
#pragma once
// Objects for the reader to fill: typed properties, an indexed property, a method that records
// its arguments, a child object, and a collection whose Add records each call.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"

namespace appdesk_test {

using platform::automation::Variant;

class TestItem : public platform::automation::Dispatch {
public:
    std::string sName;
    void letName(std::string v) { sName = std::move(v); }
    const platform::automation::MemberTable& memberTable() const override {
        using namespace platform::automation;
        // The table is built on the first call and shared by all objects of the class; the quoted
        // name is the one callers use.
        static const MemberTable table("TestItem", {letter<&TestItem::letName>("sName")});
        return table;
    }
};

class TestCollection : public platform::automation::Dispatch {
public:
    int addCalls = 0;
    std::vector<std::shared_ptr<TestItem>> items;
    std::string sTitle;
    // The new item is both kept and returned, so what the caller sets on it later shows in items
    // as well.
    std::shared_ptr<TestItem> Add() {
        ++addCalls;
        items.push_back(std::make_shared<TestItem>());
        return items.back();
    }
    void letTitle(std::string v) { sTitle = std::move(v); }
    const platform::automation::MemberTable& memberTable() const override {
        using namespace platform::automation;
        static const MemberTable table("TestCollection", {
                                                             method<&TestCollection::Add>("Add"),
                                                             letter<&TestCollection::letTitle>("sTitle"),
                                                         });
        return table;
    }
};

class TestTarget : public platform::automation::Dispatch {
public:
    std::string sName;
    // The odd starting values here and below reveal an untouched property: a let of 0 changes
    // iCount from -5 to 0, while no let leaves -5.
    int32_t iCount = -5;
    bool bFlag = false;
    double dWhen = -1;
    Variant vAny = Variant("unset");
    // Holds index and value pairs in call order; setting the same index twice leaves two entries.
    std::vector<std::pair<std::string, std::string>> indexedLets;
    std::vector<std::vector<Variant>> calls;
    std::shared_ptr<TestCollection> colItems = std::make_shared<TestCollection>();

    void letName(std::string v) { sName = std::move(v); }
    void letCount(int32_t v) { iCount = v; }
    void letFlag(bool v) { bFlag = v; }
    void letWhen(const Variant& v) { dWhen = v.toDate(); }
    void letAny(const Variant& v) { vAny = v; }
    void letValues(std::string index, std::string value) {
        indexedLets.emplace_back(std::move(index), std::move(value));
    }
    void Record(std::optional<Variant> a, std::optional<Variant> b, std::optional<Variant> c, std::optional<Variant> d,
                std::optional<Variant> e, std::optional<Variant> f) {
        std::vector<Variant> args;
        // Omitted arguments are skipped, so positions are not kept: a call with 1, nothing and 3
        // is recorded as {1, 3}. A call without arguments still adds an empty entry, so the size
        // of calls is the number of calls.
        for (auto* v : {&a, &b, &c, &d, &e, &f})
            if (*v) args.push_back(**v);
        calls.push_back(std::move(args));
    }
    std::shared_ptr<TestCollection> getItems() const { return colItems; }

    const platform::automation::MemberTable& memberTable() const override {
        using namespace platform::automation;
        using C = TestTarget;
        // colItems has only a getter, so a caller fills the existing collection and cannot replace
        // it.
        static const MemberTable table("TestTarget", {
                                                         letter<&C::letName>("sName"),
                                                         letter<&C::letCount>("iCount"),
                                                         letter<&C::letFlag>("bFlag"),
                                                         letter<&C::letWhen>("dWhen"),
                                                         letter<&C::letAny>("vAny"),
                                                         letter<&C::letValues>("sValues"),
                                                         method<&C::Record>("Record"),
                                                         getter<&C::getItems>("colItems"),
                                                     });
        return table;
    }
};

}  // namespace appdesk_test
