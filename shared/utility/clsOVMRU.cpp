/*
 * Keeps a most-recent-first list of file paths in memory and in step with numbered registry
 * values, and shows it in a menu. LoadRegMRU replaces the list from the key, AddFile changes the
 * list and then rewrites the values from it, and FillFormMRUMenu reads the list alone. The
 * registry path must therefore be set first, and the list loaded before a file is added, because
 * AddFile removes numbered values beyond the list it holds.
 */
#include "shared/utility/clsOVMRU.h"

#include <algorithm>
#include <cstdio>

#include "shared/utility/PathText.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/clsOVRegistry.h"
#include "shared/utility/mod_QuickSort.h"
#include "platform/system/AsciiText.h"

namespace ovutillib {

using platform::automation::Variant;

namespace {

// The list position a value name stands for ("File07" is 7), or 0 for a name of another kind.
int32_t entryPosition(const std::string& name) {
    // Accepts one to four digits after the prefix, so the result stays at or below 9999 and cannot
    // overflow. "File100" gives 100, while "File" and "File12345" give 0.
    if (name.size() < 5 || name.size() > 8 || !platform::system::equalsNoCase(name.substr(0, 4), "File")) return 0;
    int32_t n = 0;
    for (std::size_t at = 4; at < name.size(); ++at) {
        if (name[at] < '0' || name[at] > '9') return 0;
        n = n * 10 + (name[at] - '0');
    }
    return n;
}

// The list's key, created when missing, its values cached.
void openKey(clsOVRegistry& key, const std::string& path) {
    key.SetRoot(HkeyCurrentUser);
    key.SetKey(path);
}

}  // namespace

// The zero padding makes text order agree with number order ("File02" sorts before "File10"),
// which LoadRegMRU relies on when it sorts the names.
std::string mruValueName(int32_t position) {
    char name[16];
    std::snprintf(name, sizeof name, "File%02d", static_cast<int>(position));
    return name;
}

void clsOVMRU::LoadRegMRU() {
    clsOVFileLibrary files;
    clsOVRegistry key;
    openKey(key, regPath_);
    // Cleared only once the key is open, so an error raised while opening leaves the earlier list
    // intact.
    entries_.clear();

    // All names are gathered before the loop below deletes values, so no deletion can disturb the
    // lookup by index.
    std::vector<std::string> names;
    for (int32_t i = 0; i < key.ValueCount(); ++i) names.push_back(key.GetName(i));
    mod_QuickSort::QuickSort(names, false);

    for (const std::string& name : names) {
        if (name.empty()) continue;
        if (name.find("File") == std::string::npos) {
            key.DeleteValue(name);
            continue;
        }
        // AddFile converts its path in the same way, so stored and new entries are compared in one
        // form.
        const std::string file = files.GetLongFilename(key.GetValue(Variant(name)));
        // A list holds at most 99 entries; values past them are dropped like missing files.
        if (files.FileExistsEx(file, true) && entries_.size() < static_cast<std::size_t>(maxEntries))
            entries_.push_back(file);
        else key.DeleteValue(name);
    }
}

bool clsOVMRU::AddFile(const std::string& sFile, const std::string& sPath) {
    try {
        clsOVFileLibrary files;
        clsOVRegistry key;
        openKey(key, regPath_);
        const std::string full = files.GetLongFilename(pathtext::AddDirSep(sPath) + sFile);

        // i becomes the 1-based slot that the new first entry frees: the file's old position, a
        // new slot at the end, or the last slot of a full list.
        int32_t count = static_cast<int32_t>(entries_.size());
        int32_t i = 0;
        for (int32_t k = 1; k <= count; ++k) {
            if (platform::system::equalsNoCase(entries_[static_cast<std::size_t>(k - 1)], full)) {
                i = k;
                break;
            }
        }
        if (i == 0) {
            if (count < maxEntries) {
                entries_.emplace_back();
                i = ++count;
            } else {
                i = maxEntries;  // the last entry is dropped
            }
        }
        // Runs from the back so that each entry is copied before it is overwritten. With A, B, C
        // and C added again, i is 3, the list becomes A, A, B, and the next line makes it C, A, B.
        for (int32_t k = i; k >= 2; --k)
            entries_[static_cast<std::size_t>(k - 1)] = entries_[static_cast<std::size_t>(k - 2)];
        entries_[0] = full;

        // After a load that skipped missing files the stored positions can differ from the
        // list's, so every entry is written at its own position and every entry value past the
        // list goes; other values (the key's default value, values of other names) stay.
        std::vector<std::string> stale;
        // If File02 was missing at load, two entries remain beside the values File01 and File03.
        // Adding a listed file again keeps count at 2, so File03 is stale; adding a new one makes
        // count 3 and File03 is overwritten.
        for (int32_t v = 0; v < key.ValueCount(); ++v) {
            const std::string name = key.GetName(v);
            if (entryPosition(name) > count) stale.push_back(name);
        }
        for (int32_t k = 1; k <= count; ++k)
            key.SetValue(Variant(mruValueName(k)), entries_[static_cast<std::size_t>(k - 1)]);
        for (const std::string& name : stale) key.DeleteValue(name);
        return true;
    } catch (...) {
        return false;
    }
}

void clsOVMRU::FillFormMRUMenu(platform::forms::MenuItemArray& mnu, int32_t iMaxCharacters,
                               const std::string& sPathSkip) {
    clsOVFileLibrary files;
    // A maximum of zero, the initial setting, or below shows no entries, and the last loop then
    // hides the elements from 1 up.
    int32_t n = std::min(static_cast<int32_t>(entries_.size()), maxMRUFiles_);
    if (n > 0) {
        if (n > mnu.uBound()) {
            for (int32_t k = mnu.uBound() + 1; k <= n; ++k) {
                const int before = mnu.uBound();
                try {
                    mnu.load(k);
                } catch (...) {
                }
                // An element that fails to load leaves the upper bound unchanged. Loading stops
                // there, and n falls back to the elements that exist.
                if (mnu.uBound() == before) break;
            }
            n = mnu.uBound();
        }
        if (n > 0) mnu.setVisible(0, true);
        for (int32_t p = 1; p <= n; ++p) {
            const std::string& entry = entries_[static_cast<std::size_t>(p - 1)];
            std::string text = entry;
            // Entries in the skipped folder show the file name alone, unless all paths are wanted.
            // Both folders pass through AddDirSep, so they are compared in the same form.
            if (!sPathSkip.empty() && !showAllPaths_ &&
                platform::system::equalsNoCase(pathtext::AddDirSep(pathtext::GetPath(entry)),
                                               pathtext::AddDirSep(sPathSkip)))
                text = pathtext::GetNoPath(entry);
            else if (iMaxCharacters > 0) text = files.GetCompactedPathEx(entry, iMaxCharacters);
            // The ampersand marks only the first digit, so entry 10 shares the access key 1 with
            // entry 1.
            mnu.setCaption(p, "&" + std::to_string(p) + " " + text);
            // The tag keeps the full path, since the caption may be shortened.
            mnu.setTag(p, entry);
            mnu.setVisible(p, true);
        }
    }
    for (int32_t p = std::max(n, 0) + 1; p <= mnu.uBound(); ++p)
        if (mnu.exists(p)) mnu.setVisible(p, false);
}

const platform::automation::MemberTable& clsOVMRU::memberTable() const {
    using namespace platform::automation;
    using C = clsOVMRU;
    // FillFormMRUMenu takes a form's menu array and is called early-bound.
    static const MemberTable table("clsOVMRU", {
                                                   getter<&C::bShowAllPaths>("bShowAllPaths"),
                                                   letter<&C::SetbShowAllPaths>("bShowAllPaths"),
                                                   getter<&C::iMaxMRUFiles>("iMaxMRUFiles"),
                                                   letter<&C::SetiMaxMRUFiles>("iMaxMRUFiles"),
                                                   getter<&C::sRegPath>("sRegPath"),
                                                   letter<&C::SetsRegPath>("sRegPath"),
                                                   method<&C::LoadRegMRU>("LoadRegMRU"),
                                                   method<&C::AddFile>("AddFile"),
                                               });
    return table;
}

}  // namespace ovutillib
