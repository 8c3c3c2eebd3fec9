#pragma once
// The busy pop-up of the mix program: a small window with a page pane that shows a moving bar
// and a status text while a long page action runs.
#include <QWidget>

class QEventLoop;

#include <memory>
#include <string>

#include "mix/app/PagePane.h"

namespace ovvanto1 {

class frm_PopUp : public QWidget {
    Q_OBJECT
public:
    explicit frm_PopUp(QWidget* parent = nullptr);
    ~frm_PopUp() override;

    void Load();
    void ShowResourcePage(int iPage);
    // A non-empty text becomes sStatusText; the page's "statustext" element shows sStatusText.
    void SetPopUpStatus(const std::string& sText);
    bool bBusy() const { return bBusy_; }
    void SetbBusy(bool value) { bBusy_ = value; }
    const std::string& sStatusText() const { return sStatusText_; }
    void SetsStatusText(const std::string& value) { sStatusText_ = value; }

    // Shown modeless, centred on the screen, owned by the main window. Before its page has
    // drawn once it is shown off the screen; WaitUntilDrawn puts it on.
    void ShowOver(QWidget* owner);
    // Lets events run until the page has loaded, has drawn a frame with its status text and that
    // frame is on the shown window (at most timeoutMs).
    void WaitUntilDrawn(int timeoutMs);
    // Whether the pane shows more than one blank colour.
    bool showsContent() const;
    bool bPageReady() const { return pageReady_; }
    // The page loaded last has drawn a frame with its status text.
    bool bPagePainted() const { return painted_; }
    // The next close is the program's own (at shut-down): it goes ahead.
    void UnloadByProgram() { programUnload_ = true; }

    IPagePane& Browser() const { return *wbReport; }
    std::unique_ptr<IPagePane> wbReport;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DocumentComplete();
    void Painted();
    // The page pane fills the window below its top.
    void sizePane();
    // A window shown for drawing only goes on the screen.
    void putOnScreen();

    bool bBusy_ = false;
    std::string sStatusText_;
    bool programUnload_ = false;
    bool pageReady_ = false;
    bool painted_ = false;
    bool drawnOnce_ = false;  // the page has drawn in this window: it may go on the screen at once
    QEventLoop* waiting_ = nullptr;  // the wait of WaitUntilDrawn, while it runs
};

}  // namespace ovvanto1
