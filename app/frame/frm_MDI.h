#pragma once
// The main window of the pavement program. It registers itself as the program's running
// instance (a second start hands it its command line), shows one child form at a time in its
// client area and ends the program when it unloads.
#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ovutillib {
class clsOVSubclass;
namespace instance {
class InstanceServer;
}
}  // namespace ovutillib

namespace kestravo3 {

// The window class by which a second instance finds the main window.
inline constexpr const char* kMainWindowClass = "frm_MDI";

class frm_MDI : public QMainWindow {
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

    // The area the child forms fill.
    QWidget* clientArea() const { return client_; }

    // A second instance's command line arrived; it brings the window forward and opens the
    // files of a text longer than one character. True: the text was taken.
    virtual bool HandOver(const std::u16string& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class CopyDataClient;
    QWidget* client_ = nullptr;
    std::shared_ptr<CopyDataClient> copyData_;
    std::unique_ptr<ovutillib::clsOVSubclass> subclass_;
    std::unique_ptr<ovutillib::instance::InstanceServer> instance_;
    int32_t hWnd_ = 0;
};

}  // namespace kestravo3
