/*
 * Checks how child forms, pop-ups and hint pages are hosted in the main window. Recording hosts
 * replace the real main window and pop-up and write each call as a short text, so the tests
 * compare call lists and thereby also the order of the steps. Sizes reach the hosts in twips,
 * which is why the tests set the global twips per pixel themselves.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "app/frame/services/HintPages.h"
#include "app/frame/services/ProgramValues.h"
#include "app/frame/services/mod_Main.h"
#include "app/frame/services/mod_Utililty.h"
#include "app/frame/services/tests/RecordingHosts.h"
#include "platform/forms/Twips.h"
#include "platform/forms/tests/QtTestApp.h"
#include "platform/system/YieldHook.h"

namespace kestravo3 {
namespace {

using testing::ScopedHosts;

// A child form with only what the protocol needs.
class PlainForm : public IGUIForm {
public:
    PlainForm(std::string type, std::string title) : type_(std::move(type)), title_(std::move(title)) {}
    QWidget* formWindow() override { return &window; }
    std::string formTypeName() const override { return type_; }
    // The label gains a leading blank on its way to the host, as the location checks below show.
    void SetLocationTitle() override { SetLocationLabel(title_); }
    // This minimum comes back as the 5952 in the "ranges" call recorded by the main window.
    float xMinWidth() const override { return 5952; }
    float xMinHeight() const override { return 4092; }
    QWidget window;

private:
    // The type text decides whether a newly shown form replaces the current one as another class.
    std::string type_, title_;
};

class HostingTest : public ::testing::Test {
protected:
    // Declared before the hosts because members are built in this order: the hosts hold widgets,
    // which need the application first and must go before it.
    platform::forms::testing::WithApplication app;
    ScopedHosts hosts;
};

// Tab goes to the strategies and Shift+Tab to the validation list, each falling back to the
// contents when its list is hidden. Mouse, Alt and no key move nothing.
TEST_F(HostingTest, HandleFormTabByFlagAndKey) {
    struct Case {
        int16_t key;
        bool strategies, validation;
        const char* call;  // nullptr: nothing
    } cases[] = {
        {FocusKeyTab, true, true, "focus strategies"},
        {FocusKeyTab, false, true, "focus contents"},
        {FocusKeyShiftTab, true, true, "focus validation"},
        {FocusKeyShiftTab, true, false, "focus contents"},
        {FocusKeyMouse, true, true, nullptr},
        {FocusKeyAlt, true, true, nullptr},
        {FocusKeyNone, true, true, nullptr},
    };
    for (const auto& c : cases) {
        // The host is shared by all cases, so the calls of the previous one are removed first.
        hosts.main.calls.clear();
        hosts.main.strategiesShown = c.strategies;
        hosts.main.validationShown = c.validation;
        // Passed by reference, as HandleFormTab clears it.
        bool external = false;
        HandleFormTab(external, c.key);
        if (c.call) {
            ASSERT_EQ(hosts.main.calls.size(), 1u) << c.key;
            EXPECT_EQ(hosts.main.calls[0], c.call);
        } else {
            EXPECT_TRUE(hosts.main.calls.empty()) << c.key;
        }
    }
    bool external = true;
    HandleFormTab(external, FocusKeyTab);  // from the main window: flag cleared, no list focused
    EXPECT_FALSE(external);
}

TEST_F(HostingTest, ShowChildFormReplacesAnotherClassAndSetsTheScrollRanges) {
    // These forms become children of the client widget but live on the stack, so they must be
    // destroyed before it; a Qt parent deletes the children it still has.
    PlainForm info("frm_ProjectInfo", "Project Information");
    PlainForm geo("frm_Geography", "Geography");
    ShowChildForm(info);
    EXPECT_EQ(gCurrentForm, &info);
    EXPECT_EQ(hosts.main.location, " Project Information");
    EXPECT_EQ(info.window.parentWidget(), &hosts.main.client);
    EXPECT_EQ(platform::forms::geometryTwips(info.window), (platform::forms::TwipRect{0, 0, 9000, 6000}));
    ASSERT_GE(hosts.main.calls.size(), 2u);
    // The last two numbers are the height 6000 and width 9000 of the placed form.
    EXPECT_EQ(hosts.main.calls[0], "ranges 4080 5952 6000 9000");
    EXPECT_EQ(hosts.main.calls[1], "SetScrollbars");
    ShowChildForm(geo);
    // Visibility is asked relative to the client, so the result does not depend on the client
    // itself being on screen.
    EXPECT_FALSE(info.window.isVisibleTo(&hosts.main.client));
    EXPECT_TRUE(geo.window.isVisibleTo(&hosts.main.client));
    EXPECT_EQ(hosts.main.location, " Geography");

    // Another form of the shown class takes its place without hiding it or being placed.
    PlainForm geo2("frm_Geography", "Geography 2");
    ShowChildForm(geo2);
    EXPECT_TRUE(geo.window.isVisibleTo(&hosts.main.client));
    EXPECT_EQ(gCurrentForm, &geo2);
}

TEST_F(HostingTest, PopUpShownInPixelsAndTheMainWindowDisabledUntilHidden) {
    giTwipsPerPixelX = 15;
    giTwipsPerPixelY = 15;
    ShowPopUp("Please wait...", false, 300, 200);
    // 300 by 200 pixels at 15 twips each give 4500 by 3000. The size and caption are set before
    // the pop-up is shown.
    EXPECT_EQ(hosts.popUp.calls,
              (std::vector<std::string>{"toolbar 0", "size 4500 3000", "caption Please wait...", "show"}));
    EXPECT_EQ(hosts.main.calls, (std::vector<std::string>{"enabled 0"}));
    HidePopUp();
    // Hiding must enable the main window again, or the user would be locked out.
    EXPECT_EQ(hosts.main.calls.back(), "enabled 1");
    EXPECT_EQ(hosts.popUp.calls.back(), "hide");
}

TEST_F(HostingTest, AHintPageOpensBusyWithoutToolbarOrPrintButtonsAndYieldsBetweenSteps) {
    giTwipsPerPixelX = 12;  // 120 dots per inch: the size stays in pixels
    giTwipsPerPixelY = 12;
    // Writes each yield into the pop-up's own list, so its place between the other steps can be
    // checked.
    auto old = platform::system::setYieldHook([this] {
        hosts.popUp.calls.push_back("yield");
        return 0;
    });
    ShowHintPage(111, "Strength for Opening To Traffic", 400, 350);
    // Put back before the checks, as the hook refers to this test object.
    platform::system::setYieldHook(old);
    // Busy is set before the first layout step and ends only after the page is shown and events
    // have run. 400 by 350 pixels at 12 twips give 4800 by 4200.
    EXPECT_EQ(hosts.popUp.calls, (std::vector<std::string>{
                                     "page 111", "yield", "print 0", "busy 1", "yield", "toolbar 0", "size 4800 4200",
                                     "caption Strength for Opening To Traffic", "show", "yield", "busy 0"}));
    EXPECT_EQ(hosts.main.calls, (std::vector<std::string>{"enabled 0"}));
    // The scale is global, so the usual 15 is restored for other tests.
    giTwipsPerPixelX = 15;
    giTwipsPerPixelY = 15;
}

TEST_F(HostingTest, AHintPageWithoutAPopUpDoesNothing) {
    gPopUp = nullptr;
    ShowHintPage(110, "28-Day Values", 350, 300);
    // The main window must not be disabled here, since no pop-up would be there to close and
    // enable it again.
    EXPECT_TRUE(hosts.main.calls.empty());
}

}  // namespace
}  // namespace kestravo3
