#pragma once
// What one application manager process shares between its manager objects, its window and its
// file checker: the event log, the XML reader and the file list it loaded, and the current
// manager, whose fields the loader and the checker read.
#include <functional>
#include <memory>
#include <string>

#include "shared/utility/clsOVFileLibrary.h"
#include "tools/appmanager/EventLogPort.h"

namespace appdesk {

class clsXMLFunctions;
class colFiles;

// The fields of the current manager object that the loader and the file checker use.
class CurrentManager {
public:
    virtual ~CurrentManager() = default;
    virtual std::string sProject() const = 0;
    virtual void sProject(std::string value) = 0;
    virtual std::string sApplicationPath() const { return {}; }
    virtual std::string sAppDeskFile() const { return {}; }
};

struct AppState {
    std::shared_ptr<EventLogPort> eventLog;
    std::shared_ptr<clsXMLFunctions> reader;
    std::shared_ptr<colFiles> files;
    std::shared_ptr<CurrentManager> manager;
    std::shared_ptr<ovutillib::clsOVFileLibrary> fileLibrary;
    // The install's folder of component libraries, with a trailing separator (the path macros
    // "@QControls" and "@OShared"); the program's folder's sibling "lib" when empty.
    std::string libraryFolder;
    // Told when a window was unloaded (the server then sees whether it may end).
    std::function<void()> windowUnloaded;
};

// The process's one state.
AppState& appState();

}  // namespace appdesk
