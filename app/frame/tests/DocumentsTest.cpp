// The main window's project documents with the real document model: the name Save As
// proposes, the read-only question, saving, opening (busy page, views, caption, recent files),
// the choice among dropped files, the save question before an open, and failed opens.
#include "app/frame/tests/StartupFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>

#include "app/frame/Views.h"
#include "app/frame/frm_Helper.h"
#include "app/frame/frm_PopUp.h"
#include "app/frame/services/mod_Main.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "model/core/SharedState.h"
#include "model/core/clsProjectInfo.h"
#include "model/core/mod_XML.h"
#include "model/inputs/clsStrategy.h"
#include "model/core/tests/FakeModulusPredictor.h"
#include "platform/forms/MessageBox.h"
#include "shared/eventlog/clsEvent.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/eventlog/colEvents.h"
#include "shared/utility/clsOVMRU.h"

namespace kestravo3::testing {
namespace {

namespace fs = std::filesystem;
using platform::automation::Variant;

// The main window with the documents' own routines; of the commands only "Save" and "SaveAs"
// run, and the views shown are recorded.
class DocumentsMDI : public frm_MDI {
public:
    void SetView(int32_t iView) override { views.push_back(iView); }
    void MenuAction(const std::string& sKey) override {
        actions.push_back(sKey);
        if (sKey == "Save" || sKey == "SaveAs") frm_MDI::MenuAction(sKey);
    }
    std::vector<int32_t> views;
    std::vector<std::string> actions;
};

// Answers the save dialogs as they open: each action gets the dialog and the name it proposes.
// The dialog's own overwrite question is answered Yes; the program's boxes get the answers
// queued for them, as a user gives them (a key or a click), and are recorded.
class SaveDialogs : public QObject {
public:
    using Action = std::function<void(QFileDialog&)>;
    using Answer = std::function<void(QMessageBox&)>;
    SaveDialogs() {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (box == answered_) return;  // its answer is on its way
            answered_ = box;
            if (qobject_cast<QFileDialog*>(box->parentWidget())) {  // the dialog's own overwrite question
                for (QAbstractButton* b : box->buttons())
                    if (box->buttonRole(b) == QMessageBox::YesRole) b->click();
                return;
            }
            shownBoxes.push_back(box->windowTitle().toStdString() + " | " + box->text().toStdString());
            if (answers.empty()) {  // unexpected: its last button ends it
                box->buttons().back()->click();
                return;
            }
            Answer a = answers.front();
            answers.pop_front();
            a(*box);
            return;
        }
        auto* files = qobject_cast<QFileDialog*>(modal);
        if (!files) return;
        auto* nameEdit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        proposals.push_back(nameEdit ? nameEdit->text().toStdString() : std::string());
        if (actions.empty()) {
            files->reject();
            return;
        }
        Action a = actions.front();
        actions.pop_front();
        a(*files);
    }
    static Action choose(const std::string& path) {
        return [path](QFileDialog& d) {
            d.selectFile(QString::fromStdString(path));
            QMetaObject::invokeMethod(&d, "accept", Qt::QueuedConnection);
        };
    }
    // The key of a button's underlined letter, typed into the box.
    static Answer press(Qt::Key key) {
        return [key](QMessageBox& box) { QTest::keyClick(&box, key); };
    }
    // A click on the button of an answer.
    static Answer click(int32_t answer) {
        return [answer](QMessageBox& box) {
            for (QAbstractButton* b : box.buttons())
                if (platform::forms::answerOfButton(b) == answer) QTest::mouseClick(b, Qt::LeftButton);
        };
    }
    std::deque<Action> actions;
    std::vector<std::string> proposals;
    std::deque<Answer> answers;
    std::vector<std::string> shownBoxes;

private:
    QTimer timer_;
    QPointer<QMessageBox> answered_;
};

class Kv3DocumentsTest : public Kv3StartupTest {
protected:
    void SetUp() override {
        Kv3StartupTest::SetUp();
        storeQuietStartOptions();
        window = startWindow<DocumentsMDI>(programFolder());
        ASSERT_TRUE(window);
        boxes.clear();
        files = dir / "files";
        fs::create_directories(files);
    }
    void TearDown() override {
        window = nullptr;
        Kv3StartupTest::TearDown();
    }
    // A new project from the template, saved under a name (its view stored as given).
    std::string savedProject(const std::string& name, int32_t view = 1) {
        EXPECT_TRUE(window->StartNewProject(true, false));
        window->mo_Project->LoadProjectData(true);
        window->mo_Project->clsProjectInfo()->SetPropValue(kv3dom::iView, Variant(view));
        const std::string path = (files / name).string();
        EXPECT_TRUE(window->SaveProjectFile(path));
        return path;
    }
    void closeProject() {
        gApplication->Projects()->Remove(Variant(window->mo_Project->sKey()));
        ASSERT_EQ(window->mo_Project, nullptr);
        boxes.clear();
    }
    void open(const std::vector<std::string>& names) {
        window->OpenProjectFiles(names.size() == 1 ? names.front() : std::string(), static_cast<int32_t>(names.size()),
                                 names);
    }
    std::string caption() const { return window->windowTitle().toStdString(); }
    static std::string loggedEvents() {
        std::string text;
        auto events = gEventLog ? gEventLog->colEvents() : nullptr;
        for (int32_t i = 1; events && i <= events->Count(); ++i)
            text += "\n" + events->Item(Variant(i))->sSource() + ": " + events->Item(Variant(i))->sDescription();
        return text;
    }

