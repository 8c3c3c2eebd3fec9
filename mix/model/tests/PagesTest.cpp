// The pages of a project (Temp.html from the report, event-log and page style sheets), the
// recolouring of styles.css and the desirability charts drawn off screen.
#include <QImage>

#include <gtest/gtest.h>

#include "mix/model/PageStyles.h"
#include "mix/model/Project.h"
#include "mix/model/tests/AppTestSupport.h"
#include "platform/automation/OleColor.h"

namespace ovvantodom {
namespace {

namespace fs = std::filesystem;
using platform::automation::rgb;
using testing::ProgramFolder;

// Checks the output a project writes for display: HTML pages from style sheets, the recoloured
// styles.css and the chart images. ApplyStylesheet writes Temp.html into the local folder, where
// the tests read it back as text, and chart actions write a PNG named after the action. Page
// rendering uses a Section element in the project's own document, so hasSection checks after
// success and failure that it is gone. Failures are recognised by a false result and the source of
// the last event.
bool hasSection(const Project& project) {
    return static_cast<bool>(project.GetXMLDOM()->document()->selectSingleNode("Project/Section"));
}

TEST(MixPages, EventLogRendersWithoutAProjectDocumentAndEscapesTheEvents) {
    ProgramFolder folder;
    const auto app = folder.application();
    // No document is loaded here. The event log page has to work all the same, because its content
    // comes from the application's log.
    app->CreateNewProject(false);
    app->logEvent(std::nullopt, "Test", "<script>alert(1)</script> & more");
    ASSERT_TRUE(app->CurrentProject()->ApplyStylesheet("EventLog", "Event Log"));
    const std::string page = ovtest::readFile(folder.local() / "Temp.html");
    EXPECT_NE(page.find("name=\"EventLogClear\""), std::string::npos) << page;
    EXPECT_NE(page.find("name=\"EventLogRefresh\""), std::string::npos);
    EXPECT_NE(page.find("id=\"UpdateButton\""), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; more"), std::string::npos) << page;
    // The page must hold no script element at all, so this also rules out an unescaped second copy
    // of the message.
    EXPECT_EQ(page.find("<script>"), std::string::npos);
}

TEST(MixPages, SectionsRenderThroughThePageStyleSheetAndLeaveNoSectionBehind) {
    ProgramFolder folder;
    const auto app = folder.application();
    ASSERT_TRUE(app->CreateNewProject(true));
    Project& project = *app->CurrentProject();

    // "report" in other letters is a page of the page style sheet, with its name in sName.
    ASSERT_TRUE(project.ApplyStylesheet("report", "Caption <1>"));
    // Temp.html is shared by all sections, so it is read again after each successful call.
    std::string page = ovtest::readFile(folder.local() / "Temp.html");
    EXPECT_NE(page.find("<h1 id=\"name\">report</h1>"), std::string::npos) << page;
    EXPECT_NE(page.find("Caption &lt;1&gt;"), std::string::npos) << page;
    EXPECT_NE(page.find("<p id=\"caption\">Cementitious Content Limits</p>"), std::string::npos) << page;
    EXPECT_FALSE(hasSection(project));

    // A failing transform: logged, no page, and still no Section element.
    EXPECT_FALSE(project.ApplyStylesheet("Broken", "x"));
    // The page from the successful call above must be gone, or a viewer would show the old section
    // as if it were the new one.
    EXPECT_FALSE(fs::exists(folder.local() / "Temp.html"));
    EXPECT_FALSE(hasSection(project));
    EXPECT_EQ(testing::eventsOf(*app).back().source, "ApplyStylesheet");

    // The report: captions and unit texts through the extension objects.
    ASSERT_TRUE(project.ApplyStylesheet("Report", "Report"));
    page = ovtest::readFile(folder.local() / "Temp.html");
    EXPECT_NE(page.find("Mix Optimization Report"), std::string::npos) << page;
    EXPECT_NE(page.find("Specific Gravity"), std::string::npos);
    // The values of an array property appear joined by a comma and a space.
    EXPECT_NE(page.find("3.15, 2.5, 2.7, 2.65"), std::string::npos) << page;
    EXPECT_NE(page.find("kg/m"), std::string::npos) << page;  // cementitious content, metric by default
    EXPECT_FALSE(hasSection(project));
}

TEST(MixPages, APageSectionOfAProjectWithoutDocumentFailsWithAnEvent) {
    ProgramFolder folder;
    const auto app = folder.application();
    app->CreateNewProject(false);
    // Unlike the event log, input pages and the report need a project document.
    EXPECT_FALSE(app->CurrentProject()->ApplyStylesheet("Level1Input1", "Constituents"));
    EXPECT_FALSE(app->CurrentProject()->ApplyStylesheet("Report", "Report"));
    EXPECT_EQ(testing::eventsOf(*app).back().source, "ApplyStylesheet");
}

TEST(MixPages, StyleColoursFollowTheExactMarkerLines) {
    // Red comes first with two upper-case digits per part: 212, 208 and 200 give D4, D0 and C8.
    // The next check shows that small parts keep their leading zero.
    EXPECT_EQ(StyleColorHex(rgb(212, 208, 200)), "D4D0C8");
    EXPECT_EQ(StyleColorHex(rgb(1, 2, 3)), "010203");
    const std::string bg = "   background-color: #D4D0C8;";
    struct Case {
        std::string in, out;
    };
    // The line after a marker is replaced whole. A marker with a space before its brace does not
    // count, a second occurrence of the same marker is left alone, and the two different markers
    // are both handled in one text.
    const Case cases[] = {
        {"body.normal{\r\nx\r\ny", "body.normal{\r\n" + bg + "\r\ny"},
        {"body.normal {\r\nx\r\ny", "body.normal {\r\nx\r\ny"},
        {"input.button{\r\na\r\ninput.button{\r\nb", "input.button{\r\n" + bg + "\r\ninput.button{\r\nb"},
        {"body.normal{\r\na\r\ninput.button{\r\nb\r\n",
         "body.normal{\r\n" + bg + "\r\ninput.button{\r\n" + bg + "\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(RecolourStyleText(c.in, "D4D0C8"), c.out) << c.in;
    // A marker on the last line has no following line to replace, which is an error and not a
    // silent skip.
    EXPECT_THROW(RecolourStyleText("a\r\nbody.normal{", "D4D0C8"), platform::automation::ComError);
}

TEST(MixPages, StylesCssThatCannotBeRecolouredIsLeftAsItWas) {
    testing::TestApplication app;
    const fs::path css = fs::path(app.localPath) / "styles.css";
    EXPECT_FALSE(SetStyleColors(app));  // missing
    // A failed call must not create the missing file.
    EXPECT_FALSE(fs::exists(css));
    ovtest::writeFile(css, "");
    EXPECT_FALSE(SetStyleColors(app));
    // The marker is the last line, so recolouring throws. The file must then keep its bytes, which
    // means nothing may be written before the new text is complete.
    ovtest::writeFile(css, "p{\r\n}\r\nbody.normal{");
    EXPECT_FALSE(SetStyleColors(app));
    EXPECT_EQ(ovtest::readFile(css), "p{\r\n}\r\nbody.normal{");
    EXPECT_EQ(app.events().back().source, "mod_Utility.SetStyleColors");
}

TEST(MixPages, DesirabilityChartsAreDrawnAsImages) {
    ProgramFolder folder;
    const auto app = folder.application();
    ASSERT_TRUE(app->CreateNewProject(true));
    Project& project = *app->CurrentProject();
    // With the variable set, the images are also copied to that folder, which must already exist;
    // otherwise the test runs without copies.
    const char* dump = std::getenv("OV_CHART_DUMP");
    // The action name carries the two property ids of the curve, X first and then Y.
    for (const char* action : {"UpdateChart_12_13", "UpdateChart_14_15", "UpdateChart_16_17"}) {
        ASSERT_TRUE(project.ApplyAction(action)) << action;
        const fs::path image = folder.local() / (std::string(action) + ".png");
        const QImage picture(QString::fromStdString(image.string()));
        // QImage is null when the file is missing or cannot be decoded, so this covers both before
        // the size is read.
        ASSERT_FALSE(picture.isNull()) << action;
        EXPECT_EQ(picture.width(), 384);
        EXPECT_EQ(picture.height(), 336);
        if (dump) fs::copy_file(image, fs::path(dump) / image.filename(), fs::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(testing::eventsOf(*app).empty());
}

TEST(MixPages, ChartActionsWithBadPropertiesFailWithAnEvent) {
    ProgramFolder folder;
    const auto app = folder.application();
    ASSERT_TRUE(app->CreateNewProject(true));
    Project& project = *app->CurrentProject();
    ASSERT_TRUE(project.ApplyAction("UpdateChart_12_13"));
    const fs::path image = folder.local() / "UpdateChart_12_13.png";
    // The bytes of a good chart are kept so that the failed redraw below can be shown to leave the
    // file alone.
    const std::string before = ovtest::readFile(image);

    // Y shorter than X: the previous image stays.
    auto y = project.GetPropertyNode(13);
    y.removeChild(y.selectSingleNode("ArrayElement[3]"));
    EXPECT_FALSE(project.ApplyAction("UpdateChart_12_13"));
    EXPECT_EQ(ovtest::readFile(image), before);

    // The names cover an id that is no number, a missing second id, a fraction, an id of 99 and
    // the pair swapped. Property 13 is still one element short from the step above.
    for (const char* action :
         {"UpdateChart_x_13", "UpdateChart_12", "UpdateChart_12_13.5", "UpdateChart_99_13", "UpdateChart_13_12"}) {
        // Counting from before the call shows that each bad name logs exactly one event.
        const auto count = testing::eventsOf(*app).size();
        EXPECT_FALSE(project.ApplyAction(action)) << action;
        ASSERT_EQ(testing::eventsOf(*app).size(), count + 1) << action;
        EXPECT_EQ(testing::eventsOf(*app).back().source, "Project.ApplyAction") << action;
    }
}

}  // namespace
}  // namespace ovvantodom
