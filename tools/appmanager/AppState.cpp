/*
 * Keeps the process's single state, built at the first call of appState.
 */
#include "tools/appmanager/AppState.h"

#include "tools/appmanager/clsXMLFunctions.h"
#include "tools/appmanager/colFiles.h"

namespace appdesk {

AppState& appState() {
    static AppState state;
    return state;
}

}  // namespace appdesk