    DocumentsMDI* window = nullptr;
    fs::path files;
};

TEST(Kv3ProposedName, TheNameSaveAsProposes) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ".kv3"}, {"/Road", "Default.kv3"}, {"A/B", "A.kv3"}, {"a:b*c", "a:b.kv3"}, {"Road 7", "Road 7.kv3"},
    };
    for (const auto& [name, proposal] : cases) EXPECT_EQ(ProposedProjectFileName("", name), proposal) << name;
    EXPECT_EQ(ProposedProjectFileName("/data/Road.kv3", "Other"), "/data/Road.kv3");
}

TEST_F(Kv3DocumentsTest, SaveAsAsksBeforeAReadOnlyFileAndShowsTheSameProposalAgain) {
    ASSERT_TRUE(window->StartNewProject(true, false));
    window->mo_Project->LoadProjectData(true);
    window->mo_Project->clsProjectInfo()->SetPropValue(kv3dom::sProjectName, Variant(std::string("A/B")));
    const fs::path locked = files / "Locked.kv3";
    ovtest::writeFile(locked, "x");
    fs::permissions(locked, fs::perms::owner_read);
    SaveDialogs dialogs;
    dialogs.actions.push_back(SaveDialogs::choose(locked.string()));
    boxAnswer = 7;  // No
    bool canceled = false;
    EXPECT_EQ(window->GetSaveAsFileName(canceled), "");  // the second dialog is cancelled
    EXPECT_TRUE(canceled);
    ASSERT_EQ(dialogs.proposals.size(), 2u);
    EXPECT_EQ(dialogs.proposals[0], "A.kv3");
    EXPECT_EQ(dialogs.proposals[1], "A.kv3");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "This file is marked as read-only.\r\nDo you wish to overwrite it?");
    EXPECT_EQ(boxes[0].title, "Kestravo II: Overwrite file?");
    EXPECT_EQ(boxes[0].flags, 4 | 48);

    // Yes takes the file, and its folder becomes the data folder.
    boxes.clear();
    boxAnswer = 6;
    dialogs.actions.push_back(SaveDialogs::choose(locked.string()));
    canceled = false;
    EXPECT_EQ(window->GetSaveAsFileName(canceled), locked.string());
    EXPECT_FALSE(canceled);
    EXPECT_EQ(gsPathDefaultData, files.string() + "/");
    fs::permissions(locked, fs::perms::owner_all);
}

