// The window's frame and its Event Log section: sections, resizing in twips, the list newest
// first, the details of each event type, and clearing the log.
#include "WindowTestSupport.h"
#include "platform/forms/Twips.h"
#include "tools/appmanager/frm_Main.h"

using namespace appdesk_test;
using appdesk::frm_Main;

// A CR LF anywhere in the text wins over an earlier lone LF; a lone LF ends the line only when
// there is no CR LF at all. In "ends in CR\r\r\nx" the cut at the CR LF leaves one more CR, which
// has to go as well.
TEST(FirstLineTest, TheFirstLineOfADescription) {
    struct Case {
        std::string text, first;
    };
    for (const Case& c : std::vector<Case>{{"one line", "one line"},
                                           {"first\r\nsecond", "first"},
                                           {"first\nsecond\nthird", "first"},
                                           {"a\nb\r\nc", "a\nb"},  // a lone LF before the first CR LF stays
                                           {"\r\nafter", ""},
                                           {"ends in CR\r\r\nx", "ends in CR"},
                                           {"", ""}})
        EXPECT_EQ(frm_Main::FirstLine(c.text), c.first) << c.text;
}

// The rows share one child, so each starts from the size the row before it left. 3020 differs from
// 3000 by exactly 20 and is ignored, while 3021 differs by 21 and is applied. 1479 against 1500 is
// 21 again and lands on 99 pixels, 1485 twips; 1465 against that 1485 is 20 and is ignored. A size
// of -1 or 0 leaves that dimension as it is, however large the difference.
TEST_F(WindowTest, ChangesOfTwentyTwipsOrLessMoveNothing) {
    QWidget parent;
    QWidget child(&parent);
    platform::forms::setGeometryTwips(child, {300, 300, 3000, 1500});
    struct Case {
        float w, h;
        int width, height;
    };
    // Sizes land on whole pixels (15 twips): 3021 twips become 201 pixels, 3015 twips.
    for (const Case& c : std::vector<Case>{{3020, 1520, 3000, 1500},
                                           {3021, -1, 3015, 1500},
                                           {-1, 1479, 3015, 1485},
                                           {-1, 1465, 3015, 1485},
                                           {0, 0, 3015, 1485}}) {
        appdesk::mod_Main::ResizeControl(child, c.w, c.h);
        const auto r = platform::forms::geometryTwips(child);
        EXPECT_EQ(r.width, c.width) << c.w << " x " << c.h;
        EXPECT_EQ(r.height, c.height) << c.w << " x " << c.h;
        EXPECT_EQ(r.left, 300);
    }
}

// The three events are in the log before the window exists, so the first checks cover filling the
// list at the start; the events added later cover following the log while the section is open.
TEST_F(WindowTest, TheListShowsTheNewestFirstAndFollowsTheLog) {
    for (const char* d : {"first", "second", "third"}) log->AddEvent(std::nullopt, "Test", d, 64);
    start();
    manager->SetSection(appdesk::SEventLog);
    EXPECT_EQ(listed(), (std::vector<std::string>{"third", "second", "first"}));
    // The newest event is selected without a click, and the description box already shows its
    // text.
    EXPECT_EQ(window().eventList()->currentRow(), 0);
    EXPECT_EQ(window().descriptionBox()->toPlainText().toStdString(), "Description: \nthird");
    EXPECT_TRUE(window().panel(2)->isVisibleTo(&window()));
    EXPECT_FALSE(window().panel(3)->isVisibleTo(&window()));
    EXPECT_TRUE(window().sectionButton(2)->isChecked());
    EXPECT_FALSE(window().sectionButton(0)->isVisibleTo(&window()));

    // The list takes only the first line of the description, the box below takes all of it. The
    // selection moves to the new event in row 0, so the icon, type text and source change with it.
    log->AddEvent(std::nullopt, "Warner", "a warning\nwith a second line", 48);
    EXPECT_EQ(listed().front(), "a warning");
    EXPECT_EQ(window().eventList()->currentRow(), 0);
    EXPECT_TRUE(window().eventIcon(1)->isVisibleTo(&window()));
    EXPECT_FALSE(window().eventIcon(0)->isVisibleTo(&window()));
    EXPECT_EQ(window().eventLabel(1)->text().toStdString(), "Warning");
    EXPECT_EQ(window().descriptionBox()->toPlainText().toStdString(), "Description: \na warning\nwith a second line");
    EXPECT_EQ(window().eventLabel(4)->text().toStdString(), "Source: Warner");

    // A type the window does not know keeps the icon and text of the one before.
    auto odd = log->AddEvent(std::nullopt, "Odd", "type five", 5);
    EXPECT_TRUE(window().eventIcon(1)->isVisibleTo(&window()));
    EXPECT_EQ(window().eventLabel(1)->text().toStdString(), "Warning");
    EXPECT_EQ(window().descriptionBox()->toPlainText().toStdString(), "Description: \ntype five");
    // Only the icon and the type text stay behind from the warning; description, number and date
    // are those of the new event.
    EXPECT_EQ(window().eventLabel(5)->text().toStdString(), "Number: 0");
    EXPECT_EQ(window().eventLabel(3)->text().toStdString(), "Date: " + platform::automation::DateText(odd->dDate()));
}

