/*
 * Offers file, folder, path and drive services to callers by name, mostly as thin layers over the
 * platform's system, shell and path helpers. The methods are const and keep nothing between calls,
 * so they need no set order. FileExists and IsPath carry much of the rest: copying, deleting,
 * reading and creating folders ask them first and sometimes again afterwards to confirm the
 * outcome. Many methods catch every exception and answer with false, an empty text or the path
 * they were given, so a caller often cannot tell an error from a plain no.
 */
#include "shared/utility/clsOVFileLibrary.h"

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/automation/Format.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/system/ByteSize.h"
#include "platform/system/DirectoryListing.h"
#include "platform/system/Drives.h"
#include "platform/system/FileAttributes.h"
#include "platform/system/FileOperations.h"
#include "platform/system/FileVersion.h"
#include "platform/system/OperatingSystem.h"
#include "platform/system/PathCompaction.h"
#include "platform/system/RegionalSettings.h"
#include "platform/system/UserFolders.h"
#include "platform/system/SystemPath.h"
#include "platform/system/TempFiles.h"
#include "platform/system/Trash.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/PathText.h"
#include "shared/utility/ShellServices.h"
#include "shared/utility/clsOVRegistry.h"
#include "platform/system/AsciiText.h"

namespace ovutillib {

namespace sys = platform::system;
using platform::automation::Dispatch;
using platform::automation::SafeArray;
using platform::automation::Variant;

// Being noexcept, it ends the program if an exception ever escapes from inside. The class method
// of the same name forwards here.
std::shared_ptr<Dispatch> OVUtilCreateObject(std::string_view sObjectName) noexcept {
    return platform::automation::tryCreateObject(sObjectName);
}

namespace {

// The width in pixels that stands for one character of a window's font (8-point sans serif
// at 96 dots per inch) when a path is compacted to a pixel width.
constexpr int32_t kAverageCharPixels = 7;

// The entry a listing of the name (normal files) finds first.
std::optional<sys::FileEntry> firstFileEntry(const std::string& name) {
    // An empty name is answered here and never reaches the listing. Only files are listed, so the
    // name of a folder finds nothing.
    if (name.empty()) return std::nullopt;
    auto entries = sys::listFolder(name, sys::ListingKind::FilesOnly);
    if (entries.empty()) return std::nullopt;
    return std::move(entries.front());
}

// The user's short date followed by the long time; the date alone at midnight.
std::string modifiedText(const sys::CivilDateTime& t) {
    // copyUnlessSame compares these texts, so a change of format also changes which files count as
    // equally old. Time differences finer than the user's long time format shows go unnoticed
    // there.
    std::string text = sys::RegionalSettings::shortDate(t);
    if (!t.isMidnight()) text += " " + sys::RegionalSettings::longTime(t);
    return text;
}

// Reads in binary, so line ends and NULs arrive unchanged. The out text is assigned only on
// success and keeps its old value on false.
bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(sys::toSystemPath(path), std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // An empty file sets the fail state of s, not of in, so it still counts as read and gives an
    // empty text.
    s << in.rdbuf();
    if (in.bad()) return false;
    out = s.str();
    return true;
}

// Appends the roots of every drive of the type to vArr, from index 1.
bool collectDrives(SafeArray& vArr, int32_t& iNumDrives, sys::DriveType type) {
    // The count is reset before anything can fail, but vArr is touched only when a drive matches.
    // True means that the system listed drives at all; with none of the wanted type it comes with
    // a count of 0, so callers must check the count before they read the array.
    iNumDrives = 0;
    const auto all = sys::drives();
    if (all.empty()) return false;
    for (const auto& drive : all) {
        if (drive.type != type) continue;
        ++iNumDrives;
        // Grows the array by one and keeps the earlier roots: the bounds go from 1 to 1, then 1 to
        // 2, and so on.
        vArr.redim({{1, iNumDrives}}, true);
        vArr.set({iNumDrives}, Variant(drive.root));
    }
    return true;
}

// The copy rule of both copy members: with copyOnlyIfNew, two existing files of the same
// modification time text are not copied.
template <class Exists, class Modified>
bool copyUnlessSame(const std::string& source, const std::string& dest, bool copyOnlyIfNew, Exists exists,
                    Modified modified) {
    // The times are asked for only when both files exist. Which one is newer plays no part: if the
    // texts differ, an older source also replaces a newer destination. A skipped copy returns
    // false, just like a failed one.
    if (copyOnlyIfNew && exists(source) && exists(dest) &&
        pathtext::trimSpaces(modified(source)) == pathtext::trimSpaces(modified(dest)))
        return false;
    return sys::copyFile(source, dest);
}

}  // namespace

// The checks in this class treat -1 as no attributes available. Test for it before testing single
// bits, because -1 has every bit set.
int32_t clsOVFileLibrary::GetFileAttrib(const std::string& sFile) const { return sys::fileAttributes(sFile); }

int32_t clsOVFileLibrary::SetFileAttrib(const std::string& sFile, int32_t iAttributes) const {
    return sys::setFileAttributes(sFile, iAttributes) ? 1 : 0;
}

// The device context is ignored and no font is measured; the width is converted at a fixed 7
// pixels a character. 200 pixels give 200 / 7 = 28, plus 1, so a limit of 29 characters. If
// compacting fails, the full path comes back.
std::string clsOVFileLibrary::GetCompactedPath(const std::string& sPath, int32_t /*hDC*/, int32_t MaxPixels) const {
    try {
        return pathtext::TrimNull(sys::compactPath(sPath, MaxPixels / kAverageCharPixels + 1));
    } catch (...) {
        return sPath;
    }
}

// Takes the limit in characters as it is. A failure gives an empty text here, not the path as in
// GetCompactedPath.
std::string clsOVFileLibrary::GetCompactedPathEx(const std::string& sPath, int32_t iMaxChars) const {
    try {
        return pathtext::TrimNull(sys::compactPath(sPath, iMaxChars));
    } catch (...) {
        return {};
    }
}

bool clsOVFileLibrary::DriveIsNetwork(const std::string& sDrive) const {
    return sys::driveType(sDrive) == sys::DriveType::Remote;
}
bool clsOVFileLibrary::DriveIsCD(const std::string& sDrive) const {
    return sys::driveType(sDrive) == sys::DriveType::CdRom;
}
bool clsOVFileLibrary::DriveIsHD(const std::string& sDrive) const {
    return sys::driveType(sDrive) == sys::DriveType::Fixed;
}

bool clsOVFileLibrary::GetAllCDDrives(SafeArray& vArr, int32_t& iNumDrives) const {
    return collectDrives(vArr, iNumDrives, sys::DriveType::CdRom);
}
bool clsOVFileLibrary::GetAllHardDrives(SafeArray& vArr, int32_t& iNumDrives) const {
    return collectDrives(vArr, iNumDrives, sys::DriveType::Fixed);
}

std::string clsOVFileLibrary::GetDriveLabel(const std::string& sDrive) const {
    return pathtext::TrimNull(sys::volumeLabel(sDrive));
}

// A drive that is not found gives an empty text.
std::string clsOVFileLibrary::GetFileSystem(const std::string& sDrive) const {
    const auto drive = sys::driveOf(sDrive);
    return drive ? pathtext::TrimNull(drive->fileSystem) : std::string();
}

// Done as a convenience: a failure is swallowed and the caller is not told.
void clsOVFileLibrary::AddRecentDoc(const std::string& sFile) const {
    try {
        shell::addRecentDocument(sFile);
    } catch (...) {
    }
}

// Leaving out the last argument means true, so equal times skip the copy by default; pass false to
// force it. Existence and time both come from the file listing here, while FileCopyEx2 checks
// existence through the attributes.
bool clsOVFileLibrary::FileCopyEx(const std::string& strSource, const std::string& strDest,
                                  std::optional<bool> ab_CopyOnlyIfNew) const {
    return copyUnlessSame(
        strSource, strDest, ab_CopyOnlyIfNew.value_or(true), [this](const std::string& f) { return FileExists(f); },
        [this](const std::string& f) { return GetFileModified(f); });
}

std::string clsOVFileLibrary::GetSpecialFolder(int32_t eFolder) const { return sys::specialFolder(eFolder); }

std::string clsOVFileLibrary::TrimNull(const std::string& s) const { return pathtext::TrimNull(s); }
std::string clsOVFileLibrary::AddDirSep(const std::string& sPath) const { return pathtext::AddDirSep(sPath); }

// Looks up the type in two steps: the key of the lower-cased extension holds the name of a second
// key, and that key holds the description. If either step gives nothing or raises an error, the
// text is built from the file name: notes.txt becomes "TXT File".
std::string clsOVFileLibrary::GetFileType(const std::string& sFileName) const {
    std::string result;
    try {
        // Read only: a query must not create keys in the classes root.
        clsOVRegistry key;
        key.SetAutoCreate(false);
        key.SetRoot(HkeyClassRoot);
        key.SetKey("." + platform::system::lowerAscii(pathtext::GetFileExt(sFileName)));
        const std::string typeKey = key.GetValue(Variant(std::string()));
        // A key name shorter than two characters is not followed; the result stays empty and the
        // fallback below fills it.
        if (typeKey.size() >= 2) {
            key.SetKey(typeKey);
            result = key.GetValue(Variant(std::string()));
        }
    } catch (...) {
        // Drops whatever was read so far, so that an error also leads to the fallback.
        result.clear();
    }
    if (result.empty()) {
        // Takes the last three characters of the name, whatever the length of the extension. The
        // test for more than 3 keeps n - 3 from wrapping below zero; shorter names are used whole.
        const std::size_t n = sFileName.size();
        result = platform::system::upperAscii(n > 3 ? sFileName.substr(n - 3) : sFileName) + " File";
    }
    return result;
}

// A file without readable version information gives an empty text.
std::string clsOVFileLibrary::GetFileVersion(const std::string& sFile) const {
    const auto version = sys::readFileVersion(sFile);
    return version ? version->text() : std::string();
}

std::string clsOVFileLibrary::GetPath(const std::string& sFileName) const { return pathtext::GetPath(sFileName); }
std::string clsOVFileLibrary::GetNoPath(const std::string& sFileName) const { return pathtext::GetNoPath(sFileName); }

std::string clsOVFileLibrary::GetFileLength(const std::string& sFileName) const {
    const auto entry = firstFileEntry(sFileName);
    if (!entry) return {};
    const std::uint64_t n = entry->size;
    const std::string digits = sys::RegionalSettings::groupDigits(std::to_string(n));
    if (n <= 1024) return digits + " bytes";
    return platform::automation::FormatNumber(static_cast<double>(n) / 1024.0, "0.0#") + " KB  (" + digits + " bytes)";
}

// FileExists swallows listing errors, so a name that cannot be listed normally ends as an empty
// text, where GetFileLength would pass the exception on.
std::string clsOVFileLibrary::GetFileSizeKB(const std::string& sFileName) const {
    const auto entry = FileExists(sFileName) ? firstFileEntry(sFileName) : std::nullopt;
    return entry ? sys::formatByteSize(entry->size) : std::string();
}

// Empty when the name finds no file; the time is the local one.
std::string clsOVFileLibrary::GetFileModified(const std::string& sFileName) const {
    const auto entry = firstFileEntry(sFileName);
    return entry ? modifiedText(entry->modifiedLocal) : std::string();
}

// A read-only file is refused unless bDeleteReadOnly is given as true. The file goes to the trash
// only when bRecycle is true and hWnd is above 0; with the window handle left out, it is deleted
// for good even if recycling was asked for.
bool clsOVFileLibrary::OVDeleteFile(const std::string& sFile, std::optional<bool> bDeleteReadOnly,
                                    std::optional<bool> bRecycle, std::optional<int32_t> hWnd) const {
    try {
        if (!FileExists(sFile)) return false;
        const int32_t attributes = sys::fileAttributes(sFile);
        if (attributes != -1 && (attributes & sys::attributes::ReadOnly)) {
            if (!bDeleteReadOnly.value_or(false)) return false;
            // Subtracting is correct only because the test above found the bit set; on a file
            // without it the subtraction would change other bits.
            sys::setFileAttributes(sFile, attributes - sys::attributes::ReadOnly);
            // The result of the change is not relied on: the attributes are read again, and the
            // deletion goes on only if the bit is really gone.
            const int32_t now = sys::fileAttributes(sFile);
            if (now == -1 || (now & sys::attributes::ReadOnly)) return false;
        }
        if (bRecycle.value_or(false) && hWnd.value_or(0) > 0) return sys::moveToTrash(sFile);
        // Success needs both the call's own answer and a fresh look that no longer finds the file.
        return sys::deleteFile(sFile) && !FileExists(sFile);
    } catch (...) {
        return false;
    }
}

std::string clsOVFileLibrary::GetMyTempFile(const std::string& sPrefix) const { return sys::createTempFile(sPrefix); }

// The separator lets callers append a file name directly. It is added only to a folder that was
// found, so an empty text still means there is none.
std::string clsOVFileLibrary::GetMyTempPath() const {
    const std::string folder = sys::userTempFolder();
    return folder.empty() ? std::string() : pathtext::AddDirSep(folder);
}

// On an error the path comes back unchanged. A loop that climbs upwards must therefore stop when
// the result equals its input.
std::string clsOVFileLibrary::UpFolder(const std::string& sPath) const {
    try {
        return pathtext::UpFolder(sPath);
    } catch (...) {
        return sPath;
    }
}

std::string clsOVFileLibrary::EnsureFileExt(const std::string& sFile, const std::string& sExt) const {
    return pathtext::EnsureFileExt(sFile, sExt);
}
std::string clsOVFileLibrary::GetFileExt(const std::string& sFile) const { return pathtext::GetFileExt(sFile); }
// The folder stays in the result unless bRemovePath is given as true.
std::string clsOVFileLibrary::GetFileNoExt(const std::string& sFile, std::optional<bool> bRemovePath) const {
    return pathtext::GetFileNoExt(sFile, bRemovePath.value_or(false));
}

// Asks twice: first for the attributes of the path with a separator at its end, then by listing
// the name without it. An empty path is false, and so is any error.
bool clsOVFileLibrary::IsPath(const std::string& sPath) const {
    try {
        if (sPath.empty()) return false;
        std::string text = pathtext::AddDirSep(sPath);
        // A listing of a folder followed by its separator finds the folder's own entries ("."
        // among them), so it finds something exactly when the text names an existing folder;
        // that also holds for "/", "." and "..", which a listing by name never returns.
        const int32_t attributes = sys::fileAttributes(text);
        if (attributes != -1 && (attributes & sys::attributes::Directory)) return true;
        // Removes the separator again for the listing. If nothing else was there, the text is now
        // empty and the answer is false. The listing takes files as well as folders, so a match of
        // either kind counts.
        text.pop_back();
        return !text.empty() && !sys::listFolder(text, sys::ListingKind::FilesAndFolders).empty();
    } catch (...) {
        return false;
    }
}

// False for a folder and for an empty name, and also when the listing raises an error, so false
// does not prove that the file is absent.
bool clsOVFileLibrary::FileExists(const std::string& sPathFile) const {
    try {
        return firstFileEntry(sPathFile).has_value();
    } catch (...) {
        return false;
    }
}

// The outcome of createFolder is not looked at; the second IsPath decides, so true means the path
// was found after the attempt.
bool clsOVFileLibrary::CheckPathExists(const std::string& sPath, bool bAutoCreate) const {
    try {
        if (IsPath(sPath)) return true;
        if (!bAutoCreate) return false;
        sys::createFolder(sPath);
        return IsPath(sPath);
    } catch (...) {
        return false;
    }
}

// Returns an empty Variant whether or not the properties could be shown.
Variant clsOVFileLibrary::ShowFileProperties(const std::string& sFile, int32_t /*hWnd*/) const {
    try {
        shell::showFileProperties(sFile);
    } catch (...) {
    }
    return Variant();
}

// Ends in a separator when the folder is known and is empty otherwise, as in GetMyTempPath.
std::string clsOVFileLibrary::GetWindowsDir() const {
    const std::string folder = shell::systemRootFolder();
    return folder.empty() ? std::string() : pathtext::AddDirSep(folder);
}

std::string clsOVFileLibrary::GetWindowsSysDir() const {
    const std::string folder = shell::systemLibraryFolder();
    return folder.empty() ? std::string() : pathtext::AddDirSep(folder);
}

// A missing, unreadable or empty file gives an empty text, so callers who need the difference must
// ask FileExists. The bytes come back as stored, including the quotes and line end that
// SaveTextFile writes.
std::string clsOVFileLibrary::OpenTextFile(const std::string& sFile) const {
    std::string text;
    try {
        if (FileExists(sFile)) readWholeFile(sFile, text);
    } catch (...) {
    }
    return text;
}

std::shared_ptr<Dispatch> clsOVFileLibrary::OVUtilCreateObject(const std::string& sObjectName) const {
    // The namespace is needed: inside the class the plain name means this method, which would call
    // itself without end.
    return ovutillib::OVUtilCreateObject(sObjectName);
}

// With both options true, missing parents are created from the top down. For /a/b/c where only /a
// exists, the call for /a/b finds /a and creates /a/b, then this call creates /a/b/c. Without
// bRecursive only the last folder is attempted. Both options are off when left out.
bool clsOVFileLibrary::CheckPathExistsEx(const std::string& sPath, std::optional<bool> bRecursive,
                                         std::optional<bool> bAutoCreate) const {
    try {
        if (IsPath(sPath)) return true;
        const bool autoCreate = bAutoCreate.value_or(false);
        if (bRecursive.value_or(false)) {
            // A drive root is its own parent, which ends the recursion.
            const std::string parent = pathtext::UpFolder(sPath);
            if (!platform::system::equalsNoCase(parent, sPath) && !CheckPathExistsEx(parent, true, autoCreate))
                return false;
        }
        // Reached only when the path is missing, so without creation the answer is false whether
        // or not the parents exist.
        if (!autoCreate) return false;
        sys::createFolder(sPath);
        return IsPath(sPath);
    } catch (...) {
        return false;
    }
}

// An error puts up a message box and gives an empty text, unlike a path that merely cannot be
// expanded, which comes back as given.
std::string clsOVFileLibrary::GetLongFilename(const std::string& sFile) const {
    std::string result;
    try {
        // A path that cannot be expanded (it or a folder of it is missing) comes back as given:
        // it names no existing file.
        const auto expanded = sys::longPathName(sFile);
        result = expanded ? *expanded : sFile;
    } catch (const std::exception& e) {
        showMessageBox(e.what(), msgbox::Exclamation, "clsOVFileLibrary.GetLongFilename error - " + sFile);
    }
    return result;
}

// Writes one quoted record: hello becomes "hello" in quotes followed by CR and LF, 9 bytes in all.
// With ab_Append the record is added at the end; otherwise it replaces the whole content.
bool clsOVFileLibrary::SaveTextFile(const std::string& sFile, const std::string& as_Text, bool ab_Append) const {
    try {
        const std::string record = "\"" + as_Text + "\"\r\n";
        if (!ab_Append) return shell::replaceFileContent(sFile, record);
        const std::string path = sys::toSystemPath(sFile);
        const int32_t attributes = sys::fileAttributes(path);
        // Attributes of -1 are let through, because appending to a file that does not exist yet
        // creates it. Read-only files are refused before they are opened.
        if (path.empty() || (attributes != -1 && (attributes & sys::attributes::ReadOnly))) return false;
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << record;
        // Closing flushes the buffer, and a failed write may show only then, so the stream is
        // tested after it.
        out.close();
        return static_cast<bool>(out);
    } catch (...) {
        return false;
    }
}

// Overwrites from the start without shortening: "XY" saved over "abcdef" leaves "XYcdef". To
// replace the whole content, the new text must be at least as long as the old, or the file must be
// deleted first.
bool clsOVFileLibrary::SaveStringToFile(const std::string& as_File, const std::string& as_Text) const {
    try {
        // The new bytes from the first byte of the file; a longer file keeps its remaining bytes.
        std::string bytes = as_Text;
        if (sys::fileAttributes(as_File) != -1) {
            std::string existing;
            // Gives up before anything is written; going on would lose the old bytes beyond the
            // new text.
            if (!readWholeFile(as_File, existing)) return false;
            if (existing.size() > bytes.size()) bytes += existing.substr(bytes.size());
        }
        return shell::replaceFileContent(as_File, bytes);
    } catch (...) {
        return false;
    }
}

int32_t clsOVFileLibrary::CheckValidFileName(const std::string& as_FileName) const {
    return pathtext::CheckValidFileName(as_FileName);
}

int32_t clsOVFileLibrary::GetOS() const { return sys::operatingSystem(); }

// Asks for the attributes instead of listing the name as FileExists does. Folders count as
// existing too unless ab_FilesOnly is true.
bool clsOVFileLibrary::FileExistsEx(const std::string& as_File, bool ab_FilesOnly) const {
    if (as_File.empty()) return false;
    auto accepted = [ab_FilesOnly](int32_t attributes) {
        return attributes != -1 && (!ab_FilesOnly || (attributes & sys::attributes::Directory) == 0);
    };
    // A successful call does not reset errno, so an EACCES left by earlier work could otherwise be
    // taken for a refusal of this path.
    errno = 0;
    const int32_t attributes = sys::fileAttributes(as_File);
    if (attributes != -1) return accepted(attributes);
    // Only a refusal is tried again; any other error means not found. The length test that follows
    // keeps a root of three characters, such as C:\, from losing its separator.
    if (errno != EACCES) return false;
    // Refused: a folder path ending in a separator is asked once more without it.
    if (as_File.size() > 3 && (as_File.back() == '\\' || as_File.back() == '/'))
        return accepted(sys::fileAttributes(std::string_view(as_File).substr(0, as_File.size() - 1)));
    return false;
}

// The copy rule of FileCopyEx, with existence checked through the attributes. Folders do not count
// as existing here, so the time comparison is made between files only.
bool clsOVFileLibrary::FileCopyEx2(const std::string& strSource, const std::string& strDest,
                                   std::optional<bool> ab_CopyOnlyIfNew) const {
    return copyUnlessSame(
        strSource, strDest, ab_CopyOnlyIfNew.value_or(true),
        [this](const std::string& f) { return FileExistsEx(f, true); },
        [this](const std::string& f) { return GetFileModifiedEx(f); });
}

// The file must pass the attribute check and also appear in the listing, which supplies the time;
// if either fails, the text is empty.
std::string clsOVFileLibrary::GetFileModifiedEx(const std::string& as_File) const {
    if (!FileExistsEx(as_File, true)) return {};
    const auto entry = firstFileEntry(as_File);
    return entry ? modifiedText(entry->modifiedLocal) : std::string();
}

// The table is built on the first call and shared by all instances. Add new methods at the end:
// one inserted in the middle would shift the ids of those after it, and callers that hold the old
// numbers would reach the wrong method.
const platform::automation::MemberTable& clsOVFileLibrary::memberTable() const {
    using namespace platform::automation;
    using C = clsOVFileLibrary;
    // In the order of the interface's slots: the dispatch ids are numbered from 1 in this order.
    static const MemberTable table(
        "clsOVFileLibrary",
        {
            method<&C::GetFileAttrib>("GetFileAttrib"),
            method<&C::SetFileAttrib>("SetFileAttrib"),
            method<&C::GetCompactedPath>("GetCompactedPath"),
            method<&C::GetCompactedPathEx>("GetCompactedPathEx"),
            method<&C::DriveIsNetwork>("DriveIsNetwork"),
            method<&C::DriveIsCD>("DriveIsCD"),
            method<&C::DriveIsHD>("DriveIsHD"),
            method<&C::GetAllCDDrives>("GetAllCDDrives"),
            method<&C::GetAllHardDrives>("GetAllHardDrives"),
            method<&C::GetDriveLabel>("GetDriveLabel"),
            method<&C::GetFileSystem>("GetFileSystem"),
            method<&C::AddRecentDoc>("AddRecentDoc"),
            method<&C::FileCopyEx>("FileCopyEx"),
            method<&C::GetSpecialFolder>("GetSpecialFolder"),
            method<&C::TrimNull>("TrimNull"),
            method<&C::AddDirSep>("AddDirSep"),
            method<&C::GetFileType>("GetFileType"),
            method<&C::GetFileVersion>("GetFileVersion"),
            method<&C::GetPath>("GetPath"),
            method<&C::GetNoPath>("GetNoPath"),
            method<&C::GetFileLength>("GetFileLength"),
            method<&C::GetFileSizeKB>("GetFileSizeKB"),
            method<&C::GetFileModified>("GetFileModified"),
            method<&C::OVDeleteFile>("OVDeleteFile"),
            method<&C::GetMyTempFile>("GetMyTempFile"),
            method<&C::GetMyTempPath>("GetMyTempPath"),
            method<&C::UpFolder>("UpFolder"),
            method<&C::EnsureFileExt>("EnsureFileExt"),
            method<&C::GetFileExt>("GetFileExt"),
            method<&C::GetFileNoExt>("GetFileNoExt"),
            method<&C::IsPath>("IsPath"),
            method<&C::FileExists>("FileExists"),
            method<&C::CheckPathExists>("CheckPathExists"),
            method<&C::ShowFileProperties>("ShowFileProperties"),
            method<&C::GetWindowsDir>("GetWindowsDir"),
            method<&C::GetWindowsSysDir>("GetWindowsSysDir"),
            method<&C::OpenTextFile>("OpenTextFile"),
            method<static_cast<std::shared_ptr<Dispatch> (C::*)(const std::string&) const>(&C::OVUtilCreateObject)>(
                "OVUtilCreateObject"),
            method<&C::BrowseFolderEx>("BrowseFolderEx"),
            method<&C::GetAddress>("GetAddress"),
            method<&C::CheckPathExistsEx>("CheckPathExistsEx"),
            method<&C::GetLongFilename>("GetLongFilename"),
            method<&C::SaveTextFile>("SaveTextFile"),
            method<&C::SaveStringToFile>("SaveStringToFile"),
            method<&C::CheckValidFileName>("CheckValidFileName"),
            method<&C::RunningInIDE>("RunningInIDE"),
            method<&C::GetOS>("GetOS"),
            method<&C::FileExistsEx>("FileExistsEx"),
            method<&C::FileCopyEx2>("FileCopyEx2"),
            method<&C::GetFileModifiedEx>("GetFileModifiedEx"),
        });
    return table;
}

}  // namespace ovutillib
