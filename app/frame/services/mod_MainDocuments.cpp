/*
 * Builds the main window's caption and asks about unsaved work. Both take the file name and
 * changed flag from a project, but the caption's project comes from the caller while the question
 * looks at the first one in gApplication.
 */
#include "app/frame/services/MainWindowHost.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/clsOVFileLibrary.h"

namespace kestravo3 {

// A changed project in a file named road.dat gives "road.dat * - " and the title; a project
// without a file starts with "Untitled".
std::string MainCaption(const kv3dom::Project* project) {
    if (!project) return gsTitle;
    std::string name = ovutillib::clsOVFileLibrary().GetNoPath(project->sFile());
    if (name.empty()) name = "Untitled";
    if (project->bChanged()) name += " *";
    return name + " - " + gsTitle;
}

void UpdateMainCaption(const kv3dom::Project* project) {
    if (!gMainWindow || !gMainWindow->mainWindow()) return;
    QWidget* window = gMainWindow->mainWindow();
    const QString caption = QString::fromStdString(MainCaption(project));
    if (window->windowTitle() != caption) window->setWindowTitle(caption);
}

int32_t PromptSaveChanges() {
    constexpr int32_t kNo = 7;
    auto projects = gApplication ? gApplication->Projects() : nullptr;
    if (!projects || projects->Count() == 0) return kNo;
    // The collection is indexed from 1, so this is the first project.
    auto project = projects->Item(platform::automation::Variant(int32_t{1}));
    if (!project || !project->bChanged()) return kNo;
    const std::string file = project->sFile();
    const std::string prompt =
        file.empty() ? "This project has not been saved. Do you want to save it now?"
                     : "This project has not been saved: \"" + file + "\".\r\nDo you want to save it now?";
    // The buttons and the icon are combined into one style value, 3 | 48 = 51.
    constexpr int32_t kYesNoCancel = 3, kWarning = 48;
    return ovutillib::showMessageBox(prompt, kYesNoCancel | kWarning, gsTitle + " : " + "Save Changes?");
}

}  // namespace kestravo3
