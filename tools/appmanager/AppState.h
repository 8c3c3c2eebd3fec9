#pragma once
// What one application manager process shares between its manager objects, its window and its
// file checker: the event log, the XML reader and the file list it loaded, and the current
// manager, whose fields the loader and the checker read.
#include <memory>
#include <string>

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
};

struct AppState {
    std::shared_ptr<EventLogPort> eventLog;
    std::shared_ptr<clsXMLFunctions> reader;
    std::shared_ptr<colFiles> files;
    std::shared_ptr<CurrentManager> manager;
};

// The process's one state.
AppState& appState();

}  // namespace appdesk
