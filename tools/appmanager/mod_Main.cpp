/*
 * Fills one manager's state from the application manager file: a new reader and an empty file list
 * first, then the document, then its file list, and last the project name. Each step has its own
 * passOver, so a step that throws leaves what the earlier ones set and does not keep the later
 * ones from their turn.
 */
#include "tools/appmanager/mod_Main.h"

#include "shared/utility/MessageBoxHook.h"
#include "tools/appmanager/PassOver.h"
#include "tools/appmanager/clsXMLFunctions.h"
#include "tools/appmanager/colFiles.h"

namespace appdesk::mod_Main {

namespace {
constexpr const char* kTitle = "Application Manager";

}  // namespace

void LoadAppDeskFile(ManagerState& state, const std::string& file) {
    passOver([&] {
        state.reader = std::make_shared<clsXMLFunctions>();
        state.reader->clsEventLog(state.eventLog);
    });
    passOver([&] { state.files = std::make_shared<colFiles>(); });
    if (file.empty()) return;
    // Remains false if LoadXMLData throws, so that case ends like a returned false: with the new
    // empty list.
    bool loaded = false;
    passOver([&] { loaded = state.reader->LoadXMLData(platform::automation::Variant(file)); });
    if (!loaded) return;
    passOver([&] { ReadFileList(state); });
    passOver([&] {
        // Has its own passOver, so the project name is still filled when reading the list failed.
        if (state.manager && state.manager->sProject().empty()) {
            const auto document = state.reader->clsXMLDOM();
            state.manager->sProject(state.reader->GetAttribute(document->document()->documentElement(), "Project"));
        }
    });
}

void ReadFileList(ManagerState& state) {
    const auto node = state.reader->SelectNode("Application/FileChecker/colFiles");
    if (!node) {
        ovutillib::showMessageBox("Error reading file", ovutillib::msgbox::Exclamation, kTitle);
        return;
    }
    auto target = std::static_pointer_cast<platform::automation::Dispatch>(state.files);
    platform::xml::Node start = node;
    state.reader->ReadFromDOM(target, {}, &start);
}

}  // namespace appdesk::mod_Main
