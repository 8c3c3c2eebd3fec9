/*
 * Manages a single registry key through the platform's registry store and offers the result to
 * automation clients. Assigning the key path runs GetKeyInfo, which creates the key if asked to,
 * reads it whole and fills the value and sub-key caches. GetName, GetSubKey and GetValue answer
 * from those caches, while SetValue, DeleteValue, Create and DeleteKey go to the store with the
 * current root and path. Store errors become a ComError, or a false or zero result, depending on
 * the method. The order matters: assigning the root does not reread the caches, so the path has to
 * be assigned after it.
 */
#include "shared/utility/clsOVRegistry.h"

#include "platform/automation/ComError.h"
#include "platform/registry/Registry.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/PathText.h"
#include "platform/system/AsciiText.h"

namespace ovutillib {

using platform::automation::ComError;
using platform::automation::Variant;
namespace reg = platform::registry;

namespace {

constexpr int32_t kAccessCreate = 63;  // the five bits of full access plus create-link

// The system error codes that a failed key operation reports.
namespace systemCodes {
constexpr int32_t FileNotFound = 2;
constexpr int32_t InvalidHandle = 6;  // a root this registry does not hold
constexpr int32_t BadPathName = 161;
constexpr int32_t BadDatabase = 1009;
constexpr int32_t RegistryIoFailed = 1016;
}  // namespace systemCodes

// Maps a root number to the store's own root. Numbers outside these three, HkeyUsers among them,
// give nullopt, and each caller must turn that into its own failure.
std::optional<reg::Root> storeRoot(int32_t root) {
    switch (root) {
    case HkeyClassRoot: return reg::Root::ClassesRoot;
    case HkeyCurrentUser: return reg::Root::CurrentUser;
    case HkeyLocalMachine: return reg::Root::LocalMachine;
    default: return std::nullopt;
    }
}

// The number ends up in the text of CreateEx's error: an invalid name gives 161 and so "Unknown
// Error: 161". An Io error leaves the switch and takes the code after it.
int32_t systemCodeOf(const reg::RegistryError& e) {
    switch (e.kind()) {
    case reg::RegistryError::Kind::NoSuchKey: return systemCodes::FileNotFound;
    case reg::RegistryError::Kind::InvalidName: return systemCodes::BadPathName;
    case reg::RegistryError::Kind::BrokenHive: return systemCodes::BadDatabase;
    case reg::RegistryError::Kind::Io: break;
    }
    return systemCodes::RegistryIoFailed;
}

[[noreturn]] void raiseNoLetProperty(const char* source) {
    throw ComError(REG_ERROR_NOLETPROPERTY, source, "The Let Property is not available");
}

}  // namespace

// key_ is still empty here, so the OpenKey call inside SetRoot returns before it reaches the
// store. Constructing the object therefore creates no key, although autoCreate_ starts as true.
clsOVRegistry::clsOVRegistry() {
    resetCaches();
    SetRoot(HkeyLocalMachine);
}

clsOVRegistry::~clsOVRegistry() { CloseKey(); }

// Each list keeps one empty entry, so index 0 stays valid and GetValue(0) gives an empty text
// instead of a message box. The counts are kept separately and start at 0; do not derive them from
// the list sizes.
void clsOVRegistry::resetCaches() {
    values_.assign(1, {std::string(), std::string()});
    subKeys_.assign(1, std::string());
    valueCount_ = 0;
    subKeyCount_ = 0;
}

// There is no handle to release, as each store call names root and path again. Calling this twice
// in a row has no further effect.
void clsOVRegistry::CloseKey() { open_ = false; }

// Returns the store's disposition as a number; callers take 1 and 2 as success. The code starts as
// InvalidHandle because a root without a store counterpart skips the try block, which gives
// "Unknown Error: 6".
int32_t clsOVRegistry::CreateEx() {
    const auto root = storeRoot(root_);
    int32_t code = systemCodes::InvalidHandle;
    if (root) {
        try {
            const auto disposition = reg::Store::current().createKey(*root, key_);
            open_ = true;
            return static_cast<int32_t>(disposition);
        } catch (const reg::RegistryError& e) {
            code = systemCodeOf(e);
        }
    }
    throw ComError(REG_ERROR_UNKNOWN, "CreateEx", "Unknown Error: " + std::to_string(code));
}

// Failure arrives in two ways: with autoCreate_ set, an error from CreateEx is thrown through to
// the caller, otherwise the result is false. An empty path or a zero root is refused before
// anything can be created. The access argument has no influence.
bool clsOVRegistry::OpenKey(int32_t /*access*/) {
    if (key_.empty() || root_ == 0) {
        open_ = false;
        return false;
    }
    CloseKey();
    if (autoCreate_) {
        const int32_t disposition = CreateEx();
        return disposition == 1 || disposition == 2;
    }
    const auto root = storeRoot(root_);
    try {
        // Without a store root the existence check is skipped and the key counts as closed. A
        // store error is treated like a missing key.
        open_ = root && reg::Store::current().keyExists(*root, key_);
    } catch (const reg::RegistryError&) {
        open_ = false;
    }
    return open_;
}

// The caches are emptied before the read, so a failure leaves them blank and not filled with the
// values of the previous key.
void clsOVRegistry::GetKeyInfo() {
    CloseKey();
    resetCaches();
    try {
        const auto root = storeRoot(root_);
        // Creating comes before reading, so that a missing key is read as an existing one without
        // values.
        if (autoCreate_) CreateEx();
        std::optional<reg::KeyContents> contents;
        if (root) contents = reg::Store::current().readKey(*root, key_);
        if (!contents) throw ComError(REG_ERROR_OPEN_FAIL, "GetKeyInfo", "Unable to open Key");

        // String values in the order the key holds them; the first one read replaces the
        // initial empty entry. The count is the index at which the listing ended, plus one.
        std::vector<std::pair<std::string, std::string>> strings;
        // Values of other types are left out, so a cache index is not the value's position in the
        // key. With string A, a number B and string C, A gets index 0 and C index 1, while
        // valueCount_ becomes 3 + 1 = 4.
        for (const auto& value : contents->values)
            if (value.type == reg::ValueType::String) strings.emplace_back(value.name, value.data);
        if (!strings.empty()) values_ = std::move(strings);
        valueCount_ = static_cast<int32_t>(contents->values.size()) + 1;

        if (!contents->subKeys.empty()) subKeys_ = contents->subKeys;
        subKeyCount_ = static_cast<int32_t>(contents->subKeys.size());
        CloseKey();
    } catch (...) {
        // Whatever went wrong, including the error thrown above, callers see the same
        // REG_ERROR_OPEN_FAIL.
        CloseKey();
        throw ComError(REG_ERROR_OPEN_FAIL, "GetKeyInfo", "Unable to open Key");
    }
}

// Rereads the key after the attempt, so the cache follows the store and the indexes of later
// values can shift. Exceptions end as false and do not reach the caller.
bool clsOVRegistry::DeleteValue(const std::string& sValue) {
    try {
        bool deleted = false;
        if (OpenKey(KeyAccessFull)) {
            if (const auto root = storeRoot(root_)) deleted = reg::Store::current().deleteValue(*root, key_, sValue);
        }
        CloseKey();
        GetKeyInfo();
        return deleted;
    } catch (...) {
        CloseKey();
        return false;
    }
}

// An index outside the cache gives an empty text without a message box, unlike GetValue.
std::string clsOVRegistry::GetName(int32_t iRequest) const {
    if (iRequest < 0 || static_cast<std::size_t>(iRequest) >= values_.size()) return {};
    return values_[static_cast<std::size_t>(iRequest)].first;
}

std::string clsOVRegistry::GetSubKey(int32_t iIndex) const {
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= subKeys_.size()) return {};
    return subKeys_[static_cast<std::size_t>(iIndex)];
}

