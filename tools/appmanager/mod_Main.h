#pragma once
// The program's module routines: loading the application manager file and its file list into
// one manager's state.
#include <string>

#include "tools/appmanager/AppState.h"

namespace appdesk::mod_Main {

// A new reader (given the manager's event log) and an empty file list replace the manager's
// ones; then the file is loaded and its list read, and an empty sProject of the manager is
// filled from the root's Project attribute. A failing step is passed over.
void LoadAppDeskFile(ManagerState& state, const std::string& file);

// Reads Application/FileChecker/colFiles of the loaded document into the file list; without
// that element says "Error reading file" and leaves the list empty.
void ReadFileList(ManagerState& state);

}  // namespace appdesk::mod_Main
