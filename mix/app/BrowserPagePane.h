/*
 * Adapts one BrowserPane widget to the IPagePane interface: calls go down to the widget, and its
 * signals come back through the callbacks inherited from the interface. The role given at
 * construction decides the host rules and does not change afterwards.
 */
#pragma once
// The page pane of the program's windows on the embedded browser.
#include "mix/app/PagePane.h"

namespace platform::browser {
class BrowserPane;
}

namespace ovvanto1 {

class BrowserPagePane : public IPagePane {
public:
    BrowserPagePane(PaneRole role, QWidget* parent);
    ~BrowserPagePane() override;

    QWidget* widget() override;
    void Navigate(const std::string& address) override;
    std::string LocationURL() const override;
    void ExecWB(int32_t cmdId, int32_t execOption) override;
    int32_t QueryStatusWB(int32_t cmdId) const override;
    std::vector<PageInput> TextInputs() const override;
    bool HasElement(const std::string& id) const override;
    void SetElementStyle(const std::string& id, const std::string& property, const std::string& value) override;
    void SetElementText(const std::string& id, const std::string& text) override;
    void BindButtons(const std::string& lookupName) override;
    void ReloadFirstImage() override;
    bool ShowsContent() const override;
    void ReportNextPaint() override;

    platform::browser::BrowserPane& pane() const { return *pane_; }

private:
    PaneRole role_;
    // Created with the constructor's parent and not deleted by this class; the Qt parent destroys
    // it, so it must not be used after that.
    platform::browser::BrowserPane* pane_;
};

}  // namespace ovvanto1
