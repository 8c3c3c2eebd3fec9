// The manager's window legible: the File Checker with a file's details and the Event Log with an
// event, nothing cut or covered, at the window's own 8-point font and on a desktop set to 14 pt
// (this test runs once more with the fonts at 144 dpi, its own CTest entry), in the designed size
// and in a larger window.
#include <QLabel>

#include <memory>

#include "WindowTestSupport.h"
#include "platform/forms/tests/LegibleText.h"
#include "platform/forms/tests/QtTestApp.h"

using namespace appdesk_test;

namespace {

// The desktop's font in points (0: as the platform gives it).
class AppDeskWindowLegibilityTest : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(AppDeskWindowLegibilityTest, NothingIsCutOrCovered) {
    const platform::forms::testing::ApplicationFontPoints font(GetParam());
    start();
    appdesk::appState().libraryFolder = std::string(OV_BUILD_DIR_PATH) + "/lib/";
    manager->sApplicationPath(std::string(OV_BUILD_DIR_PATH) + "/bin/");
    const auto path = dir / "appdesk.xml";
    fs::copy_file(std::string(OV_BUILD_DIR_PATH) + "/data/appdesk.xml", path);
    log->AddEvent(std::nullopt, "Application.LoadDefaultFile", "Could not load the template project.", 64);
    manager->sAppDeskFile(path.string());
    for (const QSize size : {QSize(), QSize(1000, 760)}) {
        manager->SetSection(appdesk::SFileChecker);
        manager->ShowForm();
        if (size.isValid()) window().resize(size);
        window().CheckFiles();
        ASSERT_GT(window().fileList()->count(), 1);
        window().fileList()->setCurrentRow(1);
        for (const std::string& p : platform::forms::testing::illegibleTexts(window()))
            ADD_FAILURE() << "File Checker " << window().width() << " px at " << GetParam() << " pt: " << p;
        // The values start right of the longest caption.
        EXPECT_GE(window().fileLabel(2)->x(),
                  window().fileLabel(0)->x() + window().fileLabel(0)->fontMetrics().horizontalAdvance("Installed Location:"));
        manager->SetSection(appdesk::SEventLog);
        window().eventList()->setCurrentRow(0);
        for (const std::string& p : platform::forms::testing::illegibleTexts(window()))
            ADD_FAILURE() << "Event Log " << window().width() << " px at " << GetParam() << " pt: " << p;
        // The event's icon fills its place and grows with the font beside the texts.
        int icons = 0;
        for (int i = 0; i < 3; ++i) {
            QLabel* icon = window().eventIcon(i);
            if (!icon->isVisible()) continue;
            ++icons;
            EXPECT_EQ(icon->pixmap().deviceIndependentSize().toSize(), icon->size()) << i;
            EXPECT_GE(icon->height(), window().eventLabel(3)->fontMetrics().height() * 3 / 4) << i;
        }
        EXPECT_EQ(icons, 1);
        EXPECT_TRUE(window().grab().save(
            QString::fromStdString((dir / ("details-" + std::to_string(window().width()) + "-" + std::to_string(GetParam()) + "pt.png"))
                .string())));
    }
}

// The build names the run by its dots per inch (OV_LEGIBILITY_RUN).
INSTANTIATE_TEST_SUITE_P(OV_LEGIBILITY_RUN, AppDeskWindowLegibilityTest, ::testing::ValuesIn(platform::forms::testing::legibilityFontPoints()));

}  // namespace
