/*
 * Loads component libraries, reads the classes they export, and writes or removes the registry
 * keys that lead from a ProgID to its server. Registering and unregistering both normalise the
 * path, fetch the list through componentClasses, and then change the classes root in a single
 * edit. Removal compares the stored path as text, so both sides must normalise it in the same way.
 * Loaded libraries are kept in a map shared by the whole process and guarded by a mutex.
 */
#include "platform/automation/ComponentRegistration.h"

#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <mutex>

namespace platform::automation {

namespace {

using EntryPoint = const OvComponentClass* (*)(int32_t*);

[[noreturn]] void cannotCreate(const std::string& reason) {
    throw ComError(errors::CannotCreateObject, "ObjectFactory", "ActiveX component can't create object: " + reason);
}

// Folds a to z to upper case, so ProgIDs that differ only in ASCII case hash alike. The unsigned
// char keeps the result the same whether plain char is signed or not, and the product wraps at 64
// bits.
uint64_t fnv1a(std::string_view text, uint64_t seed) {
    uint64_t h = seed;
    for (unsigned char c : text) {
        h ^= (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
        h *= 0x100000001B3ull;
    }
    return h;
}

std::string classRoot(const std::string& classId) { return "CLSID\\" + classId; }

// The keys every registered class has: the ProgID with its class id, the class id with its
// ProgID.
void writeClassKeys(registry::Editor& e, const ComponentClassInfo& c) {
    using registry::Value;
    e.setValue(c.progId, Value::string("", c.description));
    e.setValue(c.progId + "\\CLSID", Value::string("", c.classId));
    e.setValue(classRoot(c.classId), Value::string("", c.description));
    e.setValue(classRoot(c.classId) + "\\ProgID", Value::string("", c.progId));
}

}  // namespace

// Two chained 64-bit hashes fill the 128 bits of the id. Changing a seed, the folding or the
// layout gives classes a new id and orphans the keys already registered under the old one.
std::string classIdFor(std::string_view progId) {
    const uint64_t a = fnv1a(progId, 0xCBF29CE484222325ull);
    const uint64_t b = fnv1a(progId, a ^ 0x9E3779B97F4A7C15ull);
    char text[40];
    // The hash a fills the first three groups: 0x1122334455667788 prints as 11223344-5566-7788.
    // The top 16 and low 48 bits of b fill the rest. With braces that is 38 characters plus the
    // terminator, which fits in 40.
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                  static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return text;
}

std::vector<ComponentClassInfo> componentClasses(const std::filesystem::path& library) {
    // dlopen would search the system's library directories for a bare name and resolve other
    // relative paths against the working directory.
    if (!library.is_absolute()) cannotCreate("the library path is not a full path: " + library.string());
    static std::mutex mutex;
    static std::map<std::filesystem::path, EntryPoint> loaded;
    const auto path = library.lexically_normal();
    EntryPoint entry = nullptr;
    {
        // The lock covers lookup, load and insert, so two threads cannot both bind the same path.
        // It is released before the library's own function is called.
        std::lock_guard lock(mutex);
        auto it = loaded.find(path);
        if (it != loaded.end()) {
            entry = it->second;
        } else {
            // Bound at first call, as every library the suite loads (see SharedLibrary).
            void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
            if (!handle) {
                // dlerror is read at once because a further dl call could replace its text.
                const char* why = ::dlerror();
                cannotCreate("cannot load " + path.string() + ": " + (why ? why : "unknown reason"));
            }
            entry = reinterpret_cast<EntryPoint>(::dlsym(handle, OV_COMPONENT_ENTRY_NAME));
            if (!entry) {
                ::dlclose(handle);
                cannotCreate(path.string() + " is not a component library (no " OV_COMPONENT_ENTRY_NAME ")");
            }
            // The handle is not kept and not closed: the cached entry point and the creator
            // functions handed out point into the library.
            loaded.emplace(path, entry);
        }
    }
    int32_t count = 0;
    const OvComponentClass* classes = entry(&count);
    std::vector<ComponentClassInfo> out;
    for (int32_t i = 0; classes && i < count; ++i) {
        const OvComponentClass& c = classes[i];
        // An entry without a ProgID or a creator is skipped without an error, so the result can be
        // shorter than count.
        if (!c.progId || !*c.progId || !c.create) continue;
        out.push_back({c.progId, c.classId && *c.classId ? c.classId : classIdFor(c.progId),
                       c.description ? c.description : c.progId, c.create});
    }
    return out;
}

std::vector<ComponentClassInfo> registerComponent(const std::filesystem::path& library, registry::Store& store) {
    const auto path = std::filesystem::absolute(library).lexically_normal();
    // The library is loaded before the edit starts, so a load failure leaves the registry as it
    // was.
    auto classes = componentClasses(path);
    using registry::Value;
    store.edit(registry::Root::ClassesRoot, [&](registry::Editor& e) {
        for (const auto& c : classes) {
            writeClassKeys(e, c);
            e.setValue(classRoot(c.classId) + "\\InprocServer32", Value::string("", path.string()));
        }
    });
    return classes;
}

ComponentClassInfo registerLocalServer(const std::string& progId, const std::string& description,
                                       const std::filesystem::path& program, registry::Store& store) {
    const auto path = std::filesystem::absolute(program).lexically_normal();
    // The creator is null because the object is made in the server's own process; callers must not
    // call it.
    ComponentClassInfo info{progId, classIdFor(progId), description.empty() ? progId : description, nullptr};
    using registry::Value;
    store.edit(registry::Root::ClassesRoot, [&](registry::Editor& e) {
        writeClassKeys(e, info);
        // Removes an in-process entry left from an earlier registration, so that the class id does
        // not name two servers.
        e.deleteKey(classRoot(info.classId) + "\\InprocServer32");
        e.setValue(classRoot(info.classId) + "\\LocalServer32", Value::string("", path.string()));
    });
    return info;
}

std::vector<ComponentClassInfo> unregisterComponent(const std::filesystem::path& library, registry::Store& store) {
    const auto path = std::filesystem::absolute(library).lexically_normal();
    // The class list comes from the library itself, so it must still be loadable when it is
    // unregistered.
    auto classes = componentClasses(path);
    std::vector<ComponentClassInfo> removed;
    store.edit(registry::Root::ClassesRoot, [&](registry::Editor& e) {
        for (const auto& c : classes) {
            auto server = e.readKey(classRoot(c.classId) + "\\InprocServer32");
            bool ours = false;
            if (server)
                for (const auto& v : server->values)
                    if (v.name.empty() && v.data == path.string()) ours = true;
            if (!ours) continue;  // registered from another library: leave it
            e.deleteKey(classRoot(c.classId));
            // The ProgID key goes only if it still names this class id; one that has since been
            // pointed at another class stays.
            if (auto id = e.readKey(c.progId + "\\CLSID"))
                for (const auto& v : id->values)
                    if (v.name.empty() && v.data == c.classId) e.deleteKey(c.progId);
            removed.push_back(c);
        }
    });
    return removed;
}

}  // namespace platform::automation
