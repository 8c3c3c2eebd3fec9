#pragma once
// The main window of the pavement program. It registers itself as the program's running
// instance (a second start hands it its command line), shows one child form at a time in its
// client area and ends the program when it unloads.
#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/services/MainWindowHost.h"

namespace ovutillib {
class clsOVSubclass;
namespace instance {
class InstanceServer;
}
}  // namespace ovutillib

namespace kestravo3 {

// The window class by which a second instance finds the main window.
inline constexpr const char* kMainWindowClass = "frm_MDI";

class frm_MDI : public QMainWindow, public IMainWindowHost {
public:
    frm_MDI();
    ~frm_MDI() override;

    // The load handler: builds the window and starts listening for a second instance.
    virtual void Form_Load();
    // Derives the enabled state of every command from the program state.
    virtual void EnableControls();
    virtual void LayoutMainWindow();
    // Runs a command of the menus and toolbars by its key.
    virtual void MenuAction(const std::string& sKey);
    // Opens project files: the single name when one was handed over, else the names.
    virtual void OpenProjectFiles(const std::string& sFile, int32_t iNumFiles, const std::vector<std::string>& sFiles);
    // The validation tree's window (0 while the window has none).
    virtual int32_t tvValidationHandle() const;

    // What the hosting routines reach of the main window.
    QWidget* mainWindow() override { return this; }
    QWidget* clientArea() override { return client_; }
    int clientScaleWidth() const override;
    int clientScaleHeight() const override;
    void setLocationCaption(const QString& caption) override { location_ = caption; }
    QString locationCaption() const { return location_; }
    void setScrollRanges(int, int, int, int) override {}
    void SetScrollbars() override {}
    bool strategyListVisible() const override { return false; }
    void focusStrategyList() override {}
    bool validationTreeVisible() const override { return false; }
    void focusValidationTree() override {}
    void focusContentsTree() override {}
    int contentsNodeCount() const override { return 0; }
    bool contentsNodeExists(const std::string&) const override { return false; }
    void addContentsNode(const std::string&, const std::string&, const std::string&) override {}
    void removeContentsNode(const std::string&) override {}
    void setMainWindowEnabled(bool enabled) override { setEnabled(enabled); }
    void EnableComparisonTools(bool, bool, bool) override {}
    bool strategyStopEnabled() const override { return false; }

    // A second instance's command line arrived; it brings the window forward and opens the
    // files of a text longer than one character. True: the text was taken.
    virtual bool HandOver(const std::u16string& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class CopyDataClient;
    QWidget* client_ = nullptr;
    QString location_;
    std::shared_ptr<CopyDataClient> copyData_;
    std::unique_ptr<ovutillib::clsOVSubclass> subclass_;
    std::unique_ptr<ovutillib::instance::InstanceServer> instance_;
    int32_t hWnd_ = 0;
};

}  // namespace kestravo3
