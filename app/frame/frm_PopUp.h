#pragma once
// The pop-up window of the pavement program: one modeless browser window over the main window
// that shows the program's own pages (progress pages of an analysis with their stop button,
// busy pages, hints, the about page) and the generated report with a toolbar for page set-up,
// printing, print preview and export to a spreadsheet program. Created once at start-up;
// mod_Main's ShowPopUp and HidePopUp show and hide it.
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

#include "app/frame/PopUpBrowser.h"
#include "app/frame/services/PopUpWindow.h"

class QAction;
class QToolBar;

namespace kestravo3 {

class clsHTMLEvents;

// The toolbar's buttons, index 1 to 4: caption, key, tool tip.
struct PopUpToolbarButton {
    const char* caption;
    const char* key;
    const char* toolTip;
};
inline constexpr PopUpToolbarButton kPopUpToolbar[] = {
    {"Setup", "PageSetup", "Page Setup"},
    {"Print", "Print", "Print Report"},
    {"Preview", "PrintPreview", "Print Preview"},
    {"Export", "PrintExport", "Export this Report to Microsoft Excel."},
};

class frm_PopUp : public QWidget, public IPopUpWindow {
public:
    explicit frm_PopUp(QWidget* owner = nullptr);
    ~frm_PopUp() override;

    // Registers the program's pages, shows page 102 and creates the click receiver.
    void Form_Load();

    // The program's own page iPage ("res://" + program folder + program file + "/" + iPage).
    void ShowResourcePage(int32_t iPage) override;
    // The report written by the report command (Report.html in the local data folder); the
    // next document gets scroll bars once.
    void ShowReport();
    // Toolbar buttons 1 to 4.
    void EnablePrintButtons(bool bEnabled) override;
    // A non-empty text becomes sStatusText; then "statustext" of the shown page shows it.
    void SetPopUpStatus(const std::string& sText) override;
    // "progresstext" shows the fraction as "0 %", "progressbox" gets the width fraction x 100
    // (halves to even) "px"; then events run.
    void SetPopUpProgress(float xFraction) override;

    bool bToolbar() const { return bToolbar_; }
    // Shows or hides the toolbar; shown, the browser starts below it (toolbar height + 60
    // twips) and the export button shows only when a spreadsheet program is registered.
    void setBToolbar(bool value);
    bool bBusy() const { return bBusy_; }
    void setBBusy(bool value) override { bBusy_ = value; }
    bool bScroll() const { return bScroll_; }
    void setBScroll(bool value) { bScroll_ = value; }
    const std::string& sStatusText() const { return sStatusText_; }
    void setSStatusText(const std::string& value) { sStatusText_ = value; }

    // A page button's click, by the element's id: "cmdStop" and "Credits".
    void OnPageButtonClick(const std::string& id);
    // The spreadsheet program's registered local server into msSpreadsheetProgram; any error
    // leaves it as it was.
    void FindSpreadsheetProgram();
    const std::string& msSpreadsheetProgram() const { return msSpreadsheetProgram_; }
    // A toolbar button by its key.
    void tbNavBar_ButtonClick(const std::string& key);
    // After each navigation: buttons bound, the status written again.
    void wbReport_DocumentComplete();
    // Whether the next document shows scroll bars: once after ShowReport, else by bScroll.
    bool GetHostInfo();

    // What ShowPopUp and HidePopUp set.
    void setToolbarVisible(bool visible) override { setBToolbar(visible); }
    void setSizeTwips(int width, int height) override;
    void setCaption(const QString& caption) override;
    void showModeless() override;
    void hidePopUp() override;
    // The program's own closing (it ends): allowed unless busy.
    void UnloadByProgram() { programUnload_ = true; }

    IPopUpBrowser& wbReport() const { return *wbReport_; }
    QToolBar* tbNavBar() const { return tbNavBar_; }
    // Toolbar button 1 to 4 (nullptr outside).
    QAction* toolbarButton(int index) const;
    clsHTMLEvents* mo_HTMLEvents() const { return mo_HTMLEvents_.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The owner's window activated while it is disabled under the shown pop-up (a click on it):
    // the pop-up takes the activation back, so that its page keeps the keys and the first click.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeBrowser();
    // Sized to the available area of the owner's screen and moved whole onto it: centred the
    // first time, afterwards only as far as it must.
    void fitOnScreen();
    std::string reportPath() const;

    QPointer<QWidget> owner_;
    QToolBar* tbNavBar_ = nullptr;
    QAction* buttons_[4] = {};
    std::unique_ptr<IPopUpBrowser> wbReport_;
    std::unique_ptr<clsHTMLEvents> mo_HTMLEvents_;
    bool bToolbar_ = false;
    bool bBusy_ = false;
    bool bScroll_ = false;
    bool mbReportPending_ = false;
    bool shownOnce_ = false;
    bool programUnload_ = false;
    std::string sStatusText_;
    // The progress the shown page holds (written again only when it changes; a new page has none).
    std::string sShownProgress_, sShownProgressWidth_;
    void forgetShownProgress() { sShownProgress_.clear(), sShownProgressWidth_.clear(); }
    std::string msSpreadsheetProgram_;
};

}  // namespace kestravo3
