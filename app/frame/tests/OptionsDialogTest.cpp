// The options dialog over an options object on a test hive of its own: the page tree, the
// buttons' states, what OK, Apply, Cancel, Esc and the close box leave in the object and in the
// registry, the folder buttons, the recent-file count, and pictures of the three pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <map>

#include "app/frame/frm_Options.h"
#include "app/frame/mod_LocateEnvData.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/clsKV3Options.h"
#include "platform/automation/Variant.h"
#include "platform/forms/tests/QtTestApp.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/clsOVRegistry.h"
#include "testsupport/TestSupport.h"

namespace kestravo3 {
namespace {
namespace fs = std::filesystem;
using platform::automation::Variant;
using Stored = std::map<std::string, std::string>;

// One message box request as the hook received it. The hooks fill it by position, so the order of
// the fields has to stay prompt, flags, title.
struct Box {
    std::string prompt;
    int32_t flags;
    std::string title;
};

// The dialog edits gOptions directly, and only OK or Apply writes the object to the registry. The
// tests therefore look at three places: the controls, gOptions and stored(). Message boxes, the
// folder browser and the drive list are replaced by hooks, so no test waits for a user or looks at
// the machine's real drives.
class Kv3OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ovtest::freshTestFolder();
        // The registry folder is set before the options object is made, so that whatever it reads
        // or saves belongs to this test's own fresh folder.
        env.set("OV_REGISTRY_DIR", (dir / "registry").string());
        gOptions = std::make_unique<clsKV3Options>();
        gOptions->SaveOptions();  // the first start's values are stored
        savedTitle = gsTitle;
        gsTitle = "Kestravo II";
        // The program folder lies inside the test folder and is not created here. Auto-detect
        // finds environment data there only when a test has written it.
        gsPathApp = (dir / "program").string() + "/";
        // Each box is recorded and answered with OK. The former hook is kept, because TearDown has
        // to put it back.
        savedHook = ovutillib::setMessageBoxHook([this](const std::string& p, int32_t f, const std::string& t) {
            boxes.push_back({p, f, t});
            return ovutillib::msgbox::AnswerOk;
        });
        // Stands in for the folder browser. Caption and start folder are recorded on every call,
        // also when it is cancelled. A cancelled browser returns false and leaves the path as it
        // was, a chosen folder is written back through the reference.
        frm_Options::setFolderBrowser([this](std::string& path, int32_t, const std::string& caption) {
            captions.push_back(caption);
            startFolders.push_back(path);
            if (chosenFolder.empty()) return false;
            path = chosenFolder;
            return true;
        });
        // Reports success and adds no drive, so the search for environment data finds no CD to
        // look at.
        mod_LocateEnvData::setCDDriveList([](std::vector<std::string>&) { return true; });
    }
    // The browser and message box hooks hold this, so they are taken out before the fixture goes.
    // The title and the program path are globals and are reset for the tests that follow.
    void TearDown() override {
        frm_Options::setFolderBrowser({});
        mod_LocateEnvData::setCDDriveList({});
        ovutillib::setMessageBoxHook(savedHook);
        gOptions.reset();
        gsTitle = savedTitle;
        gsPathApp.clear();
    }

    // Every value stored under the options key.
    static Stored stored() {
        // A new registry object is opened on each call, so the result is what is stored now and
        // not something remembered from an earlier look.
        ovutillib::clsOVRegistry reg;
        reg.SetRoot(ovutillib::HkeyCurrentUser);
        reg.SetKey(std::string(kProgramRegistryKey) + "\\Options");
        Stored values;
        // Value indexes count from 0. The name is fetched by index, the value then by name.
        for (int32_t i = 0; i < reg.ValueCount(); ++i) {
            const std::string name = reg.GetName(i);
            values[name] = reg.GetValue(Variant(name));
        }
        return values;
    }

    // A member of the fixture, so it exists before SetUp and outlives the dialogs, which are local
    // to the test bodies.
    platform::forms::testing::WithApplication app;
    ovtest::ScopedEnv env;
    fs::path dir;
    std::string savedTitle;
    ovutillib::MessageBoxHook savedHook;
    std::vector<Box> boxes;
    std::vector<std::string> captions;
    std::vector<std::string> startFolders;  // the folder each browser was started at
    // Start folders and captions are recorded together, one of each per call, so equal positions
    // belong to the same browser.
    std::string chosenFolder;  // empty: the browser is cancelled
};

