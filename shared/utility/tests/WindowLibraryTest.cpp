/*
 * Tests window lookup, text hand-over between windows, redraw switching and showing or activating
 * windows, mostly on real Qt widgets, after two table tests of caption patterns and command line
 * text. A widget gets its window class from the ovWindowClass property and its number from
 * windowHandle; lookups are checked by comparing these numbers, with 0 for nothing found. The
 * hand-over test attaches a client through clsOVSubclass to see what the receiving window gets.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QWidget>

#include <filesystem>

#include "platform/forms/CopyData.h"
#include "platform/forms/WindowProcedure.h"
#include "shared/utility/CommandLineText.h"
#include "shared/utility/LikePattern.h"
#include "shared/utility/clsOVSubclass.h"
#include "shared/utility/clsOVWindowLibrary.h"
#include "shared/utility/tests/WindowTestSupport.h"

namespace ovutillib {
namespace {
namespace forms = platform::forms;
using platform::automation::Variant;

// The program's file name without its folder. Qt needs a running application object to know the
// path, so call this inside a test that has one.
std::string ownExe() {
    return std::filesystem::path(QCoreApplication::applicationFilePath().toStdString()).filename().string();
}

TEST(LikePattern, WildcardsOfCaptionPatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // Matching is case-sensitive, # takes one digit and ? takes exactly one character, so "ac"
    // fails "a?c". A [ without its ] gives no match instead of an error, and * may take nothing,
    // so "**" matches an empty text.
    const Case cases[] = {
        {"Pavement - [Project1]", "*Pave*", true},
        {"pavement", "*Pave*", false},
        {"Vanto 1 - file.kvx", "*Vanto 1*", true},
        {"Vanto 7", "*Vanto #*", true},
        {"Vanto x", "*Vanto #*", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"abc", "a[a-c]c", true},
        {"adc", "a[!a-c]c", true},
        {"abc", "a[!a-c]c", false},
        {"abc", "a[bc", false},
        {"", "**", true},
    };
    for (const auto& c : cases) EXPECT_EQ(LikeMatch(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
}

TEST(CommandLineText, QuotedAndBareNamesSplitWithoutBlanksAtTheirEnds) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    // Inside quotes a doubled quote stands for one, empty quoted names are dropped, and a quote
    // that is never closed runs to the end of the text.
    const Case cases[] = {
        {"\"a b.kv3\" c.kv3", {"a b.kv3", "c.kv3"}},
        {"c.kv3 \"a b.kv3\"  d.kv3", {"c.kv3", "a b.kv3", "d.kv3"}},
        {"  x.kv3   y.kv3 ", {"x.kv3", "y.kv3"}},
        {"\"say \"\"hi\"\".kv3\"", {"say \"hi\".kv3"}},
        {"\"\" \"\"", {}},
        {"", {}},
        {"\"unclosed name", {"unclosed name"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.text), c.names) << c.text;
    const std::vector<std::string> args{"/home/u/My Projects/a.kv3", "b\"c.kv3", "-x"};
    EXPECT_EQ(QuoteCommandLine(args), "\"/home/u/My Projects/a.kv3\" \"b\"\"c.kv3\" \"-x\"");
    // Quoting wraps each argument and doubles the quotes inside, which the split undoes. An empty
    // argument would not survive the round trip, since the split drops empty names.
    EXPECT_EQ(SplitCommandLine(QuoteCommandLine(args)), args);
    EXPECT_TRUE(HandOverNames(u"").empty());
    // Names need at least two UTF-16 units: one unit gives an empty list, while "xy" gives one
    // name.
    EXPECT_TRUE(HandOverNames(u"x").empty());
    EXPECT_EQ(HandOverNames(u"xy"), (std::vector<std::string>{"xy"}));
}

class WindowLibraryTest : public testing::WindowTest {
protected:
    clsOVWindowLibrary library;
};

TEST_F(WindowLibraryTest, FindingByCaptionClassAndModuleAmongThisProgramsWindows) {
    QWidget lower, upper, other;
    lower.setProperty("ovWindowClass", "ThunderRT6MDIForm");
    lower.setWindowTitle("pavement");
    upper.setProperty("ovWindowClass", "ThunderRT6MDIForm");
    upper.setWindowTitle("Pavement - [Project1]");
    other.setWindowTitle("Pavement - [Project2]");  // another class
    for (QWidget* w : {&lower, &upper, &other}) forms::windowHandle(w);

    // The caption is searched for as a part of the title, with case respected: "pavement" is
    // passed over and the window with "Pave" is found.
    EXPECT_EQ(library.OVFindWindowByCaption("ThunderRT6MDIForm", "Pave"), forms::windowHandle(&upper));
    EXPECT_EQ(library.OVFindWindowByCaption("ThunderRT6MDIForm", "Pave", ownExe()), forms::windowHandle(&upper));
    QString upperName = QString::fromStdString(ownExe()).toUpper();
    // The module name, unlike the caption, is compared without regard to case.
    EXPECT_EQ(library.OVFindWindowByCaption("ThunderRT6MDIForm", "Pave", upperName.toStdString()),
              forms::windowHandle(&upper));
    // The caption text is itself a pattern: # takes the 1 and the lone ] stands for itself, which
    // fits the end of "[Project1]".
    EXPECT_EQ(library.OVFindWindowByCaption("ThunderRT6MDIForm", "Project#]"), forms::windowHandle(&upper));
    EXPECT_EQ(library.OVFindWindowByCaption("ThunderRT6MDIForm", "Nothing like it"), 0);
    // No ovWindowClass is set on this widget, so it is found under its Qt class name.
    EXPECT_EQ(library.OVFindWindowByCaption("QWidget", "Project2"), forms::windowHandle(&other));
    // A module name given with its folder is compared whole, so it fails.
    EXPECT_EQ(library.OVFindWindowByCaption("ThunderRT6MDIForm", "Pave", "/usr/bin/" + ownExe()), 0);
    // Another program without a running instance.
    EXPECT_EQ(library.OVFindWindowByCaption("ThunderRT6MDIForm", "Pave", "notrunning.exe"), 0);

    // Declared after its parent and so destroyed before it; otherwise the parent would delete an
    // object on the stack.
    QWidget child(&upper);
    child.setProperty("ovWindowClass", "Pane");
    // With a parent handle the search covers that window's children; without one it covers
    // top-level windows, so the same class gives 0 below.
    EXPECT_EQ(library.OVFindWindowByClass("Pane", std::nullopt, forms::windowHandle(&upper)),
              forms::windowHandle(&child));
    EXPECT_EQ(library.OVFindWindowByClass("ThunderRT6MDIForm"), forms::windowHandle(&lower));  // top level
    EXPECT_EQ(library.OVFindWindowByClass("Pane"), 0);
}

TEST_F(WindowLibraryTest, OwnedWindowsAreTopLevelWindowsNotChildrenOfTheirOwner) {
    QWidget owner;
    owner.setProperty("ovWindowClass", "frm_MDI");
    owner.setWindowTitle("Pavement - [Project1]");
    // A QDialog stays a window of its own even with a Qt parent, while the plain QWidget below
    // becomes a child inside the owner. Both carry the same class, so the parent argument alone
    // decides which is found. The owner deletes both.
    QDialog* owned = new QDialog(&owner);  // an owned window, as a form shown with an owner is
    owned->setProperty("ovWindowClass", "frm_Options");
    owned->setWindowTitle("Options");
    QWidget* pane = new QWidget(&owner);
    pane->setProperty("ovWindowClass", "frm_Options");
    const int32_t hOwner = forms::windowHandle(&owner), hOwned = forms::windowHandle(owned);
    forms::windowHandle(pane);

    struct Case {
        const char* cls;
        std::optional<int32_t> parent;
        int32_t expected;
    };
    const Case cases[] = {
        {"frm_Options", std::nullopt, hOwned},               // the desktop's children: the top-level windows
        {"frm_Options", hOwner, forms::windowHandle(pane)},  // the owner's child, not its owned window
        {"frm_MDI", std::nullopt, hOwner},
    };
    for (const auto& c : cases)
        EXPECT_EQ(library.OVFindWindowByClass(c.cls, std::nullopt, c.parent), c.expected) << c.cls;
    EXPECT_EQ(library.OVFindWindowByCaption("frm_Options", "Opt"), hOwned);
}

class CopyDataClient : public IOVSubclass {
public:
    int32_t WindowProc(int32_t, int32_t iMsg, int32_t, int32_t lParam) override {
        if (iMsg != forms::wm::WM_COPYDATA) return 0;
        auto record = forms::copyDataRecord(lParam);
        // -1 marks a message without a record, which keeps it apart from an empty text with its
        // count of 0.
        byteCount = record ? record->cbData : -1;
        text = record ? forms::copyDataText(*record) : u"?";
        ++calls;
        // This value travels back to the sender, where SendStringData turns 0 into false and 1
        // into true.
        return answer;
    }
    int32_t byteCount = -1;
    std::u16string text;
    int calls = 0;
    int32_t answer = 0;
};

TEST_F(WindowLibraryTest, SendStringDataHandsTheUtf16TextWithItsByteCount) {
    QWidget main;
    const int32_t h = forms::windowHandle(&main);
    auto client = std::make_shared<CopyDataClient>();
    clsOVSubclass subclass;
    subclass.AttachMessage(client, h, forms::wm::WM_COPYDATA);

    std::string text = "0123456789";
    EXPECT_FALSE(library.SendStringData(h, text));  // the receiver answers 0
    // Ten characters of two bytes each, with no terminator counted.
    EXPECT_EQ(client->byteCount, 20);
    EXPECT_EQ(client->text, u"0123456789");
    client->answer = 1;
    std::string accented = "d\xc3\xa9j\xc3\xa0";  // 4 code units
    EXPECT_TRUE(library.SendStringData(h, accented));
    // Four UTF-16 units make 8 bytes; the count is not that of the UTF-8 source, which has 6.
    EXPECT_EQ(client->byteCount, 8);
    std::string empty;
    library.SendStringData(h, empty);
    // An empty text is still sent, so the receiver is called a third time.
    EXPECT_EQ(client->byteCount, 0);
    EXPECT_EQ(client->calls, 3);
    // Handles of 0 and below are refused before anything is sent, which the unchanged call count
    // shows.
    EXPECT_FALSE(library.SendStringData(0, text));
    EXPECT_FALSE(library.SendStringData(-5, text));
    EXPECT_EQ(client->calls, 3);
    subclass.DetachMessage(client, h, forms::wm::WM_COPYDATA);
}

TEST_F(WindowLibraryTest, RedrawIsSwitchedByMessageOrByTheOneUpdateLock) {
    QWidget a, b;
    const int32_t ha = forms::windowHandle(&a), hb = forms::windowHandle(&b);
    library.SetRedraw(ha, false);
    EXPECT_FALSE(a.updatesEnabled());
    library.SetRedraw(ha, true);
    EXPECT_TRUE(a.updatesEnabled());

    // A third argument of false uses the update lock instead of the message. Window a holds the
    // lock from here on, so the request for b has no effect.
    library.SetRedraw(ha, false, false);
    library.SetRedraw(hb, false, false);  // one lock at a time: refused, ignored
    EXPECT_FALSE(a.updatesEnabled());
    EXPECT_TRUE(b.updatesEnabled());
    library.SetRedraw(hb, true, false);  // unlocks whichever window is locked
    EXPECT_TRUE(a.updatesEnabled());
    EXPECT_NO_THROW(library.SetRedraw(0, false));
}

// A form object as the programs pass it: hWnd and Visible.
class FormObject : public platform::automation::Dispatch {
public:
    int32_t hWnd() const { return handle; }
    void setVisible(bool v) { visible = v; }
    const platform::automation::MemberTable& memberTable() const override {
        using namespace platform::automation;
        // Built once and shared by all FormObjects. Callers reach the members by these names, with
        // hWnd readable and Visible writable.
        static const MemberTable table("FormObject",
                                       {getter<&FormObject::hWnd>("hWnd"), letter<&FormObject::setVisible>("Visible")});
        return table;
    }
    int32_t handle = 0;
    // Stays empty until Visible is assigned, so a test can tell "never used" from "set to false".
    std::optional<bool> visible;
};

TEST_F(WindowLibraryTest, ShowingAndHidingWithoutActivationFallBackToVisible) {
    QWidget w;
    auto form = std::make_shared<FormObject>();
    form->handle = forms::windowHandle(&w);
    Variant v(std::static_pointer_cast<platform::automation::Dispatch>(form));
    library.ShowWindowNoFocus(v);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.testAttribute(Qt::WA_ShowWithoutActivating));
    library.HideWindow(v);
    EXPECT_FALSE(w.isVisible());
    // With a real window behind the handle, the work is done on the window and the form's Visible
    // property is left alone.
    EXPECT_FALSE(form->visible.has_value());

    form->handle = 0;  // no window behind the handle
    library.ShowWindowNoFocus(v);
    EXPECT_EQ(form->visible, true);
    library.HideWindow(v);
    EXPECT_EQ(form->visible, false);
    Variant nothing;
    EXPECT_NO_THROW(library.ShowWindowNoFocus(nothing));
}

TEST_F(WindowLibraryTest, ShowAndMoveLeavesTheFrontWindowAndRestoresAMinimisedOneInPlace) {
    QWidget front, minimised, plain;
    front.setGeometry(50, 60, 200, 100);
    front.show();
    front.activateWindow();
    // The next check depends on this window really being active, so the test stops here if it
    // isn't.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&front));
    // Read back instead of assumed to be (50, 60), because pos() includes the window frame and
    // setGeometry does not.
    const QPoint frontAt = front.pos();
    EXPECT_TRUE(library.ShowWindowAndMove(forms::windowHandle(&front), 300, 400));
    // A window already in front is not moved, though the call still returns true.
    EXPECT_EQ(front.pos(), frontAt);

    minimised.setGeometry(70, 80, 200, 100);
    minimised.showMinimized();
    const QPoint minimisedAt = minimised.pos();
    library.ShowWindowAndMove(forms::windowHandle(&minimised), 300, 400);
    EXPECT_FALSE(minimised.isMinimized());
    // Restoring a minimised window takes the place of the move: 300 and 400 are ignored.
    EXPECT_EQ(minimised.pos(), minimisedAt);

    plain.setGeometry(10, 10, 100, 100);
    plain.show();
    library.ShowWindowAndMove(forms::windowHandle(&plain), 300, 400);
    // The first number is the distance from the top and the second from the left, so 300, 400 ends
    // as x 400, y 300.
    EXPECT_EQ(plain.pos(), QPoint(400, 300));
    EXPECT_FALSE(library.ForceForeground(0));
}

TEST_F(WindowLibraryTest, RestoringAMinimisedWindowGivesBackItsEarlierState) {
    struct Case {
        bool maximisedBefore;
        bool moving;
    };
    // Both ways of restoring are tried on both earlier states, since each has to bring a maximised
    // window back maximised and a normal one back normal.
    const Case cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const auto& c : cases) {
        QWidget w;
        w.setGeometry(70, 80, 200, 100);
        if (c.maximisedBefore) w.showMaximized();
        else w.show();
        w.showMinimized();
        // If minimising had no effect, the checks below would pass without testing a restore.
        ASSERT_TRUE(w.isMinimized());
        const int32_t h = forms::windowHandle(&w);
        if (c.moving) library.ShowWindowAndMove(h, 300, 400);
        else library.ForceForeground(h);
        EXPECT_FALSE(w.isMinimized()) << c.maximisedBefore << c.moving;
        EXPECT_EQ(w.isMaximized(), c.maximisedBefore) << c.maximisedBefore << c.moving;
        EXPECT_TRUE(w.isVisible());
    }
}

}  // namespace
}  // namespace ovutillib
