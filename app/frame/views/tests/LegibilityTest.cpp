// Every page of the program legible: the project pages, each input, result and comparison page
// of an early-age JPCP and an early-life CRCP strategy with results and of a comparison of each,
// and of a long-term JPCP strategy, shown in the real main window by clicking its node, with no
// caption, label, heading, shown item, grid cell or chart text cut and no control or text
// covering another's text. Run at the forms' design font and at 14 pt; the same test runs again
// with the fonts at 144 dpi (its own CTest entry).
#include <gtest/gtest.h>

#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/views/tests/WalkThroughFixture.h"
#include "controls/grid/tests/GridLegibility.h"
#include "platform/chart/tests/ChartLegibility.h"
#include "platform/forms/tests/LegibleText.h"
#include "platform/forms/Twips.h"
#include "platform/forms/tests/QtTestApp.h"

namespace kestravo3::testing {
namespace {

// A page's problems; the main window scrolls a page up to its minimum size.
std::vector<std::string> problemsOf(IGUIForm& form) {
    platform::forms::testing::Legibility check;
    check.drawers.push_back(OVIGrid::testing::checkGridCells);
    check.drawers.push_back(platform::chart::testing::checkChartTexts);
    check.rootRoom = QSize(platform::forms::twipsToPixels(static_cast<int>(std::ceil(form.xMinWidth()))),
                           platform::forms::twipsToPixels(static_cast<int>(std::ceil(form.xMinHeight()))));
    return platform::forms::testing::illegibleTexts(*form.formWindow(), check);
}

class Kv3LegibilityTest : public Kv3AreaWalkTest {
protected:
    // Every page shown checked.
    void visitPage(const std::string& area, int, const std::string& key) override {
        if (!gCurrentForm || !gCurrentForm->formWindow()) return;
        for (const std::string& p : problemsOf(*gCurrentForm))
            ADD_FAILURE() << area << " " << key << " at " << GetParam() << " pt: " << p;
    }
};

TEST_P(Kv3LegibilityTest, TheEarlyAgeJPCPProjectStrategyAfterARunAndComparison) { walkEarlyAgeJPCPAfterARun(); }

TEST_P(Kv3LegibilityTest, TheEarlyLifeCRCPProjectStrategyAndComparisonWithResults) { walkEarlyLifeCRCPWithResults(); }

TEST_P(Kv3LegibilityTest, TheLongTermStrategy) { walkLongTerm(); }

// The build names the run by its dots per inch (OV_LEGIBILITY_RUN).
INSTANTIATE_TEST_SUITE_P(OV_LEGIBILITY_RUN, Kv3LegibilityTest, ::testing::ValuesIn(platform::forms::testing::legibilityFontPoints(8)));

}  // namespace
}  // namespace kestravo3::testing
