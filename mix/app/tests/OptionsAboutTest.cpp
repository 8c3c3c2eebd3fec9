// The options dialog and the about box.
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "mix/app/frm_About.h"
#include "mix/app/frm_Main.h"
#include "mix/app/frm_Options.h"
#include "mix/app/mod_Globals.h"
#include "mix/app/tests/MixAppTestSupport.h"
#include "mix/model/Application.h"
#include "mix/model/Project.h"
#include "mix/model/clsOptions.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"

namespace ovvanto1::testing {
namespace {

namespace fs = std::filesystem;

TEST(RecentFilesCountTest, LeadingNumberRoundedHalvesToEven) {
    struct Case {
        const char* text;
        int32_t count;
    };
    // Leading blanks are skipped and reading stops at the first character that is no part of the
    // number, so " 12x" gives 12. A number too large for int32_t gives its maximum instead of
    // wrapping round.
    const Case cases[] = {
        {"2.5", 2}, {"3.5", 4}, {"abc", 0}, {"7", 7}, {" 12x", 12}, {"", 0}, {"99999999999", 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(RecentFilesCount(c.text), c.count) << c.text;
}

// The minor number is padded to two digits and the revision to four; 12345 is longer and stays
// whole.
TEST(AboutVersionTest, MajorMinorAndRevision) {
    EXPECT_EQ(AboutVersionText(1, 0, 23), "Version: 1.00.0023");
    EXPECT_EQ(AboutVersionText(2, 15, 12345), "Version: 2.15.12345");
}

class OptionsAboutTest : public MixAppTest {};

// The dialog writes each change to the shared options at once, before OK, so Cancel has to put the
// earlier values back.
TEST_F(OptionsAboutTest, OKWaitsForAChangeAndEveryChangeGoesIntoTheOptions) {
    start();
    auto options = go_Application->Options();
    // Sets a known starting unit, since a fresh program starts in metric. optUnit[0] stands for
    // USCS and optUnit[1] for metric.
    options->SetbMetric(false);
    options->SetbUSCS(true);
    options->SaveOptions();
    frm_Options dialog(&window());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Options");
    // Positions are compared in twips, 1440 to the inch: at 96 dpi, 720 twips are 48 pixels.
    EXPECT_EQ(platform::forms::geometryTwips(*dialog.cmdOK).left, 720);
    EXPECT_EQ(platform::forms::geometryTwips(*dialog.txtNumMRUFiles).left, 2820);
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    EXPECT_TRUE(dialog.optUnit[0]->isChecked());
    dialog.optUnit[1]->click();
    EXPECT_TRUE(options->bMetric());
    EXPECT_FALSE(options->bUSCS());
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    dialog.txtNumMRUFiles->setText("3.5");
    EXPECT_EQ(options->iNumMRUFiles(), 4);
    dialog.txtNumMRUFiles->setText("2.5");
    EXPECT_EQ(options->iNumMRUFiles(), 2);
    dialog.txtNumMRUFiles->setText("abc");
    EXPECT_EQ(options->iNumMRUFiles(), 0);
    dialog.cmdCancelClick();
    EXPECT_FALSE(options->bMetric());
    EXPECT_TRUE(options->bUSCS());
    // The last text typed gave 0, so a 4 here shows that Cancel restored the count.
    EXPECT_EQ(options->iNumMRUFiles(), 4);
}

TEST_F(OptionsAboutTest, AChosenFolderShowsWithItsSeparatorAndBecomesTheDialogsStart) {
    start();
    const fs::path chosen = folder() / "data";
    fs::create_directories(chosen);
    frm_Options dialog(&window());
    // Queued before the browse starts, because cmdFindFolderClick does not return until the driver
    // has closed the file dialog.
    driver->fileActions.push_back([chosen](QFileDialog& d) {
        d.setDirectory(QString::fromStdString(chosen.string()));
        d.selectFile(QString::fromStdString(chosen.string()));
        // QFileDialog::accept is protected, so the call goes through the public QDialog one; being
        // virtual, it still runs the file dialog's version.
        static_cast<QDialog&>(d).accept();
    });
    dialog.cmdFindFolderClick();
    EXPECT_EQ(dialog.txtPath->text().toStdString(), chosen.string() + "/");
    EXPECT_EQ(go_Application->Options()->sDefaultDataPath(), chosen.string() + "/");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    dialog.cmdOKClick();
    EXPECT_EQ(gs_LastPath, chosen.string() + "/");
    // A cancelled browse changes nothing.
    frm_Options again(&window());
    // The one queued action is used up, so the driver rejects this file dialog.
    again.cmdFindFolderClick();
    EXPECT_EQ(again.txtPath->text().toStdString(), chosen.string() + "/");
    EXPECT_FALSE(again.cmdOK->isEnabled());
}

TEST_F(OptionsAboutTest, AUnitChangeWithAProjectConvertsItAndShowsThePageAgain) {
    start();
    frm_Main& w = window();
    ASSERT_TRUE(go_Application->Options()->bMetric());
    const std::string metric = w.mo_Project->GetPropValue(2, 1);
    const auto navigations = pane().navigations.size();
    // The driver hands over the dialog that DoCommand opens; the unchecked cast relies on it being
    // the options dialog. cmdOKClick closes it, which lets DoCommand return.
    driver->dialogActions.push_back([](QDialog& d) {
        auto& options = static_cast<frm_Options&>(d);
        options.optUnit[0]->click();
        options.cmdOKClick();
    });
    w.DoCommand("Options");
    EXPECT_EQ(driver->dialogs, 1);
    EXPECT_TRUE(go_Application->Options()->bUSCS());
    // Exactly one more navigation: the page is shown again once, not once per changed value.
    EXPECT_EQ(pane().navigations.size(), navigations + 1);
    EXPECT_EQ(pane().navigations.back(), go_Application->sLocalAppDataPath() + "Temp.html");
    EXPECT_NE(w.mo_Project->GetPropValue(2, 1), metric);  // a cost per mass, converted
}

TEST_F(OptionsAboutTest, AboutShowsNameAndVersionAndEscapeCloses) {
    start();
    // The title takes the first two parts, 1.0, and the version line adds the fourth, 23, as 0023;
    // the third part is not shown.
    frm_About about(&window(), std::string("1.0.0.23"));
    EXPECT_EQ(about.windowTitle().toStdString(), "About...");
    EXPECT_EQ(about.Label1->text().toStdString(), "Vanto 1.0");
    EXPECT_EQ(about.Label2[0]->text().toStdString(), "Version: 1.00.0023");
    EXPECT_EQ(platform::forms::geometryTwips(*about.Label2[0]).top, 1500);
    // Shown first, so that being invisible afterwards proves that Escape closed it.
    about.show();
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

}  // namespace
}  // namespace ovvanto1::testing
