// The legibility check of a grid's cells: a cell past the edge of a grid that has no scroll bar
// that way is reported; one a scroll bar reaches is not; where the text lies in its cell counts.
#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "controls/grid/FlexGrid.h"
#include "controls/grid/tests/GridLegibility.h"
#include "platform/forms/tests/QtTestApp.h"

namespace OVIGrid {
namespace {

namespace forms = platform::forms;

constexpr int kColPx = 80;  // two columns of 1200 twips

struct Case {
    const char* name;
    int32_t scrollBars;  // 0 none, 2 vertical, 3 both
    int width;           // pixels; 0: both columns and the frame
    double rows;         // the grid's height in rows; 0: every row
    const char* lastText;
    int16_t lastAlignment;  // of the last column (0 left top, 7 right centre)
    bool cutAcross, cutDown;
};

const Case kCases[] = {
    {"every cell inside", 0, 0, 0, "Predicted", 0, false, false},
    {"last column past the right edge, no bar", 0, 2 * kColPx - 20, 0, "Predicted", 0, true, false},
    {"last row past the bottom edge, no bar", 0, 0, 2.6, "Predicted", 0, false, true},
    {"both ways too small with both bars", 3, kColPx + 20, 1.5, "Predicted", 0, false, false},
    {"vertical bar only, too narrow", 2, kColPx + 30, 0, "Predicted", 0, true, false},
    {"vertical bar only, too short", 2, 0, 1.5, "Predicted", 0, false, false},
    {"a short text at the left of a cut column shows whole", 0, 2 * kColPx - 30, 0, "ab", 0, false, false},
    {"a short text at the right of a cut column is cut", 0, 2 * kColPx - 30, 0, "ab", 7, true, false},
};

bool mentions(const std::vector<std::string>& problems, const std::string& what) {
    for (const std::string& p : problems)
        if (p.find(what) != std::string::npos) return true;
    return false;
}

TEST(GridLegibilityTest, CellsPastAnEdgeWithoutAScrollBarAreReported) {
    forms::testing::WithApplication app;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        QWidget form;
        form.resize(400, 300);
        auto shared = std::make_shared<FlexGrid>(&form);
        FlexGrid& grid = *shared;
        grid.SetRows(3);
        grid.SetCols(2);
        for (int32_t col = 0; col < 2; ++col) grid.SetColWidth(col, 1200);
        grid.SetColAlignment(1, c.lastAlignment);
        grid.SetFixedAlignment(1, c.lastAlignment);
        for (int32_t r = 0; r < 3; ++r) {
            grid.SetTextMatrix(r, 0, "Wind");
            grid.SetTextMatrix(r, 1, c.lastText);
        }
        grid.SetScrollBars(c.scrollBars);
        const int frames = 2 * grid.framePx();
        const int rowPx = grid.rowHeightPx(0);
        const int width = c.width ? c.width : 2 * kColPx + frames;
        const int height = c.rows > 0 ? static_cast<int>(c.rows * rowPx) + frames : 3 * rowPx + frames;
        grid.widget()->setGeometry(0, 0, width, height);
        form.show();
        std::vector<std::string> problems;
        ASSERT_TRUE(testing::checkGridCells(*grid.widget(), problems));
        EXPECT_EQ(mentions(problems, "past the grid's right edge"), c.cutAcross);
        EXPECT_EQ(mentions(problems, "past the grid's bottom edge"), c.cutDown);
        // Only the cells of the last column or row are named.
        for (const std::string& p : problems)
            EXPECT_TRUE(p.find(",1) past") != std::string::npos || p.find("(2,") != std::string::npos) << p;
    }
}

}  // namespace
}  // namespace OVIGrid