// The options are set before the dialog is made, because it loads its controls from the object
// when it is constructed. The values differ from the defaults where they can, so a control that
// was not loaded shows up.
TEST_F(Kv3OptionsDialogTest, TheTreeAndTheControlsShowTheOptions) {
    gOptions->sEngineerName("R. Hall");
    gOptions->bCreateNewProject(false);
    gOptions->bPromptAnalysisSave(true);
    gOptions->bUSCS(false);
    gOptions->bMetric(true);
    gOptions->sEnvDataPath("/data/env/");
    gOptions->iNumMRUFiles(150);  // more digits than a user may type still shows whole
    gOptions->bMRUFullPaths(false);
    frm_Options dialog;
    EXPECT_EQ(dialog.windowTitle(), "Options");

    struct Node {
        const char* key;
        const char* text;
        const char* parent;
    };
    const Node nodes[] = {{"Fprogramsettings", "Program Settings", ""},
                          {"general", "General", "Fprogramsettings"},
                          {"filelocations", "File Locations", "Fprogramsettings"},
                          {"mru", "Recent Files", "Fprogramsettings"}};
    // The iterator walks all levels of the tree, so a surplus node anywhere would raise the count
    // above 4.
    int count = 0;
    for (QTreeWidgetItemIterator it(dialog.tvOptionList()); *it; ++it) ++count;
    EXPECT_EQ(count, 4);
    for (const Node& n : nodes) {
        QTreeWidgetItem* node = dialog.optionNode(n.key);
        ASSERT_NE(node, nullptr) << n.key;
        EXPECT_EQ(node->text(0).toStdString(), n.text);
        // A top node has no parent, so nodeKey is called here with a null item and has to cope
        // with it.
        EXPECT_EQ(frm_Options::nodeKey(node->parent()), n.parent) << n.key;
    }
    EXPECT_TRUE(dialog.optionNode("Fprogramsettings")->isExpanded());
    EXPECT_EQ(frm_Options::nodeKey(dialog.tvOptionList()->currentItem()), "general");
    EXPECT_EQ(dialog.shownPage(), "general");
    EXPECT_EQ(dialog.fraTab(0)->title(), "General");

    EXPECT_EQ(dialog.txtEngineer()->text(), "R. Hall");
    EXPECT_FALSE(dialog.chkCreateNewProject()->isChecked());
    EXPECT_TRUE(dialog.chkPromptAnalysisSave()->isChecked());
    EXPECT_FALSE(dialog.optUnit(0)->isChecked());
    EXPECT_TRUE(dialog.optUnit(1)->isChecked());
    EXPECT_EQ(dialog.txtPath(0)->text().toStdString(), gOptions->sDefaultDataFilePath());
    EXPECT_EQ(dialog.txtPath(1)->text(), "/data/env/");
    EXPECT_FALSE(dialog.txtPath(0)->isReadOnly());
    EXPECT_FALSE(dialog.txtPath(1)->isReadOnly());
    EXPECT_EQ(dialog.cmdFindFolder(1)->toolTip(), "Find Folder");
    EXPECT_EQ(dialog.txtNumMRUFiles()->text(), "150");
    // The object still holds 150: filling the box must not send a shortened number back into the
    // option.
    EXPECT_EQ(gOptions->iNumMRUFiles(), 150);
    EXPECT_FALSE(dialog.chkMRUFullPaths()->isChecked());

    // Loading is no edit.
    EXPECT_FALSE(dialog.cmdOK()->isEnabled());
    EXPECT_FALSE(dialog.cmdApply()->isEnabled());
    EXPECT_TRUE(dialog.cmdOK()->isDefault());
}