std::string clsOVRegistry::GetValue(const Variant& vRequest) const {
    try {
        if (vRequest.isString()) {
            // Text is compared with names only, so "2" looks for a value called 2 and not for
            // index 2. The first match wins.
            for (const auto& [name, data] : values_)
                if (platform::system::equalsNoCase(name, vRequest.text())) return data;
            return {};
        }
        const int16_t index = vRequest.toInteger();
        if (index < 0 || static_cast<std::size_t>(index) >= values_.size())
            throw ComError(platform::automation::errors::SubscriptOutOfRange, "", "Subscript out of range");
        return values_[static_cast<std::size_t>(index)].second;
    } catch (const ComError& e) {
        showMessageBox(e.description(), msgbox::Exclamation, "Registry - GetValue");
    } catch (const std::exception& e) {
        showMessageBox(e.what(), msgbox::Exclamation, "Registry - GetValue");
    }
    return {};
}

// KeyName is relative to the current path: with key_ "Software\App" and KeyName "Old", the key
// removed is "Software\App\Old". The cached sub-key names stay as they were until the next Refresh
// or Key assignment.
bool clsOVRegistry::DeleteKey(const std::string& KeyName) {
    try {
        CloseKey();
        // An empty name would name Key itself (or, with an empty Key, the whole root).
        if (KeyName.find_first_not_of('\\') == std::string::npos) return false;
        const auto root = storeRoot(root_);
        if (!root) return false;
        reg::Store store = reg::Store::current();
        const std::string path = key_.empty() ? KeyName : key_ + "\\" + KeyName;
        if (!store.keyExists(*root, path)) return false;
        // The key goes with all its sub-keys in one change of the hive, so a failure removes
        // nothing and can never repeat.
        return store.deleteKey(*root, path);
    } catch (...) {
        return false;
    }
}

int16_t clsOVRegistry::Create(const std::string& KeyName, std::optional<Variant> sKeyName,
                              std::optional<std::string> sValue) {
    try {
        // A name equal to the current path means the key itself; otherwise the object moves down
        // to the new key. From "Software\App", creating "Settings" leaves key_ at
        // "Software\App\Settings", even when the creation then fails. The caches are not reread.
        if (key_ != KeyName) key_ = key_ + "\\" + KeyName;
        const int32_t disposition = CreateEx();
        // Must follow the change of key_, since SetValue writes to the current path. Its result is
        // not passed on: the return value tells about the key alone.
        if (sKeyName) SetValue(*sKeyName, sValue.value_or(std::string()));
        CloseKey();
        // -1 is the automation form of True in a 16-bit integer.
        return disposition == 1 || disposition == 2 ? -1 : 0;
    } catch (...) {
        CloseKey();
        return 0;
    }
}

