#pragma once
// The manager object that a client creates (projAppManager.clsAppManager): the client hands it
// its title, program, folder, event log and application manager file, and shows the window's
// Event Log or File Checker section. Run alone, the program makes one itself. Each object keeps
// its client's log, reader, file list and file library for itself (ManagerState).
#include <memory>
#include <string>

#include "platform/automation/Dispatch.h"
#include "tools/appmanager/AppState.h"
#include "tools/appmanager/frm_Main.h"

namespace appdesk {

class clsAppManager : public platform::automation::Dispatch, public ManagerFields {
public:
    using Variant = platform::automation::Variant;

    clsAppManager();
    ~clsAppManager() override;  // Class_Terminate

    void CloseApp();
    // Raises to the caller without a window (before StartApp) or without a window library.
    void ShowForm();
    std::shared_ptr<EventLogPort> clsEventLog() const { return state_->eventLog; }
    // This manager's event log; raises without a window.
    void clsEventLog(std::shared_ptr<EventLogPort> log);
    int16_t iStartSection() const noexcept { return iStartSection_; }
    void iStartSection(int16_t value) noexcept { iStartSection_ = value; }
    const std::string& sTitle() const noexcept { return sTitle_; }
    void sTitle(std::string value);
    // Raises without a window.
    void SetSection(int16_t ai_eSection);
    std::string sAppDeskFile() const override { return sAppDeskFile_; }
    void sAppDeskFile(std::string value);
    void StartApp();
    std::string sProject() const override { return sProject_; }
    void sProject(std::string value) override { sProject_ = std::move(value); }
    const std::string& sModuleName() const noexcept { return sModuleName_; }
    void sModuleName(std::string value) { sModuleName_ = std::move(value); }
    std::string sApplicationPath() const override { return sApplicationPath_; }
    void sApplicationPath(std::string value) { sApplicationPath_ = std::move(value); }

    frm_Main* window() const noexcept { return window_.get(); }
    // What this manager holds for its client.
    const std::shared_ptr<ManagerState>& state() const noexcept { return state_; }

    const platform::automation::MemberTable& memberTable() const override;

private:
    frm_Main& requireWindow() const;
    void windowClosed();
    // Late-bound faces.
    Variant clsEventLogValue() const;
    void setClsEventLogValue(std::shared_ptr<platform::automation::Dispatch> log);
    std::string sTitleValue() const { return sTitle_; }
    std::string sProjectValue() const { return sProject_; }
    void letSProject(std::string v) { sProject_ = std::move(v); }
    std::string sModuleNameValue() const { return sModuleName_; }
    void letSModuleName(std::string v) { sModuleName_ = std::move(v); }
    std::string sApplicationPathValue() const { return sApplicationPath_; }
    void letSApplicationPath(std::string v) { sApplicationPath_ = std::move(v); }
    std::string sAppDeskFileValue() const { return sAppDeskFile_; }
    void letSAppDeskFile(std::string v) { sAppDeskFile(std::move(v)); }
    void letSTitle(std::string v) { sTitle(std::move(v)); }
    int16_t iStartSectionValue() const { return iStartSection_; }
    void letIStartSection(int16_t v) { iStartSection_ = v; }

    struct WindowDeleter {
        void operator()(frm_Main* w) const;
    };
    std::shared_ptr<ManagerState> state_ = std::make_shared<ManagerState>();
    std::unique_ptr<frm_Main, WindowDeleter> window_;
    int16_t iStartSection_ = 0;
    std::string sTitle_;
    std::string sAppDeskFile_;
    std::string sProject_;
    std::string sModuleName_;
    std::string sApplicationPath_;
};

namespace mod_Main {
// The program's entry. Serving a client, it returns at once; alone it makes a manager and an
// empty event log, shows the Event Log section and loads the file named by the command line.
// False when the program is to end at once (no event log could be made). Alone, `own` receives
// the program's manager, which the caller keeps for the run.
bool Main(bool serving, const std::string& commandLine, std::shared_ptr<clsAppManager>& own);
}  // namespace mod_Main

}  // namespace appdesk