// Every way of saving onto a read-only project file asks first, in the program's real box: No
// writes nothing and shows the save dialog again; Yes replaces the file.
TEST_F(Kv3DocumentsTest, EveryWayOfSavingOntoAReadOnlyFileAsksFirst) {
    ovutillib::setMessageBoxHook([](const std::string& p, int32_t f, const std::string& t) {
        return platform::forms::messageBox(p, f, t);
    });
    const fs::path kept = savedProject("Kept.kv3");
    closeProject();
    const std::string original = ovtest::readFile(kept);
    const std::string readOnlyQuestion =
        "Kestravo II: Overwrite file? | This file is marked as read-only.\r\nDo you wish to overwrite it?";
    const std::string saveQuestion = "Kestravo II : Save Changes?";
    enum class Way { Save, SaveAs, Close };
    struct Case {
        const char* name;
        Way way;
    };
    const Case cases[] = {{"Save", Way::Save}, {"Save As", Way::SaveAs}, {"save on close", Way::Close}};
    // Saves one way; a close through the given routine, whose outcome is returned (else true).
    const auto save = [this](Way way, const std::function<bool()>& close) {
        if (way == Way::Close) return close();
        window->MenuAction(way == Way::Save ? "Save" : "SaveAs");
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
        ovtest::writeFile(kept, original);
        fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const ovtest::FileState before = ovtest::fileState(kept);
        open({kept.string()});
        ASSERT_NE(window->mo_Project, nullptr);
        ASSERT_EQ(window->mo_Project->sFile(), kept.string());
        window->mo_Project->clsProjectInfo()->SetPropValue(kv3dom::sProjectName, Variant(std::string("Changed")));
        window->mo_Project->setBChanged(true);

        // No: nothing written, and the save dialog again (cancelled here).
        SaveDialogs dialogs;
        if (c.way == Way::SaveAs) dialogs.actions.push_back(SaveDialogs::choose(kept.string()));
        if (c.way == Way::Close) dialogs.answers.push_back(SaveDialogs::press(Qt::Key_Y));  // save changes: Yes
        dialogs.answers.push_back(SaveDialogs::press(Qt::Key_N));
        // The close box: the window stays.
        EXPECT_EQ(save(c.way, [this] { return window->close(); }), c.way != Way::Close);
        ASSERT_FALSE(dialogs.shownBoxes.empty());
        EXPECT_EQ(dialogs.shownBoxes.back(), readOnlyQuestion);
        if (c.way == Way::Close) {
            EXPECT_EQ(dialogs.shownBoxes.front().rfind(saveQuestion, 0), 0u);
        }
        EXPECT_EQ(dialogs.shownBoxes.size(), c.way == Way::Close ? 2u : 1u);
        ASSERT_EQ(dialogs.proposals.size(), c.way == Way::SaveAs ? 2u : 1u);
        EXPECT_EQ(dialogs.proposals.back(), dialogs.proposals.front());
        EXPECT_NE(dialogs.proposals.back().find("Kept"), std::string::npos) << dialogs.proposals.back();
        EXPECT_TRUE(dialogs.actions.empty());
        EXPECT_EQ(ovtest::fileState(kept), before);
        EXPECT_TRUE(window->mo_Project->bChanged());
        EXPECT_TRUE(window->isVisible());

        // Yes, clicked: the file is replaced by the project.
        dialogs.shownBoxes.clear();
        if (c.way == Way::SaveAs) dialogs.actions.push_back(SaveDialogs::choose(kept.string()));
        if (c.way == Way::Close) dialogs.answers.push_back(SaveDialogs::click(platform::forms::msgbox::Yes));
        dialogs.answers.push_back(SaveDialogs::click(platform::forms::msgbox::Yes));
        EXPECT_TRUE(save(c.way, [this] { return window->ConfirmClose(); }));
        ASSERT_FALSE(dialogs.shownBoxes.empty());
        EXPECT_EQ(dialogs.shownBoxes.back(), readOnlyQuestion);
        EXPECT_TRUE(dialogs.answers.empty());
        EXPECT_FALSE(window->mo_Project->bChanged());
        const std::string saved = ovtest::readFile(kept);
        EXPECT_NE(saved, original);
        closeProject();
        open({kept.string()});
        ASSERT_NE(window->mo_Project, nullptr);
        EXPECT_EQ(window->mo_Project->clsProjectInfo()->GetPropValue(kv3dom::sProjectName).toString(), "Changed");
        closeProject();
    }
    fs::permissions(kept, fs::perms::owner_all);
}

