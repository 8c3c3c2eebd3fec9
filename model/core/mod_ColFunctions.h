#pragma once
// The keyed collections of the document model (projects, strategies, comparisons, stations):
// adding under a key, a free key, testing a key, finding an item by a property value and
// emptying. Items are objects reached by member name (sKey, Key and the searched property).
#include <memory>
#include <string>

#include "platform/automation/Dispatch.h"
#include "platform/automation/KeyedCollection.h"

namespace kv3dom {

template <class T>
using ObjectCollection = platform::automation::KeyedCollection<std::shared_ptr<T>>;

// Sets the item's sKey by member name and adds it under sKey; the item, or none when either
// step fails.
template <class T>
std::shared_ptr<T> AddWithKey(ObjectCollection<T>& collection, const std::shared_ptr<T>& item,
                              const std::string& sKey) {
    using namespace platform::automation;
    try {
        if (!item) return nullptr;
        item->invoke("sKey", CallKind::PropertyLet, {Arg(sKey)});
        collection.Add(item, sKey);
        return item;
    } catch (...) {
        return nullptr;
    }
}

// True when the collection holds an item under the key.
template <class T>
bool KeyExists(const ObjectCollection<T>& collection, const std::string& sKey) {
    try {
        return collection.Exists(sKey) && collection.Item(sKey) != nullptr;
    } catch (...) {
        return false;
    }
}

// sPrefix followed by the smallest number from 1 whose key is not in the collection.
template <class T>
std::string GetUniqueKey(const ObjectCollection<T>& collection, const std::string& sPrefix) {
    for (int32_t n = 1; n <= collection.Count() + 1; ++n) {
        std::string key = sPrefix + std::to_string(n);
        if (!KeyExists(collection, key)) return key;
    }
    return sPrefix + std::to_string(collection.Count() + 1);  // not reached: Count + 1 candidates
}

// The Key of the last item whose property sPropName equals vValue (ignoring case with
// bTextCompare), or "".
template <class T>
std::string FindKeyByProperty(const ObjectCollection<T>* collection, const std::string& sPropName,
                              const platform::automation::Variant& vValue, bool bTextCompare) {
    using namespace platform::automation;
    try {
        if (!collection || sPropName.empty()) return {};
        std::string key;
        for (int32_t i = 1; i <= collection->Count(); ++i) {
            const auto& item = collection->Item(i);
            const Variant value = item->invoke(sPropName, CallKind::PropertyGet);
            const bool match = bTextCompare ? compare(value, vValue, true) == Ordering::Equal : value == vValue;
            if (match) key = item->invoke("Key", CallKind::PropertyGet).toString();
        }
        return key;
    } catch (...) {
        return {};
    }
}

// Removes every item, from the last to the first; True when the collection is empty then.
template <class T>
bool ClearCollection(ObjectCollection<T>& collection) {
    try {
        for (int32_t i = collection.Count(); i >= 1; --i) collection.Remove(i);
        return collection.Count() == 0;
    } catch (...) {
        return false;
    }
}

}  // namespace kv3dom