// A folder node has no page of its own, so clicking it leaves the shown page as it was.
TEST_F(Kv3OptionsDialogTest, ANodeShowsItsPageAndAFolderKeepsTheShownOne) {
    frm_Options dialog;
    struct Click {
        const char* key;
        const char* page;     // the page shown afterwards
        const char* caption;  // that page's caption
    };
    // The order matters. The folder is clicked while "filelocations" is shown, which is not the
    // opening page, so a fall back to "general" would be noticed.
    const Click clicks[] = {{"filelocations", "filelocations", "File Locations"},
                            {"Fprogramsettings", "filelocations", "File Locations"},
                            {"mru", "mru", "Recent Files"},
                            {"general", "general", "General"}};
    for (const Click& c : clicks) {
        dialog.ClickOptionNode(dialog.optionNode(c.key));
        EXPECT_EQ(dialog.shownPage(), c.page) << c.key;
        for (int i = 0; i < 3; ++i) {
            QGroupBox* frame = dialog.fraTab(i);
            // A frame names its page in its "Tag" property. isHidden is asked and not isVisible,
            // because the dialog itself is not shown yet and no child counts as visible until it
            // is.
            if (frame->property("Tag").toString().toStdString() == c.page) {
                EXPECT_EQ(frame->title().toStdString(), c.caption);
                EXPECT_FALSE(frame->isHidden());
            } else {
                EXPECT_TRUE(frame->isHidden()) << c.key << " " << i;
            }
        }
    }
    // A real click on the tree does the same.
    dialog.show();
    QTreeWidget* tree = dialog.tvOptionList();
    // visualItemRect gives viewport coordinates, so the click is sent to the viewport and not to
    // the tree.
    const QRect place = tree->visualItemRect(dialog.optionNode("mru"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(dialog.shownPage(), "mru");
    // All pages lie in one place.
    EXPECT_EQ(dialog.fraTab(1)->geometry(), dialog.fraTab(0)->geometry());
    EXPECT_EQ(dialog.fraTab(2)->geometry(), dialog.fraTab(0)->geometry());
}

// An edit reaches the object at once but the registry only through Apply or OK. Apply turns itself
// off until the next edit and keeps the dialog open, while OK stays enabled from the first edit
// on.
TEST_F(Kv3OptionsDialogTest, OkStaysOnAfterTheFirstEditApplyFollowsTheEdits) {
    frm_Options dialog;
    dialog.show();
    // Taken before typing, to show that three key strokes changed the object and nothing in the
    // registry.
    const Stored before = stored();
    QTest::keyClicks(dialog.txtEngineer(), "Ann");
    EXPECT_EQ(gOptions->sEngineerName(), "Ann");  // the object has the edit at once
    EXPECT_TRUE(dialog.cmdOK()->isEnabled());
    EXPECT_TRUE(dialog.cmdApply()->isEnabled());
    EXPECT_EQ(stored(), before);

    dialog.cmdApply()->click();
    EXPECT_TRUE(dialog.cmdOK()->isEnabled());
    EXPECT_FALSE(dialog.cmdApply()->isEnabled());
    EXPECT_EQ(stored()["EngineerName"], "Ann");
    EXPECT_TRUE(dialog.isVisible());

    // The box starts ticked, so one click turns the option off and enables Apply again. The
    // registry holds it as the text "False".
    dialog.chkMRUFullPaths()->click();
    EXPECT_FALSE(gOptions->bMRUFullPaths());
    EXPECT_TRUE(dialog.cmdApply()->isEnabled());
    dialog.cmdOK()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(stored()["MRUFullPaths"], "False");
}

// The two unit options are separate flags in the object and have to stay opposite. Each click must
// set one and clear the other.
TEST_F(Kv3OptionsDialogTest, MetricFlipsBothAndCancelRestoresThem) {
    frm_Options dialog;
    dialog.show();
    dialog.optUnit(1)->click();
    EXPECT_TRUE(gOptions->bMetric());
    EXPECT_FALSE(gOptions->bUSCS());
    EXPECT_FALSE(dialog.optUnit(0)->isChecked());
    dialog.optUnit(0)->click();
    EXPECT_FALSE(gOptions->bMetric());
    EXPECT_TRUE(gOptions->bUSCS());
    dialog.optUnit(1)->click();
    // Metric is chosen at this point. Cancel has to bring back both flags, not just the one that
    // was clicked.
    dialog.cmdCancel()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(gOptions->bMetric());
    EXPECT_TRUE(gOptions->bUSCS());
    // Nothing was applied, so the registry still holds the values stored in SetUp.
    EXPECT_EQ(stored()["Metric"], "False");
    EXPECT_EQ(stored()["USCS"], "True");
}

// Every way out after the same edits: what the object and the registry hold afterwards.
TEST_F(Kv3OptionsDialogTest, WaysOutSaveReloadOrLeaveTheEdits) {
    struct Case {
        const char* name;
        std::function<void(frm_Options&)> close;
        bool saved;     // the registry holds the edits
        bool reloaded;  // the object is back to the stored values
    };
    // OK saves and the object keeps the edits. Cancel and Esc save nothing and reload the object.
    // The close box does neither, so the object keeps edits the registry does not have.
    const std::vector<Case> cases = {
        {"OK", [](frm_Options& d) { d.cmdOK()->click(); }, true, false},
        {"Cancel", [](frm_Options& d) { d.cmdCancel()->click(); }, false, true},
        {"Esc", [](frm_Options& d) { QTest::keyClick(d.txtEngineer(), Qt::Key_Escape); }, false, true},
        {"close box", [](frm_Options& d) { d.close(); }, false, false},
    };
    for (const Case& c : cases) {
        // Each case starts with the object equal to the registry, so a difference found afterwards
        // comes from this case.
        gOptions->LoadOptions();
        const Stored before = stored();
        {
            // The dialog lives in a block of its own, so it is already destroyed when registry and
            // object are compared. Anything its destructor did would be seen too.
            frm_Options dialog;
            dialog.show();
            QTest::keyClicks(dialog.txtEngineer(), "Bo");
            dialog.optUnit(1)->click();
            dialog.chkCreateNewProject()->click();
            c.close(dialog);
            EXPECT_FALSE(dialog.isVisible()) << c.name;
        }
        const Stored after = stored();
        if (c.saved) {
            EXPECT_EQ(after.at("EngineerName"), "Bo") << c.name;
            EXPECT_EQ(after.at("Metric"), "True") << c.name;
            EXPECT_EQ(after.at("USCS"), "False") << c.name;
            EXPECT_EQ(after.at("CreateNewProject"), "False") << c.name;
        } else {
            EXPECT_EQ(after, before) << c.name;
        }
        EXPECT_EQ(gOptions->sEngineerName(), c.reloaded ? "" : "Bo") << c.name;
        // The edit switched Metric on and CreateNewProject off, so the two checks run opposite
        // ways. For OK, with reloaded false, Metric is true and CreateNewProject false. For Cancel
        // it is the reverse.
        EXPECT_EQ(gOptions->bMetric(), !c.reloaded) << c.name;
        EXPECT_EQ(gOptions->bCreateNewProject(), c.reloaded) << c.name;
        // Put the registry back for the next case.
        gOptions->sEngineerName("");
        gOptions->bMetric(false);
        gOptions->bUSCS(true);
        gOptions->bCreateNewProject(true);
        gOptions->SaveOptions();
    }
}

// The separator is added to what the browser returns, so "projects" becomes "projects/" in both
// the box and the option. Cancelling leaves both alone and does not count as an edit.
TEST_F(Kv3OptionsDialogTest, AChosenFolderGetsATrailingSeparatorACancelledOneChangesNothing) {
    frm_Options dialog;
    const std::string oldDefault = gOptions->sDefaultDataFilePath();
    dialog.cmdFindFolder(0)->click();  // cancelled
    EXPECT_EQ(dialog.txtPath(0)->text().toStdString(), oldDefault);
    EXPECT_EQ(gOptions->sDefaultDataFilePath(), oldDefault);
    EXPECT_FALSE(dialog.cmdOK()->isEnabled());

    const fs::path projects = dir / "projects";
    fs::create_directories(projects);
    chosenFolder = projects.string();
    dialog.cmdFindFolder(0)->click();
    const std::string withSeparator = projects.string() + "/";
    EXPECT_EQ(dialog.txtPath(0)->text().toStdString(), withSeparator);
    EXPECT_EQ(gOptions->sDefaultDataFilePath(), withSeparator);
    EXPECT_TRUE(dialog.cmdApply()->isEnabled());
    // This folder is not created, unlike the one above. The dialog takes the browser's answer as
    // it is.
    chosenFolder = (dir / "env").string();
    dialog.cmdFindFolder(1)->click();
    EXPECT_EQ(gOptions->sEnvDataPath(), (dir / "env").string() + "/");
    // Three openings, the cancelled one included: index 0 asks for the default data folder, index
    // 1 for the environment data.
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Browse for Default Data File Path...", "Browse for Default Data File Path...",
                                        "Browse for Environment Data..."}));
    // Applied, the changed default folder becomes the file dialogs' start folder.
    dialog.cmdApply()->click();
    EXPECT_EQ(gsPathDefaultData, withSeparator);
    EXPECT_EQ(stored()["DefaultDataFilePath"], withSeparator);
}