// The details and the button depend on the log holding an event, and both must change as soon as
// the first one arrives, without the section being chosen again.
TEST_F(WindowTest, AnEmptyLogHidesTheDetailsAndDisablesClearing) {
    start();
    manager->SetSection(appdesk::SEventLog);
    EXPECT_FALSE(window().detailsFrame()->isVisibleTo(&window()));
    EXPECT_FALSE(window().clearLogButton()->isEnabled());
    log->AddEvent(std::nullopt, "Test", "now one", 16);
    EXPECT_TRUE(window().detailsFrame()->isVisibleTo(&window()));
    EXPECT_TRUE(window().clearLogButton()->isEnabled());
    EXPECT_EQ(window().eventLabel(1)->text().toStdString(), "Error");
}

TEST_F(WindowTest, ClearLogAsksAndThenEmptiesTheLogItsFileAndTheList) {
    const auto file = write("appdesk.xml", appDeskFile());
    log->sFile(file.string());
    for (const char* d : {"first", "second"}) log->AddEvent(std::nullopt, "Test", d, 64);
    // The events have to be in the file before clearing, or the last search for "first" would
    // prove nothing about the file.
    ASSERT_TRUE(log->SaveEvents(true));
    start();
    manager->SetSection(appdesk::SEventLog);

    // The answers are set before the click because the question is asked and answered within it.
    // After No, both events must still be listed.
    answers = {7};  // No
    window().clearLogButton()->click();
    // A recorded box is its prompt, flags and title joined by bars; the prompt carries the number
    // of events in the log.
    EXPECT_EQ(boxes.back(), "Clear all 2 errors?|4|Application Manager");
    EXPECT_EQ(listed().size(), 2u);

    answers = {6};  // Yes
    window().clearLogButton()->click();
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(log->colEvents()->Count(), 0);
    // Clearing also rewrites the log's file, so the events do not come back from it at the next
    // load.
    EXPECT_EQ(readText(file).find("first"), std::string::npos);
    EXPECT_FALSE(window().clearLogButton()->isEnabled());
    EXPECT_FALSE(window().detailsFrame()->isVisibleTo(&window()));
    EXPECT_EQ(window().descriptionBox()->toPlainText().toStdString(), "Description: ");
}

