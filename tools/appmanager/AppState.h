#pragma once
// What a manager object holds for its own client, and the little that is the process's.
// Each client's manager keeps its own event log, XML reader, file list and file library (in
// ManagerState), which its window, its loader and its file checker use: one client's events
// and files never reach another's. The process keeps only its install's library folder and
// the server's hook for unloaded windows.
#include <functional>
#include <memory>
#include <string>

#include "shared/utility/clsOVFileLibrary.h"
#include "tools/appmanager/EventLogPort.h"

namespace appdesk {

class clsXMLFunctions;
class colFiles;

// The fields of a manager object that the loader and the file checker use.
class ManagerFields {
public:
    virtual ~ManagerFields() = default;
    virtual std::string sProject() const = 0;
    virtual void sProject(std::string value) = 0;
    virtual std::string sApplicationPath() const { return {}; }
    virtual std::string sAppDeskFile() const { return {}; }
};

// One manager object's state.
struct ManagerState {
    std::shared_ptr<EventLogPort> eventLog;
    std::shared_ptr<clsXMLFunctions> reader;
    std::shared_ptr<colFiles> files;
    std::shared_ptr<ovutillib::clsOVFileLibrary> fileLibrary;
    // The manager that owns this state; none once it has gone (an answer of its client may
    // still come in after that).
    ManagerFields* manager = nullptr;
};

struct AppState {
    // The install's folder of component libraries, with a trailing separator (the path macros
    // "@QControls" and "@OShared"); the program's folder's sibling "lib" when empty.
    std::string libraryFolder;
    // Told when a window was unloaded (the server then sees whether it may end).
    std::function<void()> windowUnloaded;
};

// The process's state.
AppState& appState();

}  // namespace appdesk
