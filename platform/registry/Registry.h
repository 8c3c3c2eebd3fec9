#pragma once
// The suite's registry: a hierarchical store of keys and values, one text file per hive.
//
// Roots: the classes root and the local machine are machine-level hives, read from the install
// (OV_MACHINE_REGISTRY_DIR, default <program folder>/../registry/machine) and written per user:
// a change goes to a per-user overlay of the same name in the user's folder (OV_REGISTRY_DIR,
// default $XDG_CONFIG_HOME/The Orvell Group/registry), which also records deletions of installed
// keys and values. The current user's hive lives in the user's folder only.
//
// Every change re-reads the hive under an exclusive lock, applies itself and writes the whole
// hive to a temporary file that is renamed over the old one, so a crash leaves the old file or
// the new one and two programs writing different keys of one hive both keep their changes.
//
// Names of keys and values compare without regard to (ASCII) case and keep the case they were
// created with. Sub-keys enumerate in case-insensitive name order, values in creation order.
// Key paths are separated by "\"; empty components are ignored; the empty path is the root key.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

enum class Root { ClassesRoot, CurrentUser, LocalMachine };

// The hive's name of a root ("HKEY_CLASSES_ROOT" ...), also the stem of its file.
std::string_view rootName(Root root);

// Value types, numbered as the platform numbers them. Only String (and ExpandString) read as text.
enum class ValueType : uint32_t {
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    DWord = 4,
    DWordBigEndian = 5,
    Link = 6,
    MultiString = 7,
    ResourceList = 8,
    FullResourceDescriptor = 9,
    QWord = 11,
};

struct Value {
    std::string name;  // empty: the key's default value
    ValueType type = ValueType::String;
    std::string data;  // the text of a String value; raw bytes for the other types

    static Value string(std::string name, std::string text);
    static Value dword(std::string name, uint32_t number);  // 4 bytes, little-endian
    bool operator==(const Value&) const = default;
};

// One key's contents as read at one moment.
struct KeyContents {
    std::vector<Value> values;
    std::vector<std::string> subKeys;
};

class RegistryError : public std::runtime_error {
public:
    enum class Kind { Io, BrokenHive, InvalidName, NoSuchKey };
    RegistryError(Kind kind, const std::string& message);
    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

enum class KeyDisposition { Created = 1, Existed = 2 };

// Where the hives are. `writeMachineInstall` writes machine-level hives into the install folder
// itself instead of the per-user overlay (the registration tool uses it to register components
// into a build tree or an install).
struct Locations {
    std::filesystem::path userDir;
    std::filesystem::path machineDir;
    bool writeMachineInstall = false;

    // From OV_REGISTRY_DIR and OV_MACHINE_REGISTRY_DIR, or their defaults.
    static Locations fromEnvironment();
};

// Changes applied together under one lock of one hive.
class Editor {
public:
    virtual ~Editor() = default;
    virtual std::optional<KeyContents> readKey(std::string_view path) const = 0;
    virtual KeyDisposition createKey(std::string_view path) = 0;
    virtual void setValue(std::string_view path, const Value& value) = 0;  // creates the key
    virtual bool deleteValue(std::string_view path, std::string_view name) = 0;
    virtual bool deleteKey(std::string_view path) = 0;  // with all its sub-keys
};

// A view of the hives at given locations. Cheap to make; parsed hives are cached per file
// (and re-read whenever the file changed).
class Store {
public:
    explicit Store(Locations locations);
    static Store current();  // Locations::fromEnvironment()

    const Locations& locations() const noexcept { return locations_; }

    bool keyExists(Root root, std::string_view path) const;
    std::optional<KeyContents> readKey(Root root, std::string_view path) const;
    std::optional<Value> getValue(Root root, std::string_view path, std::string_view name) const;
    // The text of a String or ExpandString value; nothing for a missing value or another type.
    std::optional<std::string> getString(Root root, std::string_view path, std::string_view name) const;

    KeyDisposition createKey(Root root, std::string_view path);
    void setValue(Root root, std::string_view path, const Value& value);
    void setString(Root root, std::string_view path, std::string name, std::string text);
    bool deleteValue(Root root, std::string_view path, std::string_view name);
    bool deleteKey(Root root, std::string_view path);

    // Runs `change` under the hive's lock on its freshly read contents and writes the result
    // once. An exception from `change` leaves the hive as it was.
    void edit(Root root, const std::function<void(Editor&)>& change);

    // The files of a hive: the one written, and the install's one read below it (empty when
    // the hive has no overlay).
    std::filesystem::path writtenFile(Root root) const;
    std::filesystem::path installFile(Root root) const;

private:
    Locations locations_;
};

}  // namespace platform::registry