// Before StartApp there is no window, and the calls that need one raise an error instead of
// creating it. The number starts at 0, so a ShowForm that raised nothing would fail the check for
// 91.
TEST_F(WindowTest, TheWindowNeedsStartAppAndStartAppKeepsItsWindow) {
    int32_t number = 0;
    try {
        manager->ShowForm();
    } catch (const platform::automation::ComError& e) {
        number = e.number();
    }
    EXPECT_EQ(number, 91);
    EXPECT_THROW(manager->SetSection(2), platform::automation::ComError);
    EXPECT_THROW(manager->clsEventLog(nullptr), platform::automation::ComError);
    start();
    appdesk::frm_Main* first = manager->window();
    // A second StartApp must be harmless: a new window would leave the pointer taken before it
    // useless.
    manager->StartApp();
    EXPECT_EQ(manager->window(), first);
}

// A value with a quote anywhere in it loses its first and last characters, whatever they are:
// ab"cd becomes b"c. For a path in quotes this removes just the quotes, and a path without a quote
// is stored unchanged.
TEST_F(WindowTest, TheApplicationManagerFileLosesItsQuotesOrIsAskedFor) {
    start();
    const auto file = write("appdesk.xml", appDeskFile());
    struct Case {
        std::string value, stored;
    };
    for (const Case& c : std::vector<Case>{
             {"\"" + file.string() + "\"", file.string()}, {"ab\"cd", "b\"c"}, {file.string(), file.string()}}) {
        manager->sAppDeskFile(c.value);
        EXPECT_EQ(manager->sAppDeskFile(), c.stored);
    }
    // An empty value makes the manager ask for the file; after Cancel the path stored before is
    // gone and the file list is empty.
    answers = {2};  // Cancel
    manager->sAppDeskFile("");
    EXPECT_EQ(boxes.back(), "Please select the location of the appdesk.xml file|1|Application Manager");
    EXPECT_EQ(manager->sAppDeskFile(), "");
    EXPECT_EQ(manager->state()->files->Count(), 0);
}

// With the watch on, close() only hides the window: it stays loaded, and ShowForm brings it back.
// CloseApp is what unloads it, after which the manager has no window and the count of loaded ones
// is 0.
TEST_F(WindowTest, WithTheWatchOnClosingOnlyHides) {
    start();
    manager->SetSection(appdesk::SEventLog);
    manager->ShowForm();
    ASSERT_TRUE(window().watchOn());
    EXPECT_TRUE(window().isVisible());
    window().close();
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(window().loaded());
    manager->ShowForm();
    EXPECT_TRUE(window().isVisible());
    manager->CloseApp();
    EXPECT_EQ(manager->window(), nullptr);
    EXPECT_EQ(frm_Main::loadedCount(), 0);
}

// The watch is decided when the window loads, from the project known at that moment. Here the
// project is still empty then, and filling it from the file afterwards does not turn the watch on.
TEST_F(WindowTest, AManagerWithoutAProjectAtLoadNeverWatches) {
    start("");
    const auto file = write("appdesk.xml", appDeskFile());
    manager->SetSection(appdesk::SEventLog);
    manager->sAppDeskFile(file.string());
    EXPECT_EQ(manager->sProject(), "Kestravo II");  // filled from the file after the load
    EXPECT_FALSE(window().watchOn());
}

TEST_F(WindowTest, EachManagerKeepsItsOwnStateAndReleasesItWhenItEnds) {
    start();
    {
        // This manager starts with an empty state and has a window of its own when it goes out of
        // scope; its end must not take the first manager's log or file library with it.
        auto second = std::make_shared<appdesk::clsAppManager>();
        EXPECT_EQ(second->sProject(), "");
        EXPECT_EQ(second->clsEventLog(), nullptr);
        second->StartApp();
    }
    EXPECT_NE(manager->state()->eventLog, nullptr);
    EXPECT_NE(manager->state()->fileLibrary, nullptr);
    // Holding the shared state beyond the manager's life lets the test see what the manager let go
    // of: the log, the file library and the state's link back to the manager.
    const auto state = manager->state();
    manager->CloseApp();
    manager.reset();
    EXPECT_EQ(state->eventLog, nullptr);
    EXPECT_EQ(state->fileLibrary, nullptr);
    EXPECT_EQ(state->manager, nullptr);
}
