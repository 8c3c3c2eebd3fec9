// The frame's chores of the utility module: window styles, opening documents and programs, the
// status text, the mouse pointer, list lookups, array counts, pasting into a grid, the
// recent-file menu and the help pages.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

#include <filesystem>

#include "app/frame/services/MainWindowHost.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/clsKV3Options.h"
#include "app/frame/services/mod_Utililty.h"
#include "controls/grid/FlexGrid.h"
#include "controls/grid/OVIGrid.h"
#include "platform/automation/ComError.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/MousePointer.h"
#include "platform/forms/WindowHandles.h"
#include "platform/system/SystemPath.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/clsOVMRU.h"

namespace kestravo3 {
namespace forms = platform::forms;

namespace {

// Both ModifyWindowStyle and WindowStyle use this property name, so the bits read back are those
// last stored.
constexpr const char* kStyleProperty = "ovWindowStyle";
constexpr int32_t kNoToolTips = 0x80;

// The style bits' effect on the window: a tree or list without tooltips.
void applyStyle(QWidget& window, int32_t style) {
    window.setProperty("ovNoToolTips", (style & kNoToolTips) != 0);
    // A duration of 1 millisecond makes a tooltip vanish at once; -1 gives the timing back to Qt.
    if (auto* view = qobject_cast<QAbstractItemView*>(&window))
        view->viewport()->setToolTipDuration((style & kNoToolTips) ? 1 : -1);
}

}  // namespace

// Reads the stored bits, changes them, stores them and then applies the result to the widget. A
// handle of 0 or less is ignored, while one without a window raises error 5, which ends in the log
// and not with the caller.
void ModifyWindowStyle(int32_t hWnd, int32_t style, bool bSet) {
    try {
        if (hWnd <= 0) return;
        QWidget* window = forms::windowFromHandle(hWnd);
        if (!window) throw platform::automation::ComError(5, "ModifyWindowStyle", "Invalid window handle");
        int32_t bits = WindowStyle(hWnd);
        // Clearing needs all the given bits to be set, since subtracting an absent bit would
        // corrupt the others. With 128 stored, clearing 4 leaves 128 and clearing 128 gives 0.
        if (bSet) bits |= style;
        else if ((bits & style) == style) bits -= style;
        forms::setWindowProperty(hWnd, kStyleProperty, bits);
        applyStyle(*window, bits);
    } catch (...) {
        LogCurrentError("ModifyWindowStyle");
    }
}

int32_t WindowStyle(int32_t hWnd) {
    // A window that never had a style stored counts as 0.
    return static_cast<int32_t>(forms::windowProperty(hWnd, kStyleProperty).value_or(0));
}

// Returns 2 for a missing file, 31 for a failed start and 42 for success; callers test for more
// than 32.
int32_t ShellOpen(const std::string& file) {
    namespace fs = std::filesystem;
    const std::string folder = platform::system::toSystemPath(gsPathApp);
    fs::path path = platform::system::toSystemPath(file);
    // A relative name is taken from the program's folder, not from the current directory of the
    // process.
    if (path.is_relative()) path = fs::path(folder) / path;
    std::error_code ec;
    if (!fs::exists(path, ec)) return 2;
    const fs::perms perms = fs::status(path, ec).permissions();
    // The owner's execute bit, not the file extension, decides between starting a program and
    // handing a document to the desktop.
    if (fs::is_regular_file(path, ec) && (perms & fs::perms::owner_exec) != fs::perms::none) {
        // A program of the suite: started directly, never through a shell.
        return QProcess::startDetached(QString::fromStdString(path.string()), {}, QString::fromStdString(folder)) ? 42
                                                                                                                  : 31;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string()))) ? 42 : 31;
}

bool OpenOrSay(const std::string& path) {
    const int32_t result = ShellOpen(path);
    // Separates the 42 of ShellOpen from its 2 and 31; of these, 2 alone selects the "not found"
    // wording.
    if (result > 32) return true;
    ovutillib::showMessageBox(
        (result == 2 ? "The file could not be found:\r\n" : "The file could not be opened:\r\n") + path,
        platform::forms::msgbox::Exclamation, gsTitle);
    return false;
}

void SetStatusText(const std::string& text, bool bStartTimer) {
    // Without a main window the text is dropped, so this may be called before the window exists or
    // after it has gone.
    if (!gMainWindow) return;
    gMainWindow->setStatusText(QString::fromStdString(text));
    gMainWindow->setStatusClearTimer(bStartTimer);
}

void SetMousePointer(int32_t pointer, QWidget* form) {
    // Only 11 means busy; any other pointer number brings back the normal cursor.
    const bool busy = pointer == 11;
    if (form) {
        if (busy) form->setCursor(Qt::WaitCursor);
        else form->unsetCursor();
        // With a form given, the screen pointer stays untouched, so the same form must be passed
        // again to end the busy state.
        return;
    }
    forms::setScreenMousePointer(busy ? forms::MousePointer::Hourglass : forms::MousePointer::Default);
}

bool ListItemExists(const QAbstractItemModel* list, const std::string& key) {
    try {
        if (!list) return false;
        const QString wanted = QString::fromStdString(key);
        // Only top-level rows and their first column are searched, and the key is compared with
        // regard to case.
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->index(row, 0).data(kItemKeyRole).toString() == wanted) return true;
        return false;
    } catch (...) {
        return false;
    }
}

int32_t ArrayCount(const platform::automation::Variant& value) {
    try {
        if (!value.isArray()) return 0;
        const auto& array = value.array();
        if (array.dims() == 0) return 0;
        // Counts the first dimension only, both bounds included: bounds 1 to 3 give 3, and 0 to 0
        // gives 1.
        return std::abs(array.upperBound(1) - array.lowerBound(1)) + 1;
    } catch (...) {
        return 0;
    }
}

void PasteIntoGrid(OVIGrid::OVIGrid& grid) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    const QString text = clipboard->text();
    if (text.isEmpty()) return;
    // Clipboard text may have bare line feeds, so the breaks are made CR LF before the grid splits
    // the text into rows.
    PasteTextIntoGrid(grid, FixLineBreaks(text.toStdString()));
}

void PasteTextIntoGrid(OVIGrid::OVIGrid& grid, const std::string& text) { grid.PasteText(text); }

void LoadMRU() {
    if (!gMRU || !gOptions) return;
    // The registry path, the limit and the path display are set before the list is loaded, and the
    // menu is filled last from the loaded list. Without a main window the list is still loaded,
    // but no menu is filled.
    gMRU->SetsRegPath(std::string(kProgramRegistryKey) + "\\Recent File List");
    gMRU->SetiMaxMRUFiles(gOptions->iNumMRUFiles());
    gMRU->SetbShowAllPaths(gOptions->bMRUFullPaths());
    gMRU->LoadRegMRU();
    if (platform::forms::MenuItemArray* menu = gMainWindow ? gMainWindow->mnuFileMRU() : nullptr)
        gMRU->FillFormMRUMenu(*menu, 0, std::string());
}

std::string HelpPagePath(const std::string& helpFile, int32_t context) {
    ovutillib::clsOVFileLibrary files;
    // Built with backslashes and converted as a whole at the end. The help file's name without its
    // extension becomes a folder under "help", and the context number becomes the page name.
    return platform::system::toSystemPath(files.GetPath(helpFile) + "help\\" +
                                          files.GetFileNoExt(files.GetNoPath(helpFile)) + "\\" +
                                          std::to_string(context) + ".html");
}

}  // namespace kestravo3