void clsOVRegistry::Refresh() { GetKeyInfo(); }

bool clsOVRegistry::SetValue(const Variant& sKeyName, const std::string& sValue) {
    std::string name;
    if (sKeyName.isString()) {
        name = sKeyName.text();
    } else {
        // An index is looked up in the cache, so it refers to the key as last read.
        const int16_t index = sKeyName.toInteger();
        if (index >= 0 && static_cast<std::size_t>(index) < values_.size())
            name = values_[static_cast<std::size_t>(index)].first;
    }
    // This stands outside the try block, so with autoCreate_ set a failed creation reaches the
    // caller as a ComError, whereas a failed write gives false.
    if (!OpenKey(KeyAccessWrite)) return false;
    bool written = false;
    try {
        if (const auto root = storeRoot(root_)) {
            reg::Store::current().setString(*root, key_, name, sValue);
            written = true;
        }
    } catch (const reg::RegistryError&) {
    }
    CloseKey();
    return written;
}

void clsOVRegistry::SetValueCount(int32_t) { raiseNoLetProperty("CRegistry.Let ValueCount"); }
void clsOVRegistry::SetSubKeyCount(int32_t) { raiseNoLetProperty("CRegistry.Let SubKeyCount"); }

// The path is stored before the read and stays assigned when the read fails. An empty path is only
// stored, and the caches keep their contents. Errors keep their number and text but get this class
// as source.
void clsOVRegistry::SetKey(const std::string& path) {
    key_ = path;
    if (key_.empty()) return;
    try {
        GetKeyInfo();
    } catch (const ComError& e) {
        throw ComError(e.number(), "clsOVRegistry", e.description());
    }
}

// Errors are swallowed, so assigning a root does not raise. If a path is already set and
// autoCreate_ is on, the key is created under the new root at once.
void clsOVRegistry::SetRoot(int32_t root) {
    root_ = root;
    try {
        OpenKey(KeyAccessFull);  // stays open
    } catch (...) {
    }
}

// Names more roots than storeRoot accepts, so a name here does not mean that the key can be
// opened.
std::string clsOVRegistry::RootName() const {
    switch (root_) {
    case HkeyClassRoot: return "HKEY_CLASSES_ROOT";
    case HkeyCurrentUser: return "HKEY_CURRENT_USER";
    case HkeyLocalMachine: return "HKEY_LOCAL_MACHINE";
    case HkeyUsers: return "HKEY_USERS";
    case HkeyCurrentConfig: return "HKEY_CURRENT_CONFIG";
    default: return {};
    }
}

const platform::automation::MemberTable& clsOVRegistry::memberTable() const {
    using namespace platform::automation;
    // Built once and shared by all instances. A getter and a letter with the same name form one
    // property.
    static const MemberTable table("clsOVRegistry", {
                                                        method<&clsOVRegistry::DeleteValue>("DeleteValue"),
                                                        method<&clsOVRegistry::GetName>("GetName"),
                                                        method<&clsOVRegistry::GetSubKey>("GetSubKey"),
                                                        method<&clsOVRegistry::GetValue>("GetValue"),
                                                        method<&clsOVRegistry::DeleteKey>("DeleteKey"),
                                                        method<&clsOVRegistry::Create>("Create"),
                                                        method<&clsOVRegistry::Refresh>("Refresh"),
                                                        method<&clsOVRegistry::SetValue>("SetValue"),
                                                        getter<&clsOVRegistry::Default>("default", dispids::Value),
                                                        letter<&clsOVRegistry::SetDefault>("default", dispids::Value),
                                                        getter<&clsOVRegistry::ValueCount>("ValueCount"),
                                                        letter<&clsOVRegistry::SetValueCount>("ValueCount"),
                                                        getter<&clsOVRegistry::AutoCreate>("AutoCreate"),
                                                        letter<&clsOVRegistry::SetAutoCreate>("AutoCreate"),
                                                        getter<&clsOVRegistry::Key>("Key"),
                                                        letter<&clsOVRegistry::SetKey>("Key"),
                                                        getter<&clsOVRegistry::Root>("Root"),
                                                        letter<&clsOVRegistry::SetRoot>("Root"),
                                                        getter<&clsOVRegistry::SubKeyCount>("SubKeyCount"),
                                                        letter<&clsOVRegistry::SetSubKeyCount>("SubKeyCount"),
                                                        getter<&clsOVRegistry::RootName>("RootName"),
                                                        getter<&clsOVRegistry::iKeyAccess>("iKeyAccess"),
                                                        letter<&clsOVRegistry::SetiKeyAccess>("iKeyAccess"),
                                                    });
    return table;
}

}  // namespace ovutillib
