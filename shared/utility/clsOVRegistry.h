#pragma once
// One registry key: a root, a key path below it, whether the key is created when missing, and a
// cache of the key's string values and sub-key names, filled whenever the key path is assigned.
// Callers assign AutoCreate, Root, then Key, and then read with GetValue or write with SetValue
// and DeleteValue. The cache is only as fresh as the last Key assignment, Refresh or DeleteValue.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "shared/utility/Export.h"

namespace ovutillib {

// The predefined roots, numbered as the platform's predefined key handles.
enum RootValues : int32_t {
    HkeyClassRoot = static_cast<int32_t>(0x80000000u),
    HkeyCurrentUser = static_cast<int32_t>(0x80000001u),
    HkeyLocalMachine = static_cast<int32_t>(0x80000002u),
    HkeyUsers = static_cast<int32_t>(0x80000003u),
    HkeyCurrentConfig = static_cast<int32_t>(0x80000005u),
    HkeyDynData = static_cast<int32_t>(0x80000006u),
};

// Key access bits: query value 1, set value 2, create sub-key 4, enumerate sub-keys 8, notify 16.
enum eKeyAccess : int32_t { KeyAccessRead = 25, KeyAccessWrite = 6, KeyAccessFull = 31 };

enum RegErrors : int32_t {
    REG_ERROR_OPEN_FAIL = static_cast<int32_t>(0x80040201u),
    REG_ERROR_CLOSE_FAIL = static_cast<int32_t>(0x80040202u),
    REG_ERROR_CREATE_FAIL = static_cast<int32_t>(0x80040203u),
    REG_ERROR_READ_FAIL = static_cast<int32_t>(0x80040204u),
    REG_ERROR_NOKEY = static_cast<int32_t>(0x80040205u),
    REG_ERROR_NOSUBKEY = static_cast<int32_t>(0x80040206u),
    REG_ERROR_NOLETPROPERTY = static_cast<int32_t>(0x80040207u),
    REG_ERROR_BINARY_DATA = static_cast<int32_t>(0x80040208u),
    REG_ERROR_UNKNOWN = static_cast<int32_t>(0x80040209u),
};

enum RegTypes : int32_t {
    RegNonee = 0,
    RegSz = 1,
    RegExpandSz = 2,
    RegBinary = 3,
    RegDword = 4,
    RegDwordLittleEndian = 4,
    RegDwordBigEndian = 5,
    RegLink = 6,
    RegMultiSz = 7,
    RegResourceList = 8,
    RegFulResourceDesc = 9,
};

class OVUTIL_API clsOVRegistry : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;

    clsOVRegistry();
    ~clsOVRegistry() override;

    bool DeleteValue(const std::string& sValue);
    std::string GetName(int32_t iRequest) const;
    std::string GetSubKey(int32_t iIndex) const;
    // The cached data of the value named vRequest (text, without regard to case) or at index
    // vRequest; an empty text when no name matches. A bad index shows a message box titled
    // "Registry - GetValue" and gives an empty text.
    std::string GetValue(const Variant& vRequest) const;
    bool DeleteKey(const std::string& KeyName);
    int16_t Create(const std::string& KeyName, std::optional<Variant> sKeyName = std::nullopt,
                   std::optional<std::string> sValue = std::nullopt);
    void Refresh();
    // Writes a string value (named by text, or by the name of the cached value at an index).
    // The cache is not refreshed.
    bool SetValue(const Variant& sKeyName, const std::string& sValue);

    std::string Default() const { return {}; }
    void SetDefault(const std::string&) {}
    int32_t ValueCount() const { return valueCount_; }
    void SetValueCount(int32_t);  // raises REG_ERROR_NOLETPROPERTY
    bool AutoCreate() const { return autoCreate_; }
    void SetAutoCreate(bool value) { autoCreate_ = value; }
    const std::string& Key() const { return key_; }
    void SetKey(const std::string& path);
    int32_t Root() const { return root_; }
    void SetRoot(int32_t root);
    int32_t SubKeyCount() const { return subKeyCount_; }
    void SetSubKeyCount(int32_t);  // raises REG_ERROR_NOLETPROPERTY
    std::string RootName() const;
    int32_t iKeyAccess() const { return keyAccess_; }
    void SetiKeyAccess(int32_t access) { keyAccess_ = access; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    bool OpenKey(int32_t access);
    void CloseKey();
    int32_t CreateEx();
    void GetKeyInfo();
    void resetCaches();

    int32_t root_ = 0;
    std::string key_;
    bool autoCreate_ = true;
    int32_t keyAccess_ = 0;
    bool open_ = false;  // stands for the open key handle
    std::vector<std::pair<std::string, std::string>> values_;
    std::vector<std::string> subKeys_;
    int32_t valueCount_ = 0;
    int32_t subKeyCount_ = 0;
};

}  // namespace ovutillib
