/*
 * Runs the whole mix program inside a test process and takes it down again after each test. SetUp
 * builds the program folder and environment, installs a factory that hands out recording panes,
 * and starts the driver; a test then calls start(), which fills the globals that window() reads.
 * Modal windows block the test's own code, so ModalDriver answers them from a timer, taking
 * answers and actions from queues the test fills beforehand. TearDown undoes these steps while the
 * objects they depend on still exist.
 */
#include "mix/app/tests/MixAppTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>

#include "mix/app/BrowserPagePane.h"
#include "mix/app/ProgramPages.h"
#include "mix/app/frm_Main.h"
#include "mix/app/mod_Globals.h"
#include "mix/app/mod_Main.h"
#include "mix/model/Application.h"
#include "mix/model/Project.h"
#include "platform/browser/BrowserEngine.h"
#include "platform/browser/BrowserPane.h"
#include "platform/forms/MessageBox.h"
#include "shared/utility/CompressedContainer.h"
#include "shared/utility/clsOVzlib.h"

namespace ovvanto1::testing {

namespace fs = std::filesystem;

void ensureApplication() {
    // QApplication keeps references to argc and argv, so they are static and outlive this call.
    static int argc = 1;
    static char name[] = "ovvanto1_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        platform::browser::initBrowserEngine();
        // Qt requires this attribute to be set before the application object is constructed.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        auto* a = new QApplication(argc, argv);
        a->setQuitOnLastWindowClosed(false);
        InstallEventHooks(true);
        RegisterProgramPages();
        return a;
    }();
    (void)app;
}

ModalDriver::ModalDriver() {
    // A modal window runs its own event loop inside the call that opened it, and this timer keeps
    // firing there.
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start();
}

void ModalDriver::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    // Message boxes and file dialogs are QDialogs too, so the general QDialog case has to come
    // last.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        boxes.push_back({box->windowTitle().toStdString(), box->text().toStdString()});
        // Runs before the queue is read, so the callback can still push the answer for this very
        // box.
        if (onBox) onBox();
        std::vector<int32_t> wanted;
        // One queued answer is used up per box, even when no button matches it: with Yes queued, a
        // box that has just OK gets OK.
        if (!answers.empty()) {
            wanted.push_back(answers.front());
            answers.pop_front();
        }
        for (int32_t a : {platform::forms::msgbox::No, platform::forms::msgbox::OK, platform::forms::msgbox::Cancel})
            wanted.push_back(a);
        // The order of the answers decides, not that of the buttons: without a queued answer, a
        // box with OK and Cancel gets OK.
        for (int32_t a : wanted)
            for (QAbstractButton* b : box->buttons())
                if (platform::forms::answerOfButton(b) == a) {
                    b->click();
                    return;
                }
        box->reject();
        return;
    }
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        ++fileDialogs;
        if (files->acceptMode() == QFileDialog::AcceptSave) {
            const QStringList selected = files->selectedFiles();
            proposedNames.push_back(selected.isEmpty() ? std::string()
                                                       : fs::path(selected.front().toStdString()).filename().string());
        }
        if (fileActions.empty()) {
            files->reject();
            return;
        }
        // Copied before pop_front, which destroys the queued function.
        auto action = fileActions.front();
        fileActions.pop_front();
        action(*files);
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        ++dialogs;
        if (dialogActions.empty()) {
            dialog->reject();
            return;
        }
        auto action = dialogActions.front();
        dialogActions.pop_front();
        action(*dialog);
    }
}

void MixAppTest::SetUp() {
    ensureApplication();
    program_ = std::make_unique<ovvantodom::testing::ProgramFolder>();
    // The program's own page style sheet in place of the model tests' fixture.
    fs::copy_file(fs::path(VANTO_PROGRAM_FOLDER) / "Stylesheets" / "Main.xsl",
                  program_->program / "Stylesheets" / "Main.xsl", fs::copy_options::overwrite_existing);
    runtime_ = ovtest::shortFolder("run");
    env_.set("XDG_RUNTIME_DIR", runtime_.string());
    RegisterLinkedClasses(program_->program.string() + "/");
    setPaneFactory([this](PaneRole role, QWidget* parent) -> std::unique_ptr<IPagePane> {
        // The caller owns the pane; mainPane and popUpPane merely point at it and dangle once it
        // is destroyed.
        auto pane = std::make_unique<RecordingPane>(parent);
        (role == PaneRole::Main ? mainPane : popUpPane) = pane.get();
        // The busy pop-up's page loads at once, as the program's own resource page does.
        pane->completeOnNavigate = role == PaneRole::PopUp;
        return pane;
    });
    driver = std::make_unique<ModalDriver>();
}

void MixAppTest::TearDown() {
    // Null when a test never called start().
    if (go_frmMain) {
        if (go_frmMain->mo_Project) go_frmMain->mo_Project->SetbChanged(false);
        go_frmMain->close();
    }
    QCoreApplication::processEvents();
    ResetGlobals();
    QCoreApplication::processEvents();
    driver.reset();
    // The factory captured this fixture and must not outlive it.
    setPaneFactory({});
    std::error_code ec;
    fs::remove_all(runtime_, ec);
    program_.reset();
}

void MixAppTest::start(const std::string& commandLine) {
    Main(commandLine);
    QCoreApplication::processEvents();
}

frm_Main& MixAppTest::window() const { return *go_frmMain; }

std::string MixAppTest::projectFile(const std::string& name) const {
    const fs::path path = program_->folder / name;
    auto app = program_->application();
    app->CreateNewProject(true);
    if (!app->CurrentProject()->SaveFile(path.string())) ADD_FAILURE() << "cannot save " << path;
    return path.string();
}

std::string MixAppTest::damagedFile(const std::string& name) const {
    const fs::path path = program_->folder / name;
    ovtest::writeFile(path, "not a project");
    return path.string();
}

void waitEvents(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

// Throws std::bad_cast for a RecordingPane, so call setPaneFactory({}) before start().
platform::browser::BrowserPane& browserOf(IPagePane& pane) { return dynamic_cast<BrowserPagePane&>(pane).pane(); }

// Gives up after 30 seconds without reporting a failure, so callers must check the page
// themselves.
void settlePane(IPagePane& pane, int paintMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 && browserOf(pane).busy()) waitEvents(10);
    waitEvents(paintMs);
}

}  // namespace ovvanto1::testing
