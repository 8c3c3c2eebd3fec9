// Every page of the program legible: the project pages, each input, result and comparison page
// of an early-age JPCP, an early-life CRCP and a long-term JPCP strategy,
// shown in the real main window by clicking its node, with no caption, label, heading, shown
// item or grid cell cut and no control covering another's text. Run at the forms' design font
// and at 14 pt; the same test runs again with the fonts at 144 dpi (its own CTest entry).
#include <gtest/gtest.h>

#include <QTreeWidget>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/views/tests/WalkThroughFixture.h"
#include "controls/grid/tests/GridLegibility.h"
#include "platform/forms/tests/LegibleText.h"
#include "platform/forms/Twips.h"
#include "platform/forms/tests/QtTestApp.h"

namespace kestravo3::testing {
namespace {

// A page's problems; the main window scrolls a page up to its minimum size.
std::vector<std::string> problemsOf(IGUIForm& form) {
    platform::forms::testing::Legibility check;
    check.drawers.push_back(OVIGrid::testing::checkGridCells);
    check.rootRoom = QSize(platform::forms::twipsToPixels(static_cast<int>(std::ceil(form.xMinWidth()))),
                           platform::forms::twipsToPixels(static_cast<int>(std::ceil(form.xMinHeight()))));
    return platform::forms::testing::illegibleTexts(*form.formWindow(), check);
}

class Kv3LegibilityTest : public Kv3RealProgramTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        font = std::make_unique<platform::forms::testing::ApplicationFontPoints>(GetParam());
        Kv3RealProgramTest::SetUp();
        storeOption("Options", "CreateNewProject", "False");
        ASSERT_NE(startProgram({}), nullptr);
        gMDI->resize(1024, 740);
        gMDI->show();
    }
    void TearDown() override {
        Kv3RealProgramTest::TearDown();
        font.reset();
    }
    // Every node of the contents tree clicked and its page checked; the number of pages.
    int checkEveryPage(const std::string& area) {
        int pages = 0;
        clickEveryNode([&](const std::string& key) {
            if (!gCurrentForm || !gCurrentForm->formWindow()) return;
            ++pages;
            for (const std::string& p : problemsOf(*gCurrentForm))
                ADD_FAILURE() << area << " " << key << " at " << GetParam() << " pt: " << p;
        });
        return pages;
    }
    std::unique_ptr<platform::forms::testing::ApplicationFontPoints> font;
};

TEST_P(Kv3LegibilityTest, TheEarlyAgeJPCPProjectStrategyAfterARunAndComparison) {
    newProject(kEarlyAgeJPCP);
    EXPECT_GT(checkEveryPage("project"), 0);
    showView("mnuViewStrategies");
    gMDI->menuItem("mnuStrategyRun")->trigger();
    EXPECT_GT(checkEveryPage("eajpcp"), 10);
    showView("mnuViewComparisons");
    gMDI->MenuActionNavBar("CompareAdd");
    EXPECT_GT(checkEveryPage("comparisons"), 0);
}

// The CRCP run takes minutes in the checked build: its pages are checked before a run here (the
// result page's headings and row titles), and with results in the result page's own test.
TEST_P(Kv3LegibilityTest, TheEarlyLifeCRCPStrategy) {
    newProject(kEarlyLifeCRCP);
    EXPECT_GT(checkEveryPage("project-crcp"), 0);
    showView("mnuViewStrategies");
    EXPECT_GT(checkEveryPage("eacrcp"), 10);
}

TEST_P(Kv3LegibilityTest, TheLongTermStrategyAfterARun) {
    newProject(kLongTermJPCP);
    showLongTermStrategies();
    gMDI->menuItem("mnuStrategyRun")->trigger();
    EXPECT_GT(checkEveryPage("ltjpcp"), 5);
}

// The design font and 14 pt; at 144 dpi the platform's font as it comes. The build names the
// run by its dots per inch (OV_LEGIBILITY_RUN).
std::vector<int> fontPoints() {
    const char* dpi = std::getenv("QT_FONT_DPI");
    if (dpi && std::string(dpi) != "96") return {0};
    return {8, 14};
}

INSTANTIATE_TEST_SUITE_P(OV_LEGIBILITY_RUN, Kv3LegibilityTest, ::testing::ValuesIn(fontPoints()));

}  // namespace
}  // namespace kestravo3::testing
