#pragma once
// The open and save dialogs, centred on the screen, and the chosen file or files. The filter is
// assigned as pairs of a description and a pattern separated by "|" ("Projects|*.kv3|All|*.*")
// and kept as the platform's double-NUL-terminated list. After ShowOpen with several files
// chosen, sFileArray holds each file's full path (the folder, a separator and the name) and
// iNumFiles their number; a single file goes to sFile.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "shared/utility/Export.h"

class QSize;
class QPoint;
class QWidget;

namespace ovutillib {

enum eOpenFileDialogFlags : int32_t {
    OFN_ALLOWMULTISELECT = 512,
    OFN_CREATEPROMPT = 8192,
    OFN_ENABLEHOOK = 32,
    OFN_ENABLETEMPLATE = 64,
    OFN_ENABLETEMPLATEHANDLE = 128,
    OFN_EXTENSIONDIFFERENT = 1024,
    OFN_FILEMUSTEXIST = 4096,
    OFN_HIDEREADONLY = 4,
    OFN_NOCHANGEDIR = 8,
    OFN_NOLONGNAMES = 262144,
    OFN_NONETWORKBUTTON = 131072,
    OFN_NOREADONLYRETURN = 32768,
    OFN_NOTESTFILECREATE = 65536,
    OFN_NOVALIDATE = 256,
    OFN_OVERWRITEPROMPT = 2,
    OFN_PATHMUSTEXIST = 2048,
    OFN_READONLY = 1,
    OFN_SHAREAWARE = 16384,
    OFN_SHAREFALLTHROUGH = 2,
    OFN_SHAREWARN = 0,
    OFN_SHARENOWARN = 1,
    OFN_SHOWHELP = 16,
    OFS_MAXPATHNAME = 128,
    OFN_EXPLORER = 524288,
    OFN_NODEREFERENCELINKS = 1048576,
    OFN_LONGNAMES = 2097152,
    OFN_ENABLEINCLUDENOTIFY = 4194304,
    OFN_ENABLESIZING = 8388608,
    OFN_DONTADDTORECENT = 33554432,
    OFN_FORCESHOWHIDDEN = 268435456,
    OFN_EX_NOPLACESBAR = 1,
};

namespace filedialog {

// The capacity of the dialogs' file buffer, in characters.
inline constexpr std::size_t fileBufferSize = 700;

// What a finished open dialog hands back in its file buffer: one full path, or the folder
// followed by each chosen name, each ended by a NUL, the whole ended by a second NUL. Nothing
// when the selection does not fit the buffer (the dialog then reports failure).
OVUTIL_API std::optional<std::string> selectionBuffer(const std::vector<std::string>& chosenPaths,
                                                      std::size_t capacity = fileBufferSize);

// The buffer read back: one file (file set) or several (files set, each the folder with a
// separator and the name, in the buffer's order); nothing for an empty buffer.
struct Selection {
    std::optional<std::string> file;
    std::vector<std::string> files;
};
OVUTIL_API std::optional<Selection> readSelectionBuffer(std::string_view buffer);

// The assigned filter in its stored form, and Qt's name filters from the stored form.
OVUTIL_API std::string storedFilter(std::string_view assigned);
OVUTIL_API std::vector<std::string> nameFilters(std::string_view stored);

// The top-left corner that centres a window of that size on a screen of that size.
OVUTIL_API QPoint centredOrigin(const QSize& screen, const QSize& window);
// Moves a dialog to the centre of the primary screen, its size kept.
OVUTIL_API void centreOnScreen(QWidget& dialog);

// The size of the dialogs' structure for a common-dialog library of that major version:
// 88 bytes from version 5, else the older 76-byte layout.
OVUTIL_API int32_t structureSizeFor(int majorVersion);

}  // namespace filedialog

class OVUTIL_API clsOVFileDialog : public platform::automation::Dispatch {
public:
    using SafeArray = platform::automation::SafeArray;

    clsOVFileDialog();

    bool ShowOpen();
    bool ShowSave(const std::string& sDefaultFileName);

    int32_t ihWndOwner() const { return owner_; }
    void SetihWndOwner(int32_t v) { owner_ = v; }
    const std::string& sInitialDir() const { return initialDir_; }
    void SetsInitialDir(const std::string& v) { initialDir_ = v; }
    const std::string& sTitle() const { return title_; }
    void SetsTitle(const std::string& v) { title_ = v; }
    const std::string& sFilter() const { return filter_; }
    void SetsFilter(const std::string& v) { filter_ = filedialog::storedFilter(v); }
    int32_t iFlags() const { return flags_; }
    void SetiFlags(int32_t v) { flags_ = v; }
    const std::string& sFile() const { return file_; }
    void SetsFile(const std::string&) {}  // assigning has no effect
    const std::string& sDefaultExt() const { return defaultExt_; }
    void SetsDefaultExt(const std::string& v) { defaultExt_ = v; }
    std::string sFiles(int32_t Index) const;  // raises Subscript out of range (9) outside the array
    int32_t iNumFiles() const { return numFiles_; }
    bool bMultiSelect() const { return multiSelect_; }
    void SetbMultiSelect(bool v) { multiSelect_ = v; }
    SafeArray sFileArray() const;

    int32_t structureSize() const { return structSize_; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    std::optional<std::string> run(bool save, int32_t flags, const std::string& proposedName);

    int32_t owner_ = 0;
    std::string initialDir_;
    std::string title_;
    std::string filter_;
    int32_t flags_ = 0;
    std::string defaultExt_;
    bool multiSelect_ = false;
    std::string file_;
    int32_t numFiles_ = 0;
    std::vector<std::string> fileArray_;
    int32_t structSize_ = 88;
};

}  // namespace ovutillib
