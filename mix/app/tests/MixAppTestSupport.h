#pragma once
// The mix program in a test: a program folder of the document model's installed data, the
// user's folders, registry and runtime folder of the test's own, recording panes in place of
// the browser, and a driver that answers the modal boxes and dialogs the program shows.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mix/app/tests/RecordingPane.h"
#include "mix/model/tests/AppTestSupport.h"

namespace ovvanto1 {
class frm_Main;
}
namespace platform::browser {
class BrowserPane;
}

namespace ovvanto1::testing {

// Answers modal windows as they open: message boxes with the queued answers (else No, OK or
// Cancel, whichever the box has), file dialogs and other dialogs with the queued actions (else
// rejected). Every box is recorded.
class ModalDriver : public QObject {
public:
    struct Box {
        std::string title;
        std::string text;
    };
    ModalDriver();
    std::vector<Box> boxes;
    std::deque<int32_t> answers;
    // Answers given as a user gives them (a key typed into the box, a click on a button); used
    // before the queued answers.
    std::deque<std::function<void(QMessageBox&)>> boxActions;
    std::deque<std::function<void(QFileDialog&)>> fileActions;
    std::deque<std::function<void(QDialog&)>> dialogActions;
    int fileDialogs = 0;
    int dialogs = 0;
    std::vector<std::string> proposedNames;  // the name each save dialog proposed
    std::function<void()> onBox;             // runs as each message box opens

private:
    void poll();
    QTimer timer_;
    QPointer<QMessageBox> answered_;  // a box whose answer is on its way
};

class MixAppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Main with the command line; the main window and its recording pane.
    void start(const std::string& commandLine = {});
    frm_Main& window() const;
    RecordingPane& pane() const { return *mainPane; }
    // A valid project file in the test folder, saved from the template.
    std::string projectFile(const std::string& name) const;
    std::string damagedFile(const std::string& name) const;
    std::filesystem::path folder() const { return program_->folder; }
    std::string local() const { return program_->local().string() + "/"; }

    std::unique_ptr<ovvantodom::testing::ProgramFolder> program_;
    std::unique_ptr<ModalDriver> driver;
    RecordingPane* mainPane = nullptr;
    RecordingPane* popUpPane = nullptr;
    std::filesystem::path runtime_;
    ovtest::ScopedEnv env_;
};

// The test application, with the browser engine's start-up done before it is made.
void ensureApplication();

// Lets events run for a while.
void waitEvents(int ms);
// The embedded browser of a window's pane (the program's own panes only).
platform::browser::BrowserPane& browserOf(IPagePane& pane);
// Waits until the pane's page has loaded, then lets it paint for a while.
void settlePane(IPagePane& pane, int paintMs);

}  // namespace ovvanto1::testing
