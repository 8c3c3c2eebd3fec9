/*
 * Turns a root and a set of locations into hive files and runs reads and changes on their merged
 * view. writtenFile picks the file that takes changes, and installFile the one read below it, if
 * any. Every read goes through readHive and every change through edit and editHive, which load the
 * trees and wrap them in a MergedHive for the length of one call. A Store itself holds only its
 * locations, so results are copies and do not point into a tree.
 */
#include "platform/registry/Registry.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/registry/HiveFile.h"
#include "platform/registry/KeyTree.h"
#include "platform/system/AsciiText.h"
#include "platform/system/UserFolders.h"

namespace platform::registry {

using detail::HiveFile;
using detail::KeyNode;
using detail::MergedHive;

namespace {

constexpr const char* hiveExtension = ".hive";

bool isMachineLevel(Root root) { return root != Root::CurrentUser; }

// A variable that is set but empty counts as unset, so callers need only test the path for
// empty().
std::filesystem::path envPath(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::filesystem::path(v) : std::filesystem::path();
}

// The link names the running executable, so the result does not depend on the working directory
// unless reading the link fails.
std::filesystem::path programFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

std::filesystem::path hiveFile(const std::filesystem::path& dir, Root root) {
    return dir / (std::string(rootName(root)) + hiveExtension);
}

// The change runs on the hive file written, with the install's hive (if any) read below it.
void editHive(const Store& store, Root root, const std::function<void(Editor&)>& change) {
    HiveFile& written = HiveFile::forPath(store.writtenFile(root));
    // MergedHive keeps only a raw pointer, so this shared_ptr must outlive the update to hold the
    // base tree in memory.
    std::shared_ptr<const KeyNode> base;
    if (auto install = store.installFile(root); !install.empty()) base = HiveFile::forPath(install).read();
    written.update([&](KeyNode& over) {
        MergedHive hive(base.get(), over);
        change(hive);
        // Tells update whether the callback altered anything; creating a key that exists, for
        // example, does not count as a change.
        return hive.changed();
    });
}

template <class F>
auto readHive(const Store& store, Root root, F&& f) {
    std::shared_ptr<const KeyNode> base;
    if (auto install = store.installFile(root); !install.empty()) base = HiveFile::forPath(install).read();
    std::shared_ptr<const KeyNode> over = HiveFile::forPath(store.writtenFile(root)).read();
    // *over is const, which selects the constructor for reading only, where ensureOver throws if
    // it is ever reached.
    const MergedHive hive(base.get(), *over);
    return f(hive);
}

}  // namespace

// hiveFile builds file names from these strings, so changing one would make the store look for a
// different file and miss the existing hive.
std::string_view rootName(Root root) {
    switch (root) {
    case Root::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case Root::CurrentUser: return "HKEY_CURRENT_USER";
    case Root::LocalMachine: return "HKEY_LOCAL_MACHINE";
    }
    return "";
}

Value Value::string(std::string name, std::string text) {
    return Value{std::move(name), ValueType::String, std::move(text)};
}

Value Value::dword(std::string name, uint32_t number) {
    std::string data(4, '\0');
    // Shifting takes the lowest byte first whatever the byte order of the machine: 258 (0x0102) is
    // stored as 02 01 00 00.
    for (int i = 0; i < 4; ++i) data[static_cast<std::size_t>(i)] = static_cast<char>((number >> (8 * i)) & 0xFF);
    return Value{std::move(name), ValueType::DWord, std::move(data)};
}

RegistryError::RegistryError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

Locations Locations::fromEnvironment() {
    Locations l;
    l.userDir = envPath("OV_REGISTRY_DIR");
    if (l.userDir.empty()) {
        std::filesystem::path config = system::userConfigFolder();
        // Used only when no configuration folder is found, so that userDir is still a usable path
        // and not a bare relative one.
        if (config.empty()) config = std::filesystem::temp_directory_path() / ".config";
        l.userDir = config / "The Orvell Group" / "registry";
    }
    l.machineDir = envPath("OV_MACHINE_REGISTRY_DIR");
    if (l.machineDir.empty()) l.machineDir = programFolder() / ".." / "registry" / "machine";
    return l;
}

Store::Store(Locations locations) : locations_(std::move(locations)) {}

Store Store::current() { return Store(Locations::fromEnvironment()); }

std::filesystem::path Store::writtenFile(Root root) const {
    if (isMachineLevel(root) && locations_.writeMachineInstall) return hiveFile(locations_.machineDir, root);
    return hiveFile(locations_.userDir, root);
}

std::filesystem::path Store::installFile(Root root) const {
    if (!isMachineLevel(root)) return {};
    auto install = hiveFile(locations_.machineDir, root);
    // When both names mean the same file, the hive must not be laid over itself. Normalising
    // matters because the default machineDir contains "..": bin/../registry and registry compare
    // equal only afterwards. The comparison is on text and does not follow symbolic links.
    if (install.lexically_normal() == writtenFile(root).lexically_normal()) return {};
    return install;
}

std::optional<KeyContents> Store::readKey(Root root, std::string_view path) const {
    return readHive(*this, root, [&](const MergedHive& h) { return h.readKey(path); });
}

bool Store::keyExists(Root root, std::string_view path) const { return readKey(root, path).has_value(); }

std::optional<Value> Store::getValue(Root root, std::string_view path, std::string_view name) const {
    auto key = readKey(root, path);
    if (!key) return std::nullopt;
    // key is a local copy of the contents, so the match can be moved out of it.
    for (Value& v : key->values)
        if (system::equalsNoCase(v.name, name)) return std::move(v);
    return std::nullopt;
}

std::optional<std::string> Store::getString(Root root, std::string_view path, std::string_view name) const {
    auto v = getValue(root, path, name);
    if (!v || (v->type != ValueType::String && v->type != ValueType::ExpandString)) return std::nullopt;
    return std::move(v->data);
}

// The callback hands its result back through d, captured by reference, which works because the
// edit is finished before edit returns.
KeyDisposition Store::createKey(Root root, std::string_view path) {
    KeyDisposition d = KeyDisposition::Existed;
    edit(root, [&](Editor& e) { d = e.createKey(path); });
    return d;
}

void Store::setValue(Root root, std::string_view path, const Value& value) {
    edit(root, [&](Editor& e) { e.setValue(path, value); });
}

void Store::setString(Root root, std::string_view path, std::string name, std::string text) {
    setValue(root, path, Value::string(std::move(name), std::move(text)));
}

bool Store::deleteValue(Root root, std::string_view path, std::string_view name) {
    bool done = false;
    edit(root, [&](Editor& e) { done = e.deleteValue(path, name); });
    return done;
}

bool Store::deleteKey(Root root, std::string_view path) {
    bool done = false;
    edit(root, [&](Editor& e) { done = e.deleteKey(path); });
    return done;
}

// The single-change methods each make one full pass through here, so a caller with many changes to
// one hive does better to group them in one callback.
void Store::edit(Root root, const std::function<void(Editor&)>& change) { editHive(*this, root, change); }

}  // namespace platform::registry
