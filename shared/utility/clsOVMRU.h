#pragma once
// The recently used files, kept in the registry under a key of the current user (one string
// value per entry, "File01" the most recent up to "File99", holding the full path) and shown
// in a menu-item control array: element 0 leads the list (a separator), elements 1 and up show
// the entries with the access keys &1, &2 ...
#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "platform/forms/MenuItemArray.h"
#include "shared/utility/Export.h"

namespace ovutillib {

class OVUTIL_API clsOVMRU : public platform::automation::Dispatch {
public:
    static constexpr int32_t maxEntries = 99;

    bool bShowAllPaths() const { return showAllPaths_; }
    void SetbShowAllPaths(bool v) { showAllPaths_ = v; }
    int32_t iMaxMRUFiles() const { return maxMRUFiles_; }
    void SetiMaxMRUFiles(int32_t v) { maxMRUFiles_ = v; }
    const std::string& sRegPath() const { return regPath_; }
    void SetsRegPath(const std::string& v) { regPath_ = v; }

    // Reads the entries from the key in the order of their value names; values of missing
    // files and values of other names are deleted. A key that cannot be opened raises the
    // registry object's error.
    void LoadRegMRU();
    // Puts the file first (moving it when listed, without regard to case) and rewrites the
    // File values; False on any error.
    bool AddFile(const std::string& sFile, const std::string& sPath);
    // Shows the first iMaxMRUFiles entries in the menu array, loading elements as needed.
    void FillFormMRUMenu(platform::forms::MenuItemArray& mnu, int32_t iMaxCharacters = 0,
                         const std::string& sPathSkip = {});

    // The entries, entry 1 first.
    const std::vector<std::string>& entries() const { return entries_; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    bool showAllPaths_ = false;
    int32_t maxMRUFiles_ = 0;
    std::string regPath_;
    std::vector<std::string> entries_;
};

// The value name of an entry: "File" and the position in two digits.
OVUTIL_API std::string mruValueName(int32_t position);

}  // namespace ovutillib
