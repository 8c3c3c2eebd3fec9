// The options dialog on a test hive: edits reach the options at once, OK and Apply write them,
// Cancel reads them back, the close box does neither; the page tree; pictures of the pages.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>

#include "app/frame/frm_Options.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/clsKV3Options.h"
#include "platform/forms/Controls.h"
#include "platform/forms/tests/QtTestApp.h"
#include "shared/utility/clsOVRegistry.h"
#include "testsupport/TestSupport.h"

namespace kestravo3::testing {
namespace {

namespace fs = std::filesystem;
using platform::forms::CheckBox;

class Kv3OptionsDialogTest : public ::testing::Test, public platform::forms::testing::WithApplication {
protected:
    void SetUp() override {
        dir = ovtest::freshTestFolder();
        env.set("OV_REGISTRY_DIR", (dir / "registry").string());
        gsTitle = kProgramTitle;
        gOptions = std::make_unique<clsKV3Options>();
        gOptions->sEngineerName("Stored Name");
        gOptions->bUSCS(true);
        gOptions->bMetric(false);
        gOptions->SaveOptions();
    }
    void TearDown() override { gOptions.reset(); }
    static std::string stored(const char* name) {
        ovutillib::clsOVRegistry reg;
        reg.SetRoot(ovutillib::HkeyCurrentUser);
        reg.SetKey(std::string(kProgramRegistryKey) + "\\Options");
        return reg.GetValue(platform::automation::Variant(std::string(name)));
    }
    static int shownPage(const frm_Options& d) {
        for (int i = 0; i < 3; ++i)
            if (d.fraTab(i)->isVisibleTo(&d)) return i;
        return -1;
    }
    fs::path dir;
    ovtest::ScopedEnv env;
};

TEST_F(Kv3OptionsDialogTest, CancelReadsTheStoredOptionsBackAndLeavesTheRegistry) {
    frm_Options dialog;
    EXPECT_EQ(dialog.txtEngineer()->text(), "Stored Name");
    EXPECT_FALSE(dialog.cmdOK()->isEnabled());
    dialog.txtEngineer()->setText("Edited");
    dialog.optUnit(1)->click();
    // Every edit is in the options at once.
    EXPECT_EQ(gOptions->sEngineerName(), "Edited");
    EXPECT_TRUE(gOptions->bMetric());
    EXPECT_FALSE(gOptions->bUSCS());
    dialog.cmdCancel()->click();
    EXPECT_EQ(gOptions->sEngineerName(), "Stored Name");
    EXPECT_FALSE(gOptions->bMetric());
    EXPECT_TRUE(gOptions->bUSCS());
    EXPECT_EQ(stored("EngineerName"), "Stored Name");
    EXPECT_EQ(stored("Metric"), "False");
}

TEST_F(Kv3OptionsDialogTest, OkStaysOnOnceEditedAndApplyFollowsTheEdits) {
    frm_Options dialog;
    EXPECT_FALSE(dialog.cmdOK()->isEnabled());
    EXPECT_FALSE(dialog.cmdApply()->isEnabled());
    dialog.chkCreateNewProject()->click();
    EXPECT_TRUE(dialog.cmdOK()->isEnabled());
    EXPECT_TRUE(dialog.cmdApply()->isEnabled());
    const bool created = gOptions->bCreateNewProject();
    dialog.cmdApply()->click();
    EXPECT_TRUE(dialog.cmdOK()->isEnabled());
    EXPECT_FALSE(dialog.cmdApply()->isEnabled());
    EXPECT_EQ(stored("CreateNewProject"), created ? "True" : "False");
    // The count: its leading number, halves to even, else 0.
    for (const auto& [text, count] : {std::pair{"2.5", 2}, {"7", 7}, {"ab", 0}, {"3x", 3}}) {
        dialog.txtNumMRUFiles()->setText(QString::fromUtf8(text));
        EXPECT_EQ(gOptions->iNumMRUFiles(), count) << text;
    }
    EXPECT_TRUE(dialog.cmdApply()->isEnabled());
    dialog.txtEngineer()->setText("Saved by OK");
    dialog.cmdOK()->click();
    EXPECT_EQ(stored("EngineerName"), "Saved by OK");
}

TEST_F(Kv3OptionsDialogTest, TheCloseBoxNeitherSavesNorReloads) {
    frm_Options dialog;
    dialog.show();
    dialog.txtEngineer()->setText("Kept in memory");
    dialog.close();
    EXPECT_EQ(gOptions->sEngineerName(), "Kept in memory");
    EXPECT_EQ(stored("EngineerName"), "Stored Name");
}

TEST_F(Kv3OptionsDialogTest, ThePageTreeShowsPagesAndKeepsThePageOnTheFolder) {
    frm_Options dialog;
    EXPECT_EQ(dialog.tvOptionList()->currentItem(), dialog.node("general"));
    EXPECT_EQ(shownPage(dialog), 0);
    EXPECT_EQ(dialog.fraTab(0)->title(), "General");
    dialog.ClickOptionNode(dialog.node("Fprogramsettings"));
    EXPECT_EQ(shownPage(dialog), 0);
    dialog.ClickOptionNode(dialog.node("filelocations"));
    EXPECT_EQ(shownPage(dialog), 1);
    EXPECT_EQ(dialog.fraTab(1)->title(), "File Locations");
    dialog.ClickOptionNode(dialog.node("mru"));
    EXPECT_EQ(shownPage(dialog), 2);
    EXPECT_EQ(dialog.fraTab(2)->title(), "Recent Files");
    // The pages lie on one another.
    EXPECT_EQ(dialog.fraTab(1)->geometry(), dialog.fraTab(0)->geometry());
    EXPECT_EQ(dialog.fraTab(2)->geometry(), dialog.fraTab(0)->geometry());
    EXPECT_TRUE(dialog.txtPath(0)->isReadOnly());
    EXPECT_EQ(dialog.txtNumMRUFiles()->typingLimit(), 2);
}

class Kv3OptionsPicturesTest : public Kv3OptionsDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(Kv3OptionsPicturesTest, ThePages) {
    platform::forms::testing::ApplicationFontPoints font(GetParam());
    gOptions->sDefaultDataFilePath("/home/user/Kestravo Projects/");
    gOptions->sEnvDataPath("/opt/kestravo/EnvData/");
    frm_Options dialog;
    dialog.show();
    const fs::path folder = ovtest::tempRoot() / "pictures";
    fs::create_directories(folder);
    for (const char* page : {"general", "filelocations", "mru"}) {
        dialog.ClickOptionNode(dialog.node(page));
        QCoreApplication::processEvents();
        const std::string name = std::string("options-") + page + "-" + std::to_string(GetParam()) + "pt.png";
        EXPECT_TRUE(dialog.grab().toImage().save(QString::fromStdString((folder / name).string())));
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, Kv3OptionsPicturesTest, ::testing::Values(0, 14));

}  // namespace
}  // namespace kestravo3::testing
