#pragma once
// What the child forms and the hosting routines reach of the main window's HTML pop-up
// (frm_PopUp), through one small interface the pop-up implements (tests use a recording double).
#include <QString>

#include <string>

namespace kestravo3 {

class IPopUpWindow {
public:
    virtual ~IPopUpWindow();

    // The program's own HTML resource page (108 busy, 109 to 112 hints).
    virtual void ShowResourcePage(int32_t page) = 0;
    // Keeps a non-empty text as the status text and writes the kept one into "statustext".
    virtual void SetPopUpStatus(const std::string& text) = 0;
    // The fraction done, into "progresstext" and the width of "progressbox".
    virtual void SetPopUpProgress(float fraction) = 0;
    virtual void EnablePrintButtons(bool enabled) = 0;
    virtual void setBBusy(bool busy) = 0;

    // What ShowPopUp and HidePopUp set: toolbar, size (twips), caption; shown modeless with the
    // main window as owner; hidden.
    virtual void setToolbarVisible(bool visible) = 0;
    virtual void setSizeTwips(int width, int height) = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual void showModeless() = 0;
    virtual void hidePopUp() = 0;
};

extern IPopUpWindow* gPopUp;

}  // namespace kestravo3