TEST_F(Kv3DocumentsTest, SavingTellsTheOutcomeAndRemembersTheFile) {
    const std::string path = savedProject("Road.kv3");
    EXPECT_EQ(window->statusPanel()->text().toStdString(), "File Saved: \"" + path + "\"");
    EXPECT_TRUE(window->tmrStatusClear()->isActive());
    EXPECT_EQ(caption(), "Road.kv3 - Kestravo II");
    ASSERT_FALSE(gMRU->entries().empty());
    EXPECT_EQ(gMRU->entries().front(), path);

    const std::string bad = (files / "missing folder" / "Road.kv3").string();
    EXPECT_FALSE(window->SaveProjectFile(bad));
    EXPECT_EQ(window->statusPanel()->text().toStdString(), "Error encountered saving file: \"" + bad + "\"");
    // The user is told at once, with the system's reason.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].prompt.find(bad), std::string::npos) << boxes[0].prompt;
    EXPECT_NE(boxes[0].prompt.find("No such file or directory"), std::string::npos) << boxes[0].prompt;
    EXPECT_EQ(boxes[0].title, "Kestravo II: Save failed");
}

// A small file system of its own for the test: mounted on a fresh folder, unmounted at the end.
class SmallFileSystem {
public:
    SmallFileSystem(const fs::path& at, const std::string& options) : at_(at) {
        fs::create_directories(at);
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", options.find("ro") == 0 ? MS_RDONLY : 0,
                           options.substr(options.find("ro") == 0 ? 2 : 0).c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

private:
    fs::path at_;
    bool mounted_ = false;
};

TEST_F(Kv3DocumentsTest, AFullDiskOrAReadOnlyFolderIsToldWithTheSystemsReasonAndTheOldFileStays) {
    const std::string road = savedProject("Road.kv3");
    const std::string saved = ovtest::readFile(road);
    struct Case {
        const char* name;
        const char* options;
        const char* reason;
    };
    const Case cases[] = {
        {"full", "size=8k", "No space left on device"},
        {"read-only", "ro", "Read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path mountPoint = dir / c.name;
        SmallFileSystem disk(mountPoint, c.options);
        if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here: " << std::strerror(errno);
        const fs::path target = mountPoint / "Road.kv3";
        if (std::string(c.name) == "full") {
            // The old project fits, then the disk is filled to the last byte.
            ovtest::writeFile(target, "old");
            std::ofstream filler(mountPoint / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
        }
        const ovtest::FileState before = ovtest::fileState(target);
        boxes.clear();
        EXPECT_FALSE(window->SaveProjectFile(target.string()));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].prompt.find(c.reason), std::string::npos) << boxes[0].prompt;
        EXPECT_NE(boxes[0].prompt.find(target.string()), std::string::npos) << boxes[0].prompt;
        EXPECT_TRUE(ovtest::fileState(target) == before);
    }
    EXPECT_EQ(ovtest::readFile(road), saved);
}

// A saved project whose first strategy has been given a type this version does not know.
std::string withUnknownStrategyType(const std::string& file) {
    auto x = std::make_shared<ovdatlib::clsXMLFunctions>();
    EXPECT_TRUE(kv3dom::OpenXMLCompressed(*x, file));
    auto type = x->SelectNode("/Project/colStrategies/clsStrategy/Property[@iID=3]/vValue");
    EXPECT_TRUE(type);
    type.setText("99");
    EXPECT_TRUE(kv3dom::SaveXMLCompressed(*x, file));
    return ovtest::readFile(file);
}

TEST_F(Kv3DocumentsTest, AStrategyOfAnUnknownTypeIsNeverLostBySaveOrOpen) {
    // Three strategies, one of them of an unknown type: Ctrl+S keeps the file as it was.
    kv3dom::sharedState().unitLibrary.setPath(ORF_UNITCV_PATH);  // new strategies convert their units
    ASSERT_TRUE(window->StartNewProject(true, false));
    window->mo_Project->LoadProjectData(true);
    for (int i = 0; i < 3; ++i) window->mo_Project->CreateNewStrategy(true, kv3dom::EA_JPCP);
    const std::string file = (files / "Three.kv3").string();
    ASSERT_TRUE(window->SaveProjectFile(file));
    window->mo_Project->colStrategies()->Item(Variant(int32_t{2}))->SetPropValue(kv3dom::iStrategyType,
                                                                                Variant(int32_t{99}));
    window->mo_Project->setBChanged(true);
    const ovtest::FileState before = ovtest::fileState(file);
    boxes.clear();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Kestravo II: Save failed");
    EXPECT_NE(boxes[0].prompt.find("KV3ST2"), std::string::npos) << boxes[0].prompt;
    EXPECT_NE(boxes[0].prompt.find("type 99"), std::string::npos) << boxes[0].prompt;
    EXPECT_TRUE(ovtest::fileState(file) == before) << "the file changed";
    EXPECT_TRUE(window->mo_Project->bChanged());
    closeProject();

    // Opened, such a file asks first. No: nothing opens.
    withUnknownStrategyType(file);
    const ovtest::FileState stored = ovtest::fileState(file);
    boxAnswer = platform::forms::msgbox::No;
    open({file});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Kestravo II: Unknown strategy type");
    EXPECT_NE(boxes[0].prompt.find("of the unknown type 99"), std::string::npos) << boxes[0].prompt;
    EXPECT_EQ(window->mo_Project, nullptr);
    EXPECT_EQ(gApplication->Projects()->Count(), 0);
    // Yes: the project without it, changed and with no file name, so Save asks for a new one.
    boxes.clear();
    boxAnswer = platform::forms::msgbox::Yes;
    open({file});
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_NE(window->mo_Project, nullptr);
    EXPECT_EQ(window->mo_Project->colStrategies()->Count(), 2);
    EXPECT_TRUE(window->mo_Project->bChanged());
    EXPECT_EQ(window->mo_Project->sFile(), "");
    {
        SaveDialogs dialogs;  // no answer: the dialog is cancelled
        window->MenuAction("Save");
        EXPECT_EQ(dialogs.proposals.size(), 1u);
    }
    EXPECT_TRUE(ovtest::fileState(file) == stored);
}

TEST_F(Kv3DocumentsTest, OpeningShowsTheBusyPageAndTheProjectInItsStoredView) {
    const std::string path = savedProject("Compared.kv3", 3);
    closeProject();
    window->views.clear();
    // Of the dropped files the first supported one opens; an upper-case extension counts.
    const std::string upper = (files / "COMPARED.KV3").string();
    fs::copy_file(path, upper);
    open({(files / "notes.txt").string(), upper, path});
    ASSERT_NE(window->mo_Project, nullptr);
    EXPECT_EQ(window->mo_Project->sFile(), upper);
    EXPECT_EQ(window->mo_Project->sPath(), files.string() + "/");
    EXPECT_EQ(window->views, std::vector<int32_t>{3});
    EXPECT_EQ(caption(), "COMPARED.KV3 - Kestravo II");
    EXPECT_EQ(gMRU->entries().front(), upper);
    EXPECT_EQ(gApplication->Projects()->Count(), 1);
    // The busy page came and went; the main window is usable again.
    ASSERT_NE(popUpBrowser, nullptr);
    ASSERT_FALSE(popUpBrowser->addresses.empty());
    EXPECT_EQ(popUpBrowser->addresses.back(), "res://" + std::string(gsPathApp) + gsExeName + "/108");
    EXPECT_EQ(gPopUpForm->sStatusText(), "Loading File...");
    EXPECT_EQ(gPopUpForm->windowTitle(), "Opening Project...");
    EXPECT_FALSE(gPopUpForm->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->statusPanel()->text(), "");
    EXPECT_EQ(window->cboStrategy()->count(), 2);  // the template's type: JPCP
    EXPECT_EQ(giStrategyType, 3);
    EXPECT_TRUE(boxes.empty());

    // A stored view out of range opens the project view.
    window->mo_Project->clsProjectInfo()->SetPropValue(kv3dom::iView, Variant(int32_t{7}));
    ASSERT_TRUE(window->SaveProjectFile(path));
    window->views.clear();
    open({path});  // unchanged: replaced without a question
    // The stored view is outside its property's range: replaced by the default, and said once.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt.rfind("1 value of the file could not be read", 0), 0u) << boxes[0].prompt;
    EXPECT_EQ(window->views, std::vector<int32_t>{1});
    EXPECT_EQ(gApplication->Projects()->Count(), 1);
}

TEST_F(Kv3DocumentsTest, TheSaveQuestionBeforeAnOpenKeepsAChangedProjectUnlessSavedOrDropped) {
    const std::string path = savedProject("Road.kv3");
    closeProject();
    const std::string other = savedProject("Other.kv3");
    struct Case {
        const char* name;
        int32_t answer;
        bool withFile;  // the project has a file to save to (else Save As, cancelled)
        bool opensOther;
    };
    const Case cases[] = {
        {"Cancel keeps the project", 2, true, false},
        {"Yes with a cancelled Save As keeps it", 6, false, false},
        {"Yes saves and opens", 6, true, true},
        {"No drops the changes and opens", 7, true, true},
    };
    SaveDialogs dialogs;  // a Save As is cancelled
    for (const Case& c : cases) {
        closeProject();
        open({path});
        auto before = window->mo_Project;
        ASSERT_NE(before, nullptr) << c.name;
        if (!c.withFile) before->setSFile("");
        before->setBChanged(true);
        UpdateMainCaption(before.get());
        const std::string captionBefore = caption();
        boxes.clear();
        boxAnswer = c.answer;
        open({other});
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].title, "Kestravo II : Save Changes?") << c.name;
        if (c.opensOther) {
            EXPECT_EQ(window->mo_Project->sFile(), other) << c.name;
            EXPECT_EQ(gApplication->Projects()->Count(), 1) << c.name;
        } else {
            EXPECT_EQ(window->mo_Project, before) << c.name;
            EXPECT_EQ(caption(), captionBefore) << c.name;
            EXPECT_TRUE(before->bChanged()) << c.name;
        }
    }
}

