#pragma once
// The manager's window: section buttons on the left, one panel per section on the right; the
// Event Log section lists the log's events newest first with the details of the selected one,
// and the File Checker section checks the listed files and shows each one's findings.
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/automation/Events.h"
#include "shared/eventlog/colEvents.h"
#include "tools/appmanager/AppState.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace appdesk {

enum eSection : int16_t { SSupport = 0, SOptions = 1, SEventLog = 2, SFileChecker = 3 };

class frm_Main : public QWidget {
public:
    // The window of the manager whose state it shows and checks.
    explicit frm_Main(std::shared_ptr<ManagerState> state);
    ~frm_Main() override;

    // Loads the window on first use (Form_Load); later calls do nothing.
    void ensureLoaded();
    bool loaded() const noexcept { return loaded_; }
    // Unloads the window: hidden, no longer loaded, no longer listing the log.
    void unload();

    void ShowSection(int16_t iSection, bool bSetOption);
    int16_t currentSection() const noexcept { return currentSection_; }

    const std::shared_ptr<ovevent::colEvents>& colEvents() const noexcept { return mcolEvents_; }
    void colEvents(std::shared_ptr<ovevent::colEvents> col);
    void FillEventList();
    static std::string FirstLine(const std::string& text);

    // The caller watch: on when its manager had a sProject when the window loaded.
    bool watchOn() const noexcept { return watchOn_; }
    // The caller is gone: the watch goes off and the manager closes.
    void callerGone();
    // Runs when the window was unloaded by closing it (not by CloseApp).
    void setClosedHandler(std::function<void()> handler) { closed_ = std::move(handler); }

    void CheckFiles();

    // The number of windows loaded and not yet destroyed, in this process.
    static int loadedCount() noexcept;

    // The controls, for the program's tests.
    QPushButton* sectionButton(int index) const { return option1_[index]; }
    QWidget* panel(int index) const { return picture1_[index]; }
    QPushButton* clearLogButton() const { return cmdEvent_; }
    QListWidget* eventList() const { return lboxEvent_; }
    QGroupBox* detailsFrame() const { return fraEL_; }
    QLabel* eventIcon(int index) const { return imgEL_[index]; }
    QLabel* eventLabel(int index) const { return lblEL_[index]; }
    QPlainTextEdit* descriptionBox() const { return txtEVDescription_; }
    QPushButton* fileCheckerButton(int index) const { return cmdFC_[index]; }
    QListWidget* fileList() const { return lboxFCFile_; }
    QLabel* fileLabel(int index) const { return lblFC_[index]; }

    // Handlers, as the forms toolkit names them.
    void Option1_Click(int index);
    void Form_Resize();
    void placeEventTexts();
    void Picture1_Resize(int index);
    void lboxEvent_Click();
    void cmdEvent_Click(int index);
    void cmdFC_Click(int index);
    void lboxFCFile_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void EventAdded(const std::string& sKey);
    void blankEventDetails();
    bool placeControl(const std::string& progId);

    std::shared_ptr<ManagerState> state_;
    std::array<QPushButton*, 4> option1_{};
    QButtonGroup* optionGroup_ = nullptr;
    std::array<QWidget*, 4> picture1_{};
    QPushButton* cmdEvent_ = nullptr;
    QListWidget* lboxEvent_ = nullptr;
    QGroupBox* fraEL_ = nullptr;
    std::array<QLabel*, 3> imgEL_{};
    std::array<QLabel*, 7> lblEL_{};
    QPlainTextEdit* txtEVDescription_ = nullptr;
    std::array<QPushButton*, 2> cmdFC_{};
    QListWidget* lboxFCFile_ = nullptr;
    std::array<QLabel*, 3> lblFC_{};

    int16_t currentSection_ = 0;
    bool busy_ = false;
    bool gone_ = false;
    bool watchOn_ = false;
    bool loaded_ = false;
    std::shared_ptr<ovevent::colEvents> mcolEvents_;
    platform::automation::Event<std::string>::Connection eventAdded_;
    std::function<void()> closed_;
};

namespace mod_Main {
// Sets a control's size (in twips), ignoring changes of 20 twips or less; -1 keeps a side.
void ResizeControl(QWidget& control, float width, float height);
}  // namespace mod_Main

}  // namespace appdesk
