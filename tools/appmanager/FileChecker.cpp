/*
 * Compares one listed file with what is installed and puts the results into the clsFile it was
 * given. CheckFile drives the work: it expands the folder macro, follows the registry from the
 * first class to its server, tries to create the classes, reads the file's attributes, and ends
 * with EvaluateFileStatus, which reads what those steps left. UpdateFile is the separate second
 * half, writing the list held in ManagerState back to the XML once the log has answered. In the
 * check a failing step is dropped; in the write-back a failure stops the writing and becomes an
 * event when there is a log.
 */
#include "tools/appmanager/FileChecker.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/automation/ComError.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/registry/Registry.h"
#include "platform/system/DirectoryListing.h"
#include "platform/system/SystemPath.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "tools/appmanager/AppState.h"
#include "tools/appmanager/PassOver.h"
#include "tools/appmanager/clsXMLFunctions.h"
#include "tools/appmanager/colFiles.h"

namespace appdesk::mod_Main {

using namespace platform::automation;

namespace {

constexpr int32_t kWarning = 48;
// The bit tested in what GetFileAttrib returns; the other bits are ignored.
constexpr int32_t kReadOnly = 1;

// Raises error 91 when StartApp could not create the library. In CheckFile that drops only the
// step that asked for it.
ovutillib::clsOVFileLibrary& fileLibrary(const ManagerState& state) {
    const auto& library = state.fileLibrary;
    if (!library) throw ComError(91, "", "Object variable or With block variable not set");
    return *library;
}

// A configured folder wins; otherwise it is derived from the running program, so
// /opt/suite/bin/tool gives /opt/suite/lib/. If the link cannot be read the result stays empty,
// without a separator.
std::string libraryFolder() {
    std::string folder = appState().libraryFolder;
    if (folder.empty()) {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) folder = (exe.parent_path().parent_path() / "lib").string();
    }
    // Callers append a file name directly to the folder, so it must end in a separator.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The file's last modification in local time, as a date; nothing for a missing file.
std::optional<double> modificationDate(const std::string& path) {
    // The path names the file itself, so the listing holds that one entry or nothing.
    const auto entries = platform::system::listFolder(path, platform::system::ListingKind::FilesOnly);
    if (entries.empty()) return std::nullopt;
    return FromCivil(entries.front().modifiedLocal);
}

std::string boolText(bool value) { return value ? "True" : "False"; }

// The child element of that name; raises when there is none (the write-back then stops).
platform::xml::Node childNamed(const platform::xml::Node& node, const std::string& name) {
    // Only direct children are searched, so the sStatus of a DefineObject is never taken for the
    // sStatus of its file.
    for (const auto& child : node.childNodes())
        if (child.baseName() == name) return child;
    throw ComError(errors::InvalidProcedureCall, "UpdateFile", "The element " + name + " is missing");
}

// Matches by position, not by name: item i of the list goes into the i-th child of colFiles. The
// list must therefore still have the order and length of the file on disk.
void writeFindings(ManagerState& state, const std::string& file) {
    auto& reader = *state.reader;
    if (!reader.LoadXMLData(Variant(file))) return;
    const platform::xml::Node node = reader.SelectNode("//colFiles");
    if (!node) throw ComError(91, "UpdateFile", "Object variable or With block variable not set");
    const auto children = node.childNodes();
    for (int32_t i = 1; i <= state.files->Count(); ++i) {
        const auto item = state.files->Item(Variant(i));
        // Item counts from 1 and the node list from 0, so item 1 is written to child 0.
        const platform::xml::Node fnode = children.item(i - 1);
        if (!fnode) throw ComError(errors::SubscriptOutOfRange, "UpdateFile", "Subscript out of range");
        childNamed(fnode, "bCorrectLocation").setText(boolText(item->bCorrectLocation()));
        childNamed(fnode, "sInstalledLocation").setText(item->sInstalledLocation());
        childNamed(fnode, "sVersionFound").setText(item->sVersionFound());
        childNamed(fnode, "dDateFound").setText(DateText(item->dDateFound()));
        childNamed(fnode, "bReadOnlyFound").setText(boolText(item->bReadOnlyFound()));
        childNamed(fnode, "sStatus").setText(item->sStatus());
        childNamed(fnode, "sRegistration").setText(item->sRegistration());
        childNamed(fnode, "iNumObjects").setText(std::to_string(item->iNumObjects()));
        if (item->iNumObjects() > 0) {
            // The search starts at this file's element, so the classes of other files are not
            // touched. The j-th DefineObject takes the status of class j, both counted from 0.
            const auto classes = reader.SelectNodes("DefineObject", fnode);
            if (!classes) throw ComError(91, "UpdateFile", "Object variable or With block variable not set");
            for (int32_t j = 0; j < classes->length(); ++j)
                childNamed(classes->item(j), "sStatus").setText(item->sObjectStatus(static_cast<int16_t>(j)));
        }
    }
    // The only write to disk, reached after every element was set. An exception before it leaves
    // the file as it was.
    reader.clsXMLDOM()->save(platform::system::toSystemPath(file));
}

}  // namespace

std::shared_ptr<Dispatch> CreateObjectSafe(const std::string& progId) { return tryCreateObject(progId); }

// Text without a leading "@" comes back unchanged, so a folder that was already expanded can pass
// through again. "@Application" gives an empty text once the manager has gone, and an unknown name
// such as "@Other" does too.
std::string ExpandPathMacro(const ManagerState& state, const std::string& text) {
    if (text.empty() || text[0] != '@') return text;
    const std::string name = text.substr(1);
    if (name == "Application") return state.manager ? state.manager->sApplicationPath() : std::string();
    if (name == "System") return fileLibrary(state).GetWindowsSysDir();
    if (name == "QControls" || name == "OShared") return libraryFolder();
    return {};
}

// Two lookups: the default value of ProgID\CLSID gives the class id, and the default value of
// CLSID\id\InprocServer32 gives the server. Errors end here in a message box, so the caller sees
// an empty text and no exception.
std::string PathFromProgID(const std::string& progId) {
    if (progId.empty()) return {};
    using platform::registry::Root;
    std::string result;
    try {
        const auto store = platform::registry::Store::current();
        // Separates two cases: a missing key is an ordinary "not registered" and gives an empty
        // text, while a key that lacks its default value raises.
        auto valueOf = [&](const std::string& key) -> std::string {
            if (!store.keyExists(Root::ClassesRoot, key)) return {};
            const auto value = store.getString(Root::ClassesRoot, key, "");
            if (!value)
                throw ComError(errors::InvalidProcedureCall, "PathFromProgID",
                               "The key " + key + " has no default value");
            return *value;
        };
        const std::string classId = valueOf(progId + "\\CLSID");
        // Without a class id the second key name would have an empty part, so the search ends
        // here.
        if (classId.empty()) return {};
        result = valueOf("CLSID\\" + classId + "\\InprocServer32");
    } catch (const ComError& e) {
        ovutillib::showMessageBox(e.description(), ovutillib::msgbox::Exclamation, "PathFromProgID");
    } catch (const std::exception& e) {
        ovutillib::showMessageBox(e.what(), ovutillib::msgbox::Exclamation, "PathFromProgID");
    }
    return result;
}

// The first difference found decides the text, in the order registered location, own location,
// version, date, read-only. sStatus therefore starts as "Correct" and keeps that value only when
// no test fails.
void EvaluateFileStatus(clsFile& file) {
    file.sStatus("Correct");
    if (file.iNumObjects() < 1) {
        file.sRegistration("NA");
        file.sInstalledLocation("NA");
    } else {
        // Any class that failed makes the registration incorrect; one that did not fail never
        // sets it back.
        file.sRegistration("Correct");
        for (int16_t i = 0; i < file.iNumObjects(); ++i)
            if (file.sObjectStatus(i) == "Failed") file.sRegistration("Incorrect");
        // Reached only by files with classes. A registration pointing to another folder outranks
        // the remaining tests, hence the return below; bCorrectLocation only chooses between the
        // two texts.
        if (compare(Variant(file.sInstalledLocation()), Variant(file.sPath()), true) != Ordering::Equal) {
            file.sStatus(file.bCorrectLocation() ? "Multiple copies. Registered file may not be the correct one."
                                                 : "Wrong location. Registered file may not be the correct one.");
            return;
        }
    }
    if (!file.bCorrectLocation()) file.sStatus("File is missing or is in the wrong location.");
    else if (file.sVersion() != file.sVersionFound()) file.sStatus("Version different.");
    else if (file.dDate() != DatePart(file.dDateFound())) file.sStatus("Date different.");
    else if (file.bReadOnly() != file.bReadOnlyFound()) file.sStatus("Read-only attribute different.");
}

// The order matters: later steps read what earlier ones stored in the file object. Each passOver
// is one unit, so a failure inside it skips the rest of that unit and leaves the fields it had not
// reached at their former values.
void CheckFile(const ManagerState& state, clsFile& file, const std::function<bool(const std::string&)>& placeControl) {
    passOver([&] { file.sPath(ExpandPathMacro(state, file.sPath())); });
    // Built after the expansion, because sPath now holds the real folder.
    std::string path = file.sPath() + file.sFileName();
    if (file.iNumObjects() > 0) {
        // Only class 0 is looked up; its server stands for the whole file.
        passOver([&] { file.sInstalledLocation(fileLibrary(state).GetPath(PathFromProgID(file.sObjectName(0)))); });
        passOver([&] {
            // A leading environment reference ("%NAME%...") becomes the variable's value.
            const std::string location = file.sInstalledLocation();
            // The search starts at 1 to find the closing sign. For "%ROOT%/lib/" p is 5, the
            // reference is the first 6 characters and the name is the 4 between the signs. An
            // empty name ("%%", p = 1) is left alone.
            const std::size_t p = location.size() > 1 ? location.find('%', 1) : std::string::npos;
            if (p == std::string::npos || p + 1 <= 2) return;
            const std::string reference = location.substr(0, p + 1);
            const char* value = std::getenv(location.substr(1, p - 1).c_str());
            std::string expanded;
            // Replaces every occurrence of the reference, not just the first. The search goes on
            // behind the replaced text in the original string, so a value that itself contains the
            // reference cannot cause an endless loop. With ROOT=/opt, "%ROOT%/lib/" becomes
            // "/opt/lib/"; an unset variable counts as empty.
            for (std::size_t at = 0;;) {
                const std::size_t next = location.find(reference, at);
                expanded += location.substr(at, next == std::string::npos ? std::string::npos : next - at);
                if (next == std::string::npos) break;
                expanded += value ? value : "";
                at = next + reference.size();
            }
            file.sInstalledLocation(expanded);
        });
        for (int16_t i = 0; i < file.iNumObjects(); ++i) {
            // One step per class, so an exception from one class does not keep the next from being
            // tried.
            passOver([&] {
                const std::string progId = file.sObjectName(i);
                // A control needs a window to be placed on; without a placeControl function it
                // counts as failed. Other classes are created and released at once, since only the
                // success matters.
                const bool made = file.bObjectIsControl(i) ? (placeControl && placeControl(progId))
                                                           : CreateObjectSafe(progId) != nullptr;
                file.sObjectStatus(i, made ? "Success" : "Failed");
            });
        }
    }
    passOver([&] {
        // Fetched first: without a library the whole step is dropped before any found value
        // changes.
        auto& library = fileLibrary(state);
        auto takeFound = [&](const std::string& at) {
            file.bReadOnlyFound((library.GetFileAttrib(at) & kReadOnly) != 0);
            file.sVersionFound(library.GetFileVersion(at));
        };
        if (library.FileExists(path)) {
            file.bCorrectLocation(true);
            if (auto date = modificationDate(path)) file.dDateFound(*date);
            takeFound(path);
        } else {
            // The file is not where the list expects it. The registered folder is tried next, so
            // that the found values can describe the copy in use; bCorrectLocation stays false
            // whatever turns up there.
            file.bCorrectLocation(false);
            if (file.sInstalledLocation().empty()) {
                file.dDateFound(1.0);  // 31 December 1899
                file.bReadOnlyFound(true);
                file.sVersionFound({});
            } else {
                path = file.sInstalledLocation() + file.sFileName();
                if (library.FileExists(path))
                    if (auto date = modificationDate(path)) file.dDateFound(*date);
                takeFound(path);
            }
        }
    });
    // Last, because the verdict reads the found values and the class statuses set above.
    passOver([&] { EvaluateFileStatus(file); });
}

// Runs in two parts: the checks and the save request now, the writing when the log answers. A log
// of this process answers inside the call, a client's log later from the event loop, so callers
// must not expect the file to be written on return.
void UpdateFile(const std::shared_ptr<ManagerState>& state, const std::string& file, std::function<void()> done) {
    auto finish = [done] {
        if (done) done();
    };
    if (!state) return finish();
    try {
        // A missing library or file ends the update quietly, without an event.
        if (!state->fileLibrary || !state->fileLibrary->FileExists(file)) return finish();
        if (!state->eventLog) throw ComError(91, "UpdateFile", "Object variable or With block variable not set");
        // The client answers later; its manager may have gone by then.
        std::weak_ptr<ManagerState> owner = state;
        // The save's own result is ignored; the findings are written either way. The XML is loaded
        // only in this answer, so whatever the save changed in that file is read in and not
        // overwritten. The callback holds the state weakly, so a waiting request does not keep it
        // alive.
        state->eventLog->SaveEvents([owner, file, finish](bool) {
            const auto s = owner.lock();
            if (!s) return finish();
            try {
                if (!s->reader || !s->files)
                    throw ComError(91, "UpdateFile", "Object variable or With block variable not set");
                writeFindings(*s, file);
            } catch (...) {
                // Caught here because an answer that comes later runs outside the outer try block.
                // The log is tested again, as the manager's end clears it.
                if (s->eventLog) s->eventLog->AddEvent(ovdatlib::currentError(), "UpdateFile", {}, kWarning);
            }
            finish();
        });
    } catch (...) {
        if (state->eventLog) state->eventLog->AddEvent(ovdatlib::currentError(), "UpdateFile", {}, kWarning);
        finish();
    }
}

}  // namespace appdesk::mod_Main
