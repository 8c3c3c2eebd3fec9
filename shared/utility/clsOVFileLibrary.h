#pragma once
// The utility library's toolbox of file, folder, path, drive and system services, and the
// suite's object factory. It holds no state: every instance behaves alike, and the object
// factory is also a free function (OVUtilCreateObject below) that callers use without an
// instance.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/Dispatch.h"
#include "shared/utility/Export.h"

namespace ovutillib {

// The shell's special-folder identifiers.
enum eSpecialFolders : int32_t {
    FolderDesktop = 0,
    FolderStartPrograms = 2,
    FolderDocuments = 5,
    FolderFavorites = 6,
    FolderStartStartup = 7,
    FolderRecent = 8,
    FolderSendTo = 9,
    FolderStart = 11,
    FolderDesktopDirectory = 16,
    FolderNetHood = 19,
    FolderFonts = 20,
    FolderTemplates = 21,
    FolderAppData = 26,
    FolderLocalAppData = 28,
    FolderCommonAppData = 35,
    FolderCommonAppData2 = 35,
    FolderProgramFiles = 38,
    FolderProgramFilesCommon = 43,
    FolderCommonDocuments = 46,
};

// An object of the class registered under the ProgID, or none: an empty or unregistered
// ProgID, a library that cannot load or a class that refuses creation give no object, and
// nothing is raised or logged. The caller tests the result.
OVUTIL_API std::shared_ptr<platform::automation::Dispatch> OVUtilCreateObject(std::string_view sObjectName) noexcept;

class OVUTIL_API clsOVFileLibrary : public platform::automation::Dispatch {
public:
    using Variant = platform::automation::Variant;
    using SafeArray = platform::automation::SafeArray;

    // Attributes (FileAttributes.h bits); -1 for a missing file. SetFileAttrib: non-zero on success.
    int32_t GetFileAttrib(const std::string& sFile) const;
    int32_t SetFileAttrib(const std::string& sFile, int32_t iAttributes) const;
    // The path shortened to a width in pixels (an average character width stands for the
    // font of hDC), or to iMaxChars characters including a terminating NUL.
    std::string GetCompactedPath(const std::string& sPath, int32_t hDC, int32_t MaxPixels) const;
    std::string GetCompactedPathEx(const std::string& sPath, int32_t iMaxChars) const;
    bool DriveIsNetwork(const std::string& sDrive) const;
    bool DriveIsCD(const std::string& sDrive) const;
    bool DriveIsHD(const std::string& sDrive) const;
    // Appends the roots of every drive of the type to vArr (bounds 1 to iNumDrives); False
    // with iNumDrives 0 when the system lists no drives at all.
    bool GetAllCDDrives(SafeArray& vArr, int32_t& iNumDrives) const;
    bool GetAllHardDrives(SafeArray& vArr, int32_t& iNumDrives) const;
    std::string GetDriveLabel(const std::string& sDrive) const;
    std::string GetFileSystem(const std::string& sDrive) const;
    void AddRecentDoc(const std::string& sFile) const;
    // Copies over the destination, skipped (False) with ab_CopyOnlyIfNew when both files carry
    // the same modification time text.
    bool FileCopyEx(const std::string& strSource, const std::string& strDest,
                    std::optional<bool> ab_CopyOnlyIfNew = std::nullopt) const;
    std::string GetSpecialFolder(int32_t eFolder) const;
    std::string TrimNull(const std::string& s) const;
    std::string AddDirSep(const std::string& sPath) const;
    // The type's name from the classes root, else the last three characters in upper case and
    // " File".
    std::string GetFileType(const std::string& sFileName) const;
    std::string GetFileVersion(const std::string& sFile) const;
    std::string GetPath(const std::string& sFileName) const;
    std::string GetNoPath(const std::string& sFileName) const;
    std::string GetFileLength(const std::string& sFileName) const;
    std::string GetFileSizeKB(const std::string& sFileName) const;
    std::string GetFileModified(const std::string& sFileName) const;
    // True only when this call removed the file (to the trash with bRecycle and a window).
    bool OVDeleteFile(const std::string& sFile, std::optional<bool> bDeleteReadOnly = std::nullopt,
                      std::optional<bool> bRecycle = std::nullopt, std::optional<int32_t> hWnd = std::nullopt) const;
    // A new empty file of the user's own temporary folder, created privately and kept for the
    // caller to use; an empty text on failure.
    std::string GetMyTempFile(const std::string& sPrefix) const;
    std::string GetMyTempPath() const;
    std::string UpFolder(const std::string& sPath) const;
    std::string EnsureFileExt(const std::string& sFile, const std::string& sExt) const;
    std::string GetFileExt(const std::string& sFile) const;
    std::string GetFileNoExt(const std::string& sFile, std::optional<bool> bRemovePath = std::nullopt) const;
    bool IsPath(const std::string& sPath) const;
    bool FileExists(const std::string& sPathFile) const;
    bool CheckPathExists(const std::string& sPath, bool bAutoCreate) const;
    Variant ShowFileProperties(const std::string& sFile, int32_t hWnd) const;
    std::string GetWindowsDir() const;
    std::string GetWindowsSysDir() const;
    std::string OpenTextFile(const std::string& sFile) const;
    std::shared_ptr<platform::automation::Dispatch> OVUtilCreateObject(const std::string& sObjectName) const;
    int32_t GetAddress(int32_t nAddress) const { return nAddress; }
    bool CheckPathExistsEx(const std::string& sPath, std::optional<bool> bRecursive = std::nullopt,
                           std::optional<bool> bAutoCreate = std::nullopt) const;
    std::string GetLongFilename(const std::string& sFile) const;
    // Writes one record: a double quote, the text, a double quote, CR and LF.
    bool SaveTextFile(const std::string& sFile, const std::string& as_Text, bool ab_Append) const;
    // Writes the bytes from the start of the file; bytes of a longer existing file after them stay.
    bool SaveStringToFile(const std::string& as_File, const std::string& as_Text) const;
    int32_t CheckValidFileName(const std::string& as_FileName) const;
    bool RunningInIDE() const { return false; }
    int32_t GetOS() const;
    bool FileExistsEx(const std::string& as_File, bool ab_FilesOnly) const;
    bool FileCopyEx2(const std::string& strSource, const std::string& strDest,
                     std::optional<bool> ab_CopyOnlyIfNew = std::nullopt) const;
    std::string GetFileModifiedEx(const std::string& as_File) const;
    // The folder browser (on Qt's folder dialog, centred on the screen), opened with
    // sDefaultFolder selected when given; False, with sPath unaltered, when cancelled.
    bool BrowseFolderEx(std::string& sPath, int32_t hWndOwner, const std::string& sCaption,
                        std::optional<std::string> sDefaultFolder = std::nullopt) const;

    const platform::automation::MemberTable& memberTable() const override;
};

}  // namespace ovutillib
