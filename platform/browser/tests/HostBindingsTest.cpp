// The host bindings in the real engine, off screen: the mirror of a page's inputs and ids, the
// host setting styles and texts, button clicks, keys and the context-menu rule.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "BrowserTestApp.h"
#include "platform/browser/HostBindings.h"
#include "platform/browser/ResourcePages.h"

using namespace platform::browser;
using namespace platform::browser::testing;

namespace {

// The page holds the cases the tests tell apart: two text inputs with a checkbox between them, and
// two buttons of which one has UpdateButton as its id and the other as its name.
constexpr const char* kPage = R"(<html><body>
<p id="HintText">hint</p>
<form><input type="text" name="2|sConstCost|0" value="0.25">
<input type="checkbox" name="skip" value="1">
<input type="text" name="4|sProportionLimitCementitious|1|0" value="610"></form>
<p id="out">before</p>
<button id="UpdateButton" name="TrialBatches">Create</button>
<button id="Other" name="UpdateButton">Other</button>
<img src="pic.png">
</body></html>)";

// Registers the page again before each test, which simply replaces the earlier entry, and loads it
// through the same res: path a program would use.
class HostBindingsTest : public ::testing::Test, public WithBrowserApplication {
protected:
    void SetUp() override {
        registerResource("bindtest", 1, kPage);
        pane_.resize(480, 320);
        pane_.show();
    }
    void load(bool scripting) {
        // Set before navigating, so the page is loaded under the chosen setting. A failed ASSERT
        // below returns from this helper only, and the calling test goes on.
        pane_.setScriptingEnabled(scripting);
        ASSERT_TRUE(navigateAndWait(pane_, resourceAddress("/opt/", "bindtest", 1)));
    }
    BrowserPane pane_;
};

TEST_F(HostBindingsTest, TheLoadedPageIsMirroredWhetherOrNotItsScriptsRun) {
    for (bool scripting : {true, false}) {
        load(scripting);
        const auto inputs = pane_.textInputs();
        // The checkbox must not be counted. This is an ASSERT because the lines below index the
        // list.
        ASSERT_EQ(inputs.size(), 2u) << scripting;
        EXPECT_EQ(inputs[0].name, "2|sConstCost|0");
        EXPECT_EQ(inputs[0].value, "0.25");
        EXPECT_EQ(inputs[1].name, "4|sProportionLimitCementitious|1|0");
        EXPECT_TRUE(pane_.hasElement("HintText"));
        EXPECT_TRUE(pane_.hasElement("out"));
        EXPECT_FALSE(pane_.hasElement("statustext"));
    }
}

TEST_F(HostBindingsTest, TypedValuesReachTheMirrorAndThePageCannotReachTheHost) {
    load(true);
    // Assigning a value from script raises no input event, so one is dispatched by hand to stand
    // for typing. The final 1 just gives the script a plain result.
    pageEval(pane_, "var e = document.forms[0].elements[0]; e.value = '0.5'; e.dispatchEvent(new Event('input')); 1");
    settle();
    EXPECT_EQ(pane_.textInputs()[0].value, "0.5");
    // Evaluated in the page's own world, where neither the channel object nor the host's hook may
    // be visible. With both hidden, the joined text is "undefined,undefined".
    EXPECT_EQ(pageEval(pane_, "typeof qt + ',' + typeof window.__ovHost"), "undefined,undefined");
}

TEST_F(HostBindingsTest, TheHostSetsStylesAndTextsAsData) {
    load(true);
    pane_.setElementStyle("HintText", "display", "none");
    // The text carries quotes, a closing bracket and a script call. Pasted raw into a script it
    // could end the string early; here it has to come back character for character.
    pane_.setElementText("out", "a \"quoted\" ');alert(1);// text");
    settle();
    EXPECT_EQ(pageEval(pane_, "document.getElementById('HintText').style.display"), "none");
    EXPECT_EQ(pageEval(pane_, "document.getElementById('out').innerText"), "a \"quoted\" ');alert(1);// text");
    pane_.reloadFirstImage();
    settle();
    // The source gains a query after the file name, which makes it a new address to fetch; what
    // follows the question mark is left open.
    EXPECT_TRUE(pageEval(pane_, "document.images[0].getAttribute('src')").startsWith("pic.png?"));
}

TEST_F(HostBindingsTest, BoundButtonsReportTheirNamesAndIds) {
    load(true);
    QSignalSpy clicks(&pane_, &BrowserPane::buttonClicked);
    QSignalSpy elements(&pane_, &BrowserPane::elementClicked);
    // One name binds both buttons, the first through its id and the second through its name
    // attribute.
    pane_.bindButtons("UpdateButton");
    settle();
    pageEval(pane_, "document.getElementById('UpdateButton').click(); document.getElementById('Other').click(); 1");
    settle();
    ASSERT_EQ(clicks.count(), 2);
    // buttonClicked carries the name attribute, so the button found by its id reports
    // TrialBatches, while the second argument of elementClicked carries the id.
    EXPECT_EQ(clicks.at(0).at(0).toString(), "TrialBatches");
    EXPECT_EQ(clicks.at(1).at(0).toString(), "UpdateButton");
    ASSERT_EQ(elements.count(), 2);
    EXPECT_EQ(elements.at(0).at(1).toString(), "UpdateButton");
    EXPECT_EQ(elements.at(1).at(1).toString(), "Other");
}

TEST_F(HostBindingsTest, TheHostDisablesAndEnablesAnElement) {
    load(true);
    pane_.setElementDisabled("Other", true);
    // An id the page lacks must be passed over without disturbing the change made just before it.
    pane_.setElementDisabled("missing", true);  // nothing to change
    settle();
    EXPECT_EQ(pageEval(pane_, "String(document.getElementById('Other').disabled)"), "true");
    pane_.setElementDisabled("Other", false);
    settle();
    EXPECT_EQ(pageEval(pane_, "String(document.getElementById('Other').disabled)"), "false");
}

TEST_F(HostBindingsTest, KeysWithCtrlGoToTheHostFirst) {
    std::vector<int> keys;
    HostPolicy policy;
    // The handler records each key it is offered, and its return value says whether the host takes
    // the key.
    policy.keyHandler = [&](int key, Qt::KeyboardModifiers, bool) {
        keys.push_back(key);
        return key == Qt::Key_S || key == Qt::Key_F;
    };
    pane_.setHostPolicy(policy);
    load(true);
    // Key events go to the inner widget that takes the view's input, and the test cannot go on
    // without one.
    QWidget* target = pane_.view()->focusProxy();
    ASSERT_TRUE(target);
    QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_A);  // no Ctrl: the page's
    // Only Ctrl+S may have been offered; a recorded A would mean that plain typing is routed
    // through the host.
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_S});
}

TEST(ContextMenuRule, ByPolicyAndField) {
    using C = HostPolicy::ContextMenu;
    // None refuses even in an editable field, EditableOnly follows the second argument, and
    // Default allows the menu outside a field as well.
    EXPECT_FALSE(contextMenuAllowed(C::None, true));
    EXPECT_TRUE(contextMenuAllowed(C::EditableOnly, true));
    EXPECT_FALSE(contextMenuAllowed(C::EditableOnly, false));
    EXPECT_TRUE(contextMenuAllowed(C::Default, false));
}

}  // namespace
