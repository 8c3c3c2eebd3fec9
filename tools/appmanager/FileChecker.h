#pragma once
// The file checker's routines: checking one file of the list against the installation,
// the verdict, the path macros, the registered server of a ProgID, and writing the findings
// back into the application manager file.
#include <functional>
#include <memory>
#include <string>

#include "platform/automation/Dispatch.h"
#include "tools/appmanager/AppState.h"
#include "tools/appmanager/clsFile.h"

namespace appdesk::mod_Main {

// An object of the ProgID from the object factory, or none; nothing is shown or logged.
std::shared_ptr<platform::automation::Dispatch> CreateObjectSafe(const std::string& progId);

// "@Application" (the manager's sApplicationPath), "@System", "@QControls", "@OShared"
// (exactly, case included) expand to their folders; any other text beginning with "@" to an
// empty text; anything else stays.
std::string ExpandPathMacro(const ManagerState& state, const std::string& text);

// The registered in-process server of the ProgID as stored; empty when either key is missing.
// A key without a default value shows the failure (title "PathFromProgID").
std::string PathFromProgID(const std::string& progId);

// Sets sStatus, sRegistration and, for a file without classes, sInstalledLocation.
void EvaluateFileStatus(clsFile& file);

// Checks one file: expands its folder, finds where its first class is registered, creates
// each class (placeControl for a control: whether it could be placed on the window), and
// finds location, version, date and read-only attribute; then the verdict. A step that fails
// is passed over.
void CheckFile(const ManagerState& state, clsFile& file,
               const std::function<bool(const std::string& progId)>& placeControl);

// After a check: has the manager's log save its new events, then (once it answered) writes the
// found values of every file of the manager's list into the file and saves it by replacement.
// A failure adds the event "UpdateFile" and leaves the file unchanged. `done` runs at the end
// either way (tests).
void UpdateFile(const std::shared_ptr<ManagerState>& state, const std::string& file,
                std::function<void()> done = nullptr);

}  // namespace appdesk::mod_Main
