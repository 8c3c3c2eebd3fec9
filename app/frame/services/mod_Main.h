#pragma once
// The hosting routines of the main window that the child forms and the views call: showing a
// child form in the client area, the location label, moving the focus out of a form, and the
// pop-up window. They reach the main window and the pop-up through gMainWindow and gPopUp, and
// do nothing while those are not set.
#include <QString>

#include <string>

#include "app/frame/services/IGUIForm.h"

namespace kv3dom {
class Project;
}

namespace kestravo3 {

// The child form shown in the client area; nullptr before the first ShowChildForm.
extern IGUIForm* gCurrentForm;

// Shows the form in the client area: a form of another class than the one shown replaces it
// (hidden first, then placed at 0,0, sized to the client area and shown without the focus);
// then the form's title, the current form and the scroll ranges (xMinHeight less 12, xMinWidth,
// the form's height and width).
void ShowChildForm(IGUIForm& form);
// The client area's scroll ranges again for the form shown, whose minimum size changed (a grid
// grew to its cells); the form goes back to the top left as when it was shown. Nothing for a
// form not shown.
void RefitShownForm(IGUIForm& form);
void ShowFormNoFocus(QWidget& form);
// lblLocation becomes one blank followed by the title.
void SetLocationLabel(const std::string& title);
// From cmdTab's focus handler: the focus came from the main window (flag set): clear the flag
// and move on to the form's first control. Otherwise focusKey (GetFocusKey) tells how it came:
// 1 Tab: the strategy list (the contents tree when the list is hidden); 2 Shift+Tab: the
// validation tree (likewise); anything else does nothing.
void HandleFormTab(bool& bExternalTab, int16_t focusKey);
// Toolbar, size in pixels (width x giTwipsPerPixelX twips, height likewise), caption; shown
// modeless; the main window disabled.
void ShowPopUp(const std::string& caption, bool bToolbar, float width, float height);
// The main window enabled, the pop-up hidden.
void HidePopUp();

// --- the main window's caption and the save question (mod_MainDocuments.cpp)
// The caption: the title without a project; else the file name (or "Untitled"), " *" while
// changed, " - " and the title. Assigned only when it differs.
void UpdateMainCaption(const kv3dom::Project* project);
// The caption UpdateMainCaption gives.
std::string MainCaption(const kv3dom::Project* project);
// Asks whether to save the open project: No (7) without asking when there is none or it is
// unchanged; else the box's answer (Yes 6, No 7, Cancel 2).
int32_t PromptSaveChanges();

}  // namespace kestravo3