TEST_F(Kv3DocumentsTest, AFileThatCannotBeReadLeavesNoProject) {
    const fs::path broken = files / "Broken.kv3";
    ovtest::writeFile(broken, "not a project");
    open({broken.string()});
    EXPECT_EQ(window->mo_Project, nullptr);
    EXPECT_EQ(gApplication->Projects()->Count(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "File could not be opened correctly. Please view the event log.");
    EXPECT_EQ(boxes[0].title, "Kestravo II");
    EXPECT_EQ(boxes[0].flags, 48);
    EXPECT_EQ(gCurrentForm, gHelperForm.get());
    EXPECT_EQ(gHelperForm->iContents(), 0);
    EXPECT_FALSE(window->picContents()->isVisibleTo(window));
    EXPECT_EQ(caption(), "Kestravo II");
    EXPECT_FALSE(gPopUpForm->isVisible());
    EXPECT_TRUE(window->isEnabled());

    // Files of no supported kind: a box, and nothing else happens.
    boxes.clear();
    open({(files / "a.txt").string(), (files / "b.doc").string()});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "The selected files are not supported file types.");
    EXPECT_EQ(gApplication->Projects()->Count(), 0);
}

TEST_F(Kv3DocumentsTest, AnImportedOlderFileIsUntitledAndSaveAsksForAName) {
    // The importer's modulus prediction goes to a stand-in of the engine bridge.
    kv3dom::testing::FakeModulusPredictor::registerCounting(std::make_shared<int>(0));
    // The importer converts units through the conversion library of the build.
    kv3dom::sharedState().unitLibrary.setPath(ORF_UNITCV_PATH);
    for (const char* fixture : {"sample25.k25", "sample24.kvo"}) {
        if (window->mo_Project) closeProject();
        const fs::path source = ovtest::sourcePath(std::string("model/core/tests/fixtures/") + fixture);
        open({source.string()});
        ASSERT_NE(window->mo_Project, nullptr) << fixture << loggedEvents();
        EXPECT_EQ(window->mo_Project->sFile(), "") << fixture;
        EXPECT_EQ(caption().rfind("Untitled", 0), 0u) << caption();
        SaveDialogs dialogs;  // no answer: the dialog is cancelled
        window->MenuAction("Save");
        EXPECT_EQ(dialogs.proposals.size(), 1u) << fixture;
    }
    platform::automation::unregisterClass("KV3WrapperZEHA.Wrapper");
}

}  // namespace
}  // namespace kestravo3::testing
