/*
 * Runs Qt's widget file dialogs behind an interface that hands results over in NUL-separated
 * buffers. ShowOpen and ShowSave pass their flags to run, which builds the dialog, centres it and
 * packs the choice into one string; they then unpack that string into the result fields. Owner,
 * title, filter and flags must be set before the show call, because run reads them while it builds
 * the dialog. A cancelled dialog, or a choice too long for the buffer, gives false and leaves the
 * earlier results in place. The folder browser of clsOVFileLibrary is defined here too and uses
 * the same owner lookup and centring.
 */
#include "shared/utility/clsOVFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QtGlobal>

#include <cmath>
#include <cstdlib>

#include "platform/automation/ComError.h"
#include "platform/automation/Rounding.h"
#include "platform/forms/WindowHandles.h"
#include "platform/system/SystemPath.h"
#include "shared/utility/PathText.h"
#include "shared/utility/clsOVFileLibrary.h"

namespace ovutillib {

using platform::automation::SafeArray;
using platform::automation::VarType;

namespace filedialog {

// One path /d/a.txt becomes "/d/a.txt", NUL, NUL. Two paths /d/a and /d/b become "/d", NUL, "a",
// NUL, "b", NUL, NUL. The folder is taken from the first path alone, so the paths must share one
// folder. An empty list gives a lone NUL, which readSelectionBuffer answers with nothing.
std::optional<std::string> selectionBuffer(const std::vector<std::string>& chosenPaths, std::size_t capacity) {
    std::string buffer;
    if (chosenPaths.size() == 1) {
        buffer = chosenPaths.front();
        buffer.push_back('\0');
    } else if (chosenPaths.size() > 1) {
        buffer = QFileInfo(QString::fromStdString(chosenPaths.front())).absolutePath().toStdString();
        buffer.push_back('\0');
        for (const auto& p : chosenPaths) {
            buffer += QFileInfo(QString::fromStdString(p)).fileName().toStdString();
            buffer.push_back('\0');
        }
    }
    buffer.push_back('\0');
    // Both closing NULs count against the capacity, and the size is in UTF-8 bytes: with 700, a
    // single path may take up to 698 bytes.
    if (buffer.size() > capacity) return std::nullopt;
    return buffer;
}

// Tells one file from several by where the first NUL (p1) and the first NUL pair (p2) stand. For
// "/d", "a", "b" the first NUL is at 2 and the pair at 6, so a list follows; for a single path
// both positions are the same.
std::optional<Selection> readSelectionBuffer(std::string_view buffer) {
    const std::size_t p1 = buffer.find('\0');
    // The length 2 must be given: a view made from the bare literal would stop at its first NUL,
    // be empty and match at position 0.
    const std::size_t p2 = buffer.find(std::string_view("\0\0", 2));
    if (p1 == std::string_view::npos || p1 == 0) return std::nullopt;  // an empty buffer
    Selection s;
    if (p1 == p2 || p2 == std::string_view::npos) {
        s.file = std::string(buffer.substr(0, p1));
        return s;
    }
    // The folder, then the names.
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Cutting the text off before the pair leaves the last name without a NUL, so the loop ends on
    // it and adds no empty part.
    const std::string_view all = buffer.substr(0, p2);
    while (true) {
        const std::size_t end = all.find('\0', start);
        parts.emplace_back(all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Part 0 is the folder, so the names start at 1.
    for (std::size_t k = 1; k < parts.size(); ++k) s.files.push_back(pathtext::AddDirSep(parts[0]) + parts[k]);
    return s;
}

// The result holds embedded NULs, and sFilter returns it in this form, not as assigned. The NUL
// pushed here is part of the string's size; nameFilters needs it, since it drops a last part that
// has no NUL after it. An empty assignment is stored as a single NUL and yields no filters.
std::string storedFilter(std::string_view assigned) {
    std::string stored(assigned);
    for (char& c : stored)
        if (c == '|') c = '\0';
    stored.push_back('\0');
    return stored;
}

// Turns each pair into Qt's form: "Images", "*.png;*.jpg" becomes "Images (*.png *.jpg)".
std::vector<std::string> nameFilters(std::string_view stored) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < stored.size()) {
        const std::size_t end = stored.find('\0', start);
        if (end == std::string_view::npos || end == start) break;  // the list ends at an empty part
        parts.emplace_back(stored.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> filters;
    // Steps over whole pairs, so a last description without a pattern is left out.
    for (std::size_t k = 0; k + 1 < parts.size(); k += 2) {
        std::string patterns = parts[k + 1];
        // Qt separates the patterns of one filter with spaces, the stored list with semicolons.
        for (char& c : patterns)
            if (c == ';') c = ' ';
        filters.push_back(parts[k] + " (" + patterns + ")");
    }
    return filters;
}

// A screen of 1920 by 1080 and a window of 800 by 600 give (560, 240). A window larger than the
// screen gives negative coordinates, so it overhangs on both sides.
QPoint centredOrigin(const QSize& screen, const QSize& window) {
    // Each difference taken to the nearest whole number (halves to even) and halved, the
    // remainder dropped.
    auto half = [](int difference) { return platform::automation::IntegerDivide(difference, 2); };
    return {half(screen.width() - window.width()), half(screen.height() - window.height())};
}

namespace {
void moveToCentre(QWidget& dialog) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // A visible dialog is measured with its window frame; before that only the bare widget size is
    // used. The screen's own top-left corner is added below because the primary screen need not
    // start at (0, 0).
    const QSize size = dialog.isVisible() ? dialog.frameGeometry().size() : dialog.size();
    dialog.move(screen->geometry().topLeft() + centredOrigin(screen->geometry().size(), size));
}

// Centres the dialog once more when it is shown, with the size it then has (the dialog's
// initialisation, where the hook acted).
class CentreWhenShown : public QObject {
public:
    using QObject::QObject;

protected:
    // Acts on the first show only, so a dialog the user has moved is not pulled back by a later
    // one. The filter goes through deleteLater because it is still running its own handler here,
    // and it returns false so that the dialog still receives the event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            moveToCentre(*static_cast<QWidget*>(watched));
            deleteLater();
        }
        return false;
    }
};
}  // namespace

// A dialog not yet shown is first grown to its size hint where it is smaller, then moved, and
// moved again by the filter when it appears. The filter is a child of the dialog, so it is freed
// with it even if the dialog is never shown.
void centreOnScreen(QWidget& dialog) {
    if (!dialog.isVisible()) {
        dialog.resize(dialog.size().expandedTo(dialog.sizeHint()));
        dialog.installEventFilter(new CentreWhenShown(&dialog));
    }
    moveToCentre(dialog);
}

int32_t structureSizeFor(int majorVersion) { return majorVersion >= 5 ? 88 : 76; }

}  // namespace filedialog