TEST_F(Kv3OptionsDialogTest, AFolderTypedInThePathBoxIsTheOptionAndTheBrowsersStart) {
    gOptions->sEnvDataPath("/data/env/");
    frm_Options dialog;
    dialog.show();
    // Focus and key strokes need a window that is really up, so the test waits for it and stops
    // here if it does not come.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.cmdFindFolder(1)->click();  // cancelled
    EXPECT_EQ(startFolders, std::vector<std::string>{"/data/env/"});

    const std::string typed = (dir / "typed").string() + "/";
    dialog.txtPath(1)->setFocus();
    // Everything is selected, so the typing replaces the old path and is not added to it.
    dialog.txtPath(1)->selectAll();
    QTest::keyClicks(dialog.txtPath(1), QString::fromStdString(typed));
    EXPECT_EQ(dialog.txtPath(1)->text().toStdString(), typed);
    EXPECT_EQ(gOptions->sEnvDataPath(), typed);
    EXPECT_TRUE(dialog.cmdApply()->isEnabled());
    // chosenFolder is still unset, so this browser is cancelled too. Only the folder it was
    // started at is of interest.
    QTest::mouseClick(dialog.cmdFindFolder(1), Qt::LeftButton);
    EXPECT_EQ(startFolders.back(), typed);
}

