/*
 * Turns a ProgID into an object. createObject checks the name, looks in a table of creators held
 * by this process and, only when that has no entry, follows the registry from ProgID to class id
 * and on to a library or, failing that, a server program. The table is shared by all threads under
 * one mutex, held for lookups and changes but not while a creator runs. Creation failures leave as
 * a ComError, which tryCreateObject turns into a null pointer.
 */
#include "platform/automation/ObjectFactory.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "platform/automation/ComponentRegistration.h"
#include "platform/automation/RemoteObject.h"
#include "platform/registry/Registry.h"

namespace platform::automation {

namespace {

// Only a to z are folded, so the order does not shift with the locale: "Lib.Doc" and "LIB.DOC" are
// one key, while letters outside ASCII must match exactly.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
            return up(x) < up(y);
        });
    }
};

struct InProcessClasses {
    std::mutex mutex;
    std::map<std::string, ClassCreator, NoCaseLess> creators;
};

// Built on the first call, so a static initializer elsewhere can already register a class.
InProcessClasses& inProcess() {
    static InProcessClasses classes;
    return classes;
}

[[noreturn]] void cannotCreate(const std::string& reason) {
    throw ComError(errors::CannotCreateObject, "ObjectFactory", "ActiveX component can't create object: " + reason);
}

// A ProgID is a plain name: no key separators or control characters.
bool isPlainName(std::string_view progId) {
    // The name becomes part of a registry path: with a backslash let through, "A\B" would look up
    // A\B\CLSID, a key below A.
    if (progId.empty() || progId.size() > 255) return false;
    for (unsigned char c : progId)
        if (c < 0x20 || c == '\\' || c == 0x7F) return false;
    return true;
}

std::shared_ptr<Dispatch> created(std::shared_ptr<Dispatch> object, std::string_view progId) {
    if (!object) cannotCreate(std::string(progId) + " refused creation");
    return object;
}

std::shared_ptr<Dispatch> createRegistered(const std::string& progId) {
    using registry::Root;
    registry::Store store = registry::Store::current();
    auto classId = store.getString(Root::ClassesRoot, progId + "\\CLSID", "");
    if (!classId || classId->empty()) cannotCreate(progId + " is not registered");
    auto library = store.getString(Root::ClassesRoot, "CLSID\\" + *classId + "\\InprocServer32", "");
    if (!library || library->empty()) {
        // A class served by a program of its own: the object lives in that program's process.
        auto program = store.getString(Root::ClassesRoot, "CLSID\\" + *classId + "\\LocalServer32", "");
        if (program && !program->empty()) return RemoteObject::create(progId, *program);
        cannotCreate(progId + " has no server registered");
    }
    // Ids are matched without regard to case, as the registry and the library may spell the same
    // id differently.
    for (const auto& c : componentClasses(*library)) {
        auto same = [](std::string_view a, std::string_view b) {
            return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                       return std::toupper(static_cast<unsigned char>(x)) ==
                              std::toupper(static_cast<unsigned char>(y));
                   });
        };
        if (same(c.classId, *classId)) return created(c.create(), progId);
    }
    cannotCreate(*library + " does not hold the class " + *classId + " of " + progId);
}

}  // namespace

void registerClass(std::string progId, ClassCreator create) {
    auto& classes = inProcess();
    std::lock_guard lock(classes.mutex);
    classes.creators[std::move(progId)] = std::move(create);
}

bool unregisterClass(std::string_view progId) {
    auto& classes = inProcess();
    std::lock_guard lock(classes.mutex);
    return classes.creators.erase(std::string(progId)) > 0;
}

std::shared_ptr<Dispatch> createObject(std::string_view progIdText) {
    if (!isPlainName(progIdText)) cannotCreate("\"" + std::string(progIdText) + "\" is not a ProgID");
    const std::string progId(progIdText);
    ClassCreator creator;
    {
        // The creator is copied out and run after the lock is released. std::mutex is not
        // recursive, so a creator that itself calls createObject or registerClass would otherwise
        // block on itself.
        auto& classes = inProcess();
        std::lock_guard lock(classes.mutex);
        if (auto it = classes.creators.find(progId); it != classes.creators.end()) creator = it->second;
    }
    try {
        if (creator) return created(creator(), progId);
        return createRegistered(progId);
    } catch (const ComError&) {
        // Passed on with its own number and text, so a reason given by cannotCreate is not wrapped
        // in a second one.
        throw;
    } catch (const std::exception& e) {
        cannotCreate(progId + ": " + e.what());
    } catch (...) {  // whatever else a class throws still reaches the caller as an automation error
        cannotCreate(progId + " raised an unknown exception");
    }
}

std::shared_ptr<Dispatch> tryCreateObject(std::string_view progId) noexcept {
    try {
        return createObject(progId);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace platform::automation