namespace {

// The common-dialog library here is Qt's widget library.
int commonDialogMajorVersion() { return std::atoi(qVersion()); }

// Handle 0 stands for no owner, and the dialog then has no parent.
QWidget* ownerWidget(int32_t hWnd) { return hWnd != 0 ? platform::forms::windowFromHandle(hWnd) : nullptr; }

// The folder browser's folder to preselect, shared by every caller in the process.
std::string& preselectedFolder() {
    // Keeps its text after a browse has ended, until the next browse assigns it.
    static std::string folder;
    return folder;
}

}  // namespace

// atoi stops at the first dot of Qt's version text, so 5.15 gives 5 and a size of 88. The size is
// only reported by structureSize; run does not use it.
clsOVFileDialog::clsOVFileDialog() : structSize_(filedialog::structureSizeFor(commonDialogMajorVersion())) {}

// Gives the file buffer, or nothing when the dialog cannot open, is cancelled or its result does
// not fit. An open result ends in two NULs, a save result in one, and each caller reads its own
// form.
std::optional<std::string> clsOVFileDialog::run(bool save, int32_t flags, const std::string& proposedName) {
    // A dialog template needs a resource this library does not have: the dialog fails to open.
    if (flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) return std::nullopt;

    QFileDialog dialog(ownerWidget(owner_), QString::fromStdString(title_));
    // Set before the other properties, as Qt requires. With a native dialog the move and the show
    // filter of centreOnScreen would not act on the window the user sees.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Hides the patterns in brackets that nameFilters appends, so the user sees the description
    // alone.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!initialDir_.empty()) dialog.setDirectory(QString::fromStdString(platform::system::toSystemPath(initialDir_)));
    QStringList filters;
    for (const auto& f : filedialog::nameFilters(filter_)) filters << QString::fromStdString(f);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (flags & OFN_FORCESHOWHIDDEN) dialog.setFilter(dialog.filter() | QDir::Hidden);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt asks before overwriting by default, so a missing prompt flag has to switch the
        // question off.
        if (!(flags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!defaultExt_.empty()) dialog.setDefaultSuffix(QString::fromStdString(defaultExt_));
        if (!proposedName.empty()) dialog.selectFile(QString::fromStdString(proposedName));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Multiple selection is tested first and wins over the must-exist flag. With neither flag
        // set, the name of a file that does not exist can be accepted.
        dialog.setFileMode((flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                           : (flags & OFN_FILEMUSTEXIST)  ? QFileDialog::ExistingFile
                                                          : QFileDialog::AnyFile);
    }
    filedialog::centreOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    std::vector<std::string> chosen;
    for (const QString& f : dialog.selectedFiles()) chosen.push_back(f.toStdString());
    if (save) {
        // The proposed name and the chosen file share the buffer's capacity.
        if (chosen.empty() || chosen.front().size() + 1 > filedialog::fileBufferSize) return std::nullopt;
        // The single NUL is where ShowSave cuts the path off; with it counted, a path may take up
        // to 699 bytes.
        return chosen.front() + std::string(1, '\0');
    }
    return filedialog::selectionBuffer(chosen);
}

// One chosen file sets file_ and leaves fileArray_ alone; several set fileArray_ and leave file_.
// Read iNumFiles first: 1 points to sFile, 2 or more to the array. An iFlags that already holds
// 512 together with bMultiSelect sums to 1024 for those bits, which clears the multiple-selection
// bit.
bool clsOVFileDialog::ShowOpen() {
    try {
        // The flags are added, not merged: a caller's iFlags must not hold them already.
        const int32_t flags = flags_ + OFN_ENABLEHOOK + (multiSelect_ ? OFN_ALLOWMULTISELECT : 0);
        const auto buffer = run(false, flags, {});
        if (!buffer) return false;
        const auto selection = filedialog::readSelectionBuffer(*buffer);
        if (!selection) return false;
        if (selection->file) {
            file_ = *selection->file;
            numFiles_ = 1;
        } else {
            numFiles_ = static_cast<int32_t>(selection->files.size());
            fileArray_ = selection->files;
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Sets only file_; iNumFiles and the array stay as the last ShowOpen left them. Unlike ShowOpen it
// catches nothing, so an exception from run reaches the caller.
bool clsOVFileDialog::ShowSave(const std::string& sDefaultFileName) {
    const auto buffer = run(true, flags_ + OFN_ENABLEHOOK, sDefaultFileName);
    if (!buffer) return false;
    const std::size_t nul = buffer->find('\0');
    if (nul == std::string::npos || nul < 1) return false;
    file_ = buffer->substr(0, nul);
    return true;
}

// Counts from 0 over the last multiple selection.
std::string clsOVFileDialog::sFiles(int32_t Index) const {
    if (Index < 0 || static_cast<std::size_t>(Index) >= fileArray_.size())
        throw platform::automation::ComError(platform::automation::errors::SubscriptOutOfRange, "clsOVFileDialog",
                                             "Subscript out of range");
    return fileArray_[static_cast<std::size_t>(Index)];
}

// Returns a copy with bounds from 0: three files give 0 to 2. With no files the array has no
// dimensions, so callers must not ask for its bounds unchecked.
SafeArray clsOVFileDialog::sFileArray() const {
    if (fileArray_.empty()) return SafeArray(VarType::String);
    SafeArray a(VarType::String, {{0, static_cast<int32_t>(fileArray_.size()) - 1}});
    for (std::size_t k = 0; k < fileArray_.size(); ++k) a.data<std::string>()[k] = fileArray_[k];
    return a;
}

// sPath is written only when a folder was accepted; on false it keeps the caller's text.
bool clsOVFileLibrary::BrowseFolderEx(std::string& sPath, int32_t hWndOwner, const std::string& sCaption,
                                      std::optional<std::string> sDefaultFolder) const {
    // An omitted default clears the folder, so the one from an earlier browse is not preselected
    // again.
    preselectedFolder() = sDefaultFolder.value_or(std::string());
    QFileDialog dialog(ownerWidget(hWndOwner), QString::fromStdString(sCaption));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (const std::string& folder = preselectedFolder(); !folder.empty()) {
        const QFileInfo info(QString::fromStdString(platform::system::toSystemPath(folder)));
        // Opens the parent and selects the folder in it: for /home/docs the dialog lists /home
        // with docs selected.
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.absoluteFilePath());
    }
    filedialog::centreOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    sPath = chosen.front().toStdString();
    return true;
}

const platform::automation::MemberTable& clsOVFileDialog::memberTable() const {
    using namespace platform::automation;
    using C = clsOVFileDialog;
    static const MemberTable table("clsOVFileDialog", {
                                                          method<&C::ShowOpen>("ShowOpen"),
                                                          method<&C::ShowSave>("ShowSave"),
                                                          getter<&C::ihWndOwner>("ihWndOwner"),
                                                          letter<&C::SetihWndOwner>("ihWndOwner"),
                                                          getter<&C::sInitialDir>("sInitialDir"),
                                                          letter<&C::SetsInitialDir>("sInitialDir"),
                                                          getter<&C::sTitle>("sTitle"),
                                                          letter<&C::SetsTitle>("sTitle"),
                                                          getter<&C::sFilter>("sFilter"),
                                                          letter<&C::SetsFilter>("sFilter"),
                                                          getter<&C::iFlags>("iFlags"),
                                                          letter<&C::SetiFlags>("iFlags"),
                                                          getter<&C::sFile>("sFile"),
                                                          letter<&C::SetsFile>("sFile"),
                                                          getter<&C::sDefaultExt>("sDefaultExt"),
                                                          letter<&C::SetsDefaultExt>("sDefaultExt"),
                                                          getter<&C::sFiles>("sFiles"),
                                                          getter<&C::iNumFiles>("iNumFiles"),
                                                          getter<&C::bMultiSelect>("bMultiSelect"),
                                                          letter<&C::SetbMultiSelect>("bMultiSelect"),
                                                          getter<&C::sFileArray>("sFileArray"),
                                                      });
    return table;
}

}  // namespace ovutillib