TEST_F(Kv3OptionsDialogTest, AutoDetectShowsTheFolderFoundOrSaysItFoundNone) {
    frm_Options dialog;
    Qt::CursorShape duringBox = Qt::ArrowCursor;
    // Replaces the fixture's hook to catch the pointer's shape while the box is up, which cannot
    // be seen after the click returns. It holds a reference to the local dialog. TearDown restores
    // the hook saved in SetUp, not this one.
    ovutillib::setMessageBoxHook([&](const std::string& p, int32_t f, const std::string& t) {
        duringBox = dialog.cursor().shape();
        boxes.push_back({p, f, t});
        return ovutillib::msgbox::AnswerOk;
    });
    // The program folder has no data yet and the drive list is empty, so the search ends with the
    // message and the path box unchanged.
    dialog.cmdAutoDetect()->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(duringBox, Qt::WaitCursor);
    EXPECT_EQ(boxes[0].prompt,
              "The environment data could not be located.\r\nPlease select the location of the data manually.");
    // 64 is the information icon, with an OK button alone.
    EXPECT_EQ(boxes[0].flags, 64);
    EXPECT_EQ(boxes[0].title, "Kestravo II");
    EXPECT_EQ(dialog.txtPath(1)->text(), "");
    EXPECT_FALSE(dialog.cmdOK()->isEnabled());
    EXPECT_EQ(dialog.cursor().shape(), Qt::ArrowCursor);  // the default pointer again

    const fs::path data = dir / "program" / "EnvData" / "Layers";
    // The two files the search is given, in folders of their own. One character is enough content
    // for it to accept them.
    for (const fs::path& file : {data / "ws" / "wstation.dbf", data / "counties" / "counties.dbf"}) {
        fs::create_directories(file.parent_path());
        ovtest::writeFile(file, "x");
    }
    dialog.cmdAutoDetect()->click();
    // Still the one box from the first attempt: a successful search says nothing and just fills in
    // the path, which counts as an edit.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(dialog.txtPath(1)->text().isEmpty());
    EXPECT_EQ(dialog.txtPath(1)->text().toStdString(), gOptions->sEnvDataPath());
    EXPECT_TRUE(dialog.cmdOK()->isEnabled());
    EXPECT_TRUE(dialog.cmdApply()->isEnabled());
}

