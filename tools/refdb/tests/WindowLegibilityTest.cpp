// The viewer's window legible on the sample library: every category name whole in its list, no
// caption cut or covered, and the results' titles whole in a window grown for them, at the
// window's own 8-point font and on a desktop set to 14 pt; this test runs once more with the fonts
// at 144 dpi (its own CTest entry).
#include <QHeaderView>
#include <QTreeWidget>


#include "RefDbTestSupport.h"
#include "platform/forms/tests/LegibleText.h"
#include "platform/forms/tests/QtTestApp.h"

using namespace ovrefdb;
using namespace ovrefdb::testing;

namespace {

// The desktop's font in points (0: as the platform gives it).
class RefDbWindowLegibilityTest : public RefDbTest, public ::testing::WithParamInterface<int> {};

TEST_P(RefDbWindowLegibilityTest, NothingIsCutOrCovered) {
    const platform::forms::testing::ApplicationFontPoints font(GetParam());
    install(sampleXml());
    frm_Main& viewer = startViewer();
    viewer.Search();
    ASSERT_GT(viewer.lvResults->topLevelItemCount(), 5);
    // The designed size: the search fields and the categories whole (the results may scroll).
    platform::forms::testing::Legibility check;
    check.drawers.push_back([&viewer](QWidget& w, std::vector<std::string>&) { return &w == viewer.lvResults; });
    for (const std::string& p : platform::forms::testing::illegibleTexts(viewer, check))
        ADD_FAILURE() << "designed size at " << GetParam() << " pt: " << p;
    // Grown, the title column takes its share of the room.
    const int titleBefore = viewer.lvResults->columnWidth(0);
    viewer.resize(viewer.width() + 600, viewer.height() + 200);
    QCoreApplication::processEvents();
    EXPECT_GT(viewer.lvResults->columnWidth(0), titleBefore + 300);
    for (const std::string& p : platform::forms::testing::illegibleTexts(viewer))
        ADD_FAILURE() << "grown at " << GetParam() << " pt: " << p;
    EXPECT_TRUE(viewer.grab().save(QString::fromStdString((dir_ / ("grown-" + std::to_string(GetParam()) + "pt.png")).string())));
}

// The build names the run by its dots per inch (OV_LEGIBILITY_RUN).
INSTANTIATE_TEST_SUITE_P(OV_LEGIBILITY_RUN, RefDbWindowLegibilityTest, ::testing::ValuesIn(platform::forms::testing::legibilityFontPoints()));

}  // namespace