// Reading stops at the first character that does not belong to a number, so "3x" gives 3 and "ab"
// gives 0. Fractions are rounded, a half to the even neighbour: "2.5" gives 2 and "3.5" gives 4.
TEST_F(Kv3OptionsDialogTest, TheRecentFileCountTakesTheLeadingNumber) {
    const std::vector<std::pair<std::string, int32_t>> counts = {
        {"12", 12}, {"7", 7}, {"3x", 3}, {"", 0}, {"ab", 0}, {".5", 0}, {"1.", 1}, {"2.5", 2}, {"3.5", 4}, {"-1", -1}};
    for (const auto& [text, count] : counts) EXPECT_EQ(RecentFileCount(text), count) << '"' << text << '"';

    frm_Options dialog;
    dialog.show();
    dialog.txtNumMRUFiles()->selectAll();
    QTest::keyClicks(dialog.txtNumMRUFiles(), "961");  // two characters at most
    EXPECT_EQ(dialog.txtNumMRUFiles()->text(), "96");
    EXPECT_EQ(gOptions->iNumMRUFiles(), 96);
    // An empty box is an edit like any other and sets the count to 0.
    dialog.txtNumMRUFiles()->clear();
    EXPECT_EQ(gOptions->iNumMRUFiles(), 0);
    EXPECT_TRUE(dialog.cmdApply()->isEnabled());
}

TEST_F(Kv3OptionsDialogTest, ShowOptionsOpensTheWantedPageModally) {
    std::string page;
    std::string current;
    bool modal = false;
    // Queued before the dialog opens, because ShowOptionsDialog does not return until it is
    // closed. The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<frm_Options*>(QApplication::activeModalWidget());
        if (!dialog) return;
        modal = dialog->isModal();
        // Copied out while the dialog exists, as it can no longer be asked once the call has
        // returned.
        page = dialog->shownPage();
        current = frm_Options::nodeKey(dialog->tvOptionList()->currentItem());
        // This ends the modal loop. Without it ShowOptionsDialog would not return and the test
        // would hang.
        dialog->cmdCancel()->click();
    });
    ShowOptionsDialog("mru");
    EXPECT_TRUE(modal);
    EXPECT_EQ(page, "mru");
    EXPECT_EQ(current, "mru");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The parameter is a font size in points, with 0 for the default font.
class Kv3OptionsPicturesTest : public Kv3OptionsDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(Kv3OptionsPicturesTest, ThePages) {
    // The font is set before the dialog is made, so the dialog is laid out with it from the start.
    platform::forms::testing::ApplicationFontPoints font(GetParam());
    const std::string suffix = GetParam() ? "-14pt" : "-default";
    const fs::path out = ovtest::tempRoot() / "pictures";
    fs::create_directories(out);
    gOptions->sEngineerName("R. Hall");
    gOptions->sEnvDataPath("/usr/share/kestravo/EnvData/");
    frm_Options dialog;
    dialog.show();
    QCoreApplication::processEvents();
    const QSize opened = dialog.size();
    for (const char* page : {"general", "filelocations", "mru"}) {
        // Setting the current item moves the highlight, and ClickOptionNode then does what a click
        // does, so tree and page agree in the picture.
        dialog.tvOptionList()->setCurrentItem(dialog.optionNode(page));
        dialog.ClickOptionNode(dialog.optionNode(page));
        QCoreApplication::processEvents();
        // One size for every page: it opens as large as the largest page needs.
        EXPECT_EQ(dialog.size(), opened) << page;
        // Every control of the page lies inside it.
        QGroupBox* frame = dialog.fraTab(dialog.shownPage() == "general" ? 0 : dialog.shownPage() == "mru" ? 2 : 1);
        for (QWidget* child : frame->findChildren<QWidget*>()) {
            // findChildren goes down all levels, but a geometry is relative to the direct parent.
            // Only direct children can be compared with the frame's rectangle, and hidden ones are
            // left out.
            if (!child->isVisibleTo(frame) || child->parentWidget() != frame) continue;
            EXPECT_TRUE(frame->rect().contains(child->geometry())) << page << " " << child->objectName().toStdString();
        }
        // The name joins page and font, for example "options-mru-14pt.png", so the two font runs
        // do not overwrite each other.
        EXPECT_TRUE(dialog.grab().save(
            QString::fromStdString((out / ("options-" + std::string(page) + suffix + ".png")).string())));
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, Kv3OptionsPicturesTest, ::testing::Values(0, 14));

}  // namespace
}  // namespace kestravo3
