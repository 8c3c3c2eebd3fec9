#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <fstream>

#include "platform/forms/MessageBox.h"
#include "platform/forms/Twips.h"
#include "platform/registry/Registry.h"
#include "shared/utility/clsMsgBoxServer.h"
#include "shared/utility/frm_MessageBox.h"
#include "shared/utility/tests/WindowTestSupport.h"

namespace ovutillib {
namespace {
namespace forms = platform::forms;
namespace reg = platform::registry;

constexpr const char* regPath = "Software\\The Orvell Group\\Tests\\Messages";

// What the box showed when it was answered.
struct Shown {
    bool dialog = false;         // the library's own dialog, not the platform's box
    std::string title;
    int32_t defaultAnswer = 0;   // platform box: answer of the default button
    std::string defaultTag;      // own dialog: tag of the default button
    std::vector<std::string> visibleTags;
    std::string iconTag;
    int shownCount = 0;
};

class MsgBoxServerTest : public testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        server.SetsRegPath(regPath);
    }

    // Answers the next box: the platform box by answer code, the own dialog by button tag.
    void answerWith(int32_t answer, std::string tag = {}) {
        testing::onNextModal([this, answer, tag](QWidget* modal) {
            ++shown.shownCount;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shown.dialog = false;
                shown.title = box->windowTitle().toStdString();
                shown.defaultAnswer = forms::answerOfButton(box->defaultButton());
                for (QAbstractButton* b : box->buttons())
                    if (forms::answerOfButton(b) == answer) b->click();
                return;
            }
            auto* dialog = dynamic_cast<frm_MessageBox*>(modal);
            ASSERT_NE(dialog, nullptr);
            shown.dialog = true;
            shown.title = dialog->windowTitle().toStdString();
            shown.defaultTag = dialog->defaultButton() ? dialog->defaultButton()->property("tag").toString().toStdString() : "";
            shown.visibleTags.clear();
            for (int i = 0; i < 9; ++i)
                if (dialog->button(i)->isVisibleTo(dialog)) shown.visibleTags.push_back(dialog->button(i)->property("tag").toString().toStdString());
            for (int i = 0; i < 4; ++i)
                if (dialog->icon(i)->isVisibleTo(dialog)) shown.iconTag = dialog->icon(i)->property("tag").toString().toStdString();
            if (tag.empty()) {
                dialog->reject();  // closed from the title bar
                return;
            }
            for (int i = 0; i < 9; ++i)
                if (dialog->button(i)->property("tag").toString().toStdString() == tag) dialog->button(i)->click();
        });
    }

    std::optional<std::string> stored(const std::string& key) {
        return reg::Store::current().getString(reg::Root::CurrentUser, regPath, "MSG_" + key);
    }

    clsMsgBoxServer server;
    Shown shown;
};

TEST_F(MsgBoxServerTest, TheAnswerIsRememberedAndBecomesTheDefaultNextTime) {
    answerWith(7);
    EXPECT_EQ(server.ShowMsgBox("Save changes?", 4, std::nullopt, std::nullopt, std::nullopt, false, false, "K"), 7);
    EXPECT_EQ(shown.defaultAnswer, 6);
    EXPECT_EQ(shown.title, "projOVUtilityLibrary");
    EXPECT_EQ(stored("K"), "7");
    EXPECT_EQ(server.iReturn(), 7);
    EXPECT_EQ(server.sRegMsgKey(), "K");

    answerWith(6);  // the key stays for later calls
    EXPECT_EQ(server.ShowMsgBox("Save changes?", 4, "Saving"), 6);
    EXPECT_EQ(shown.defaultAnswer, 7);
    EXPECT_EQ(shown.title, "projOVUtilityLibrary : Saving");
    EXPECT_EQ(stored("K"), "6");
    // Stored answers live in the user's hive, not the machine's.
    EXPECT_FALSE(reg::Store::current().getString(reg::Root::LocalMachine, regPath, "MSG_K"));
}

TEST_F(MsgBoxServerTest, WithoutUsingTheRememberedAnswerTheDefaultStaysButTheAnswerIsStored) {
    reg::Store::current().setString(reg::Root::CurrentUser, regPath, "MSG_K", "7");
    answerWith(6);
    EXPECT_EQ(server.ShowMsgBox("Q", 4, std::nullopt, std::nullopt, std::nullopt, false, false, "K", false), 6);
    EXPECT_EQ(shown.defaultAnswer, 6);
    EXPECT_EQ(stored("K"), "6");
}

TEST_F(MsgBoxServerTest, RememberedAnswersMoveTheDefaultButtonOfEachSet) {
    struct Case { int32_t flags; const char* storedText; int32_t defaultValue; int32_t expectedDefault; };
    const Case cases[] = {
        {3, "2", 0, 2},     // Yes, No, Cancel: the third
        {1, "2", 0, 2},     // OK, Cancel: the second
        {5, "2", 0, 2},     // Retry, Cancel
        {2, "4", 0, 4},     // Abort, Retry, Ignore: the second
        {2, "5", 0, 5},     // ...the third
        {3, "7", 0, 7},
        {4, "6.5", 0, 6},   // halves go to the even neighbour: 6, the first stays
        {4, "7.5", 0, 6},   // 8: no such answer, the first stays
        {4, "abc", 7, 7},   // no number: the default value counts
        {4, "", 7, 7},
    };
    for (const auto& c : cases) {
        reg::Store::current().setString(reg::Root::CurrentUser, regPath, "MSG_T", c.storedText);
        answerWith(forms::buttonAnswers(c.flags & 7).front());
        server.ShowMsgBox("Q", c.flags, std::nullopt, std::nullopt, std::nullopt, false, false, "T", true, c.defaultValue);
        EXPECT_EQ(shown.defaultAnswer, c.expectedDefault) << c.flags << " " << c.storedText;
    }
    // Without a key path the default value stands for the remembered answer and nothing is
    // stored.
    server.SetsRegPath("");
    answerWith(6);
    server.ShowMsgBox("Q", 4, std::nullopt, std::nullopt, std::nullopt, false, false, "U", true, 7);
    EXPECT_EQ(shown.defaultAnswer, 7);
    EXPECT_FALSE(stored("U"));

    EXPECT_EQ(MsgBoxButtonSet(4 | 48), 4);
    EXPECT_EQ(RememberedDefaultBits(3, 2), 512);
    EXPECT_EQ(RememberedDefaultBits(0, 2), 0);
}

TEST_F(MsgBoxServerTest, YesToAllUsesTheOwnDialogAndIsRememberedAsMinusOne) {
    answerWith(0, "yestoall");
    EXPECT_EQ(server.ShowMsgBox("Replace?", 4, std::nullopt, std::nullopt, std::nullopt, true, false, "R"), -1);
    EXPECT_TRUE(shown.dialog);
    EXPECT_EQ(shown.visibleTags, (std::vector<std::string>{"yes", "yestoall", "no"}));
    EXPECT_EQ(shown.defaultTag, "");  // nothing remembered yet
    EXPECT_EQ(shown.title, "projOVUtilityLibrary");
    EXPECT_TRUE(server.bYesToAll());
    EXPECT_FALSE(server.bNoToAll());
    EXPECT_EQ(server.iReturn(), 0);
    EXPECT_EQ(stored("R"), "-1");

    answerWith(0, "notoall");
    EXPECT_EQ(server.ShowMsgBox("Replace?", 4, "Copy", std::nullopt, std::nullopt, true, true), -2);
    EXPECT_EQ(shown.defaultTag, "yestoall");
    EXPECT_EQ(shown.title, "Copy");
    EXPECT_EQ(shown.visibleTags, (std::vector<std::string>{"yes", "yestoall", "no", "notoall"}));
    EXPECT_TRUE(server.bNoToAll());
    EXPECT_EQ(stored("R"), "-2");

    answerWith(0);  // closed from the title bar
    EXPECT_EQ(server.ShowMsgBox("Replace?", 3, std::nullopt, std::nullopt, std::nullopt, false, true), 0);
    EXPECT_EQ(shown.visibleTags, (std::vector<std::string>{"yes", "no", "notoall", "cancel"}));
    EXPECT_FALSE(server.bNoToAll());
    EXPECT_EQ(stored("R"), "0");

    server.ClearAll();
    EXPECT_EQ(server.iReturn(), 0);
    EXPECT_FALSE(server.bYesToAll());
}

TEST_F(MsgBoxServerTest, TheIconFieldChoosesTheDialogsImage) {
    struct Case { int32_t flags; const char* icon; };
    const Case cases[] = {{52, "exclamation"}, {36, "question"}, {20, "critical"}, {68, "information"}, {4, ""}};
    for (const auto& c : cases) {
        shown.iconTag.clear();
        answerWith(0, "yes");
        EXPECT_EQ(server.ShowMsgBox("Q", c.flags, std::nullopt, std::nullopt, std::nullopt, true), 6);
        EXPECT_EQ(shown.iconTag, c.icon) << c.flags;
    }
}

TEST_F(MsgBoxServerTest, AFailingRegistryIsReportedBeforeTheBoxIsShown) {
    // The user's hive folder lies below a plain file: nothing can be written there.
    std::ofstream(dir_ / "blocker") << "x";
    ::setenv("OV_REGISTRY_DIR", (dir_ / "blocker" / "registry").c_str(), 1);
    answerWith(6);
    EXPECT_THROW(server.ShowMsgBox("Q", 4, std::nullopt, std::nullopt, std::nullopt, false, false, "K"),
                 platform::automation::ComError);
    QCoreApplication::processEvents();  // the answering timer finds no box
    EXPECT_EQ(shown.shownCount, 0);
}

TEST(MessageBoxLayout, PlacesInTwipsFollowTheIconTheTextAndTheButtons) {
    // With an icon: the text at 788, 220; the buttons 200 below the lower of text and icon.
    auto l = LayoutMessageBox(2000, 195, true, 3, 0, 0);
    EXPECT_EQ(l.label, (forms::TwipRect{788, 220, 2000, 195}));
    ASSERT_EQ(l.buttons.size(), 3u);
    // The text asks for 788 + 2000 + 200 = 2988, so 3000; the buttons need
    // 200 + 3 x 1130 + 3 x 120 + 80 = 4030: the dialog is widened and the row starts at 200.
    EXPECT_EQ(l.width, 4030);
    EXPECT_EQ(l.buttons[0], (forms::TwipRect{200, 764, 1130, 350}));
    EXPECT_EQ(l.buttons[1].left, 200 + 1130 + 120);
    EXPECT_EQ(l.height, 764 + 350 + 160);

    // Without an icon: text at 200, 200; a short text still sits on the icon's place (764).
    auto n = LayoutMessageBox(600, 195, false, 1, 90, 450);
    EXPECT_EQ(n.label, (forms::TwipRect{200, 200, 600, 195}));
    EXPECT_EQ(n.width, 3000);  // at least 3000
    EXPECT_EQ(n.buttons[0].top, 764);
    // Centred: (3000 - (90 + 200 + 1130 + 120 + 80)) / 2 + 200.
    EXPECT_EQ(n.buttons[0].left, (3000 - 1620) / 2 + 200);
    EXPECT_EQ(n.height, 764 + 350 + 160 + 450);

    // A tall text moves the buttons down; a wide one widens the dialog and the row is centred.
    auto t = LayoutMessageBox(9000, 1200, true, 2, 0, 0);
    EXPECT_EQ(t.buttons[0].top, 220 + 1200 + 200);
    EXPECT_EQ(t.width, 788 + 9000 + 200);
    EXPECT_EQ(t.buttons[0].left, (t.width - (200 + 2 * 1130 + 2 * 120 + 80)) / 2 + 200);
}

TEST(MessageBoxDialog, TheDefaultButtonTakesTheFocusAndLeadsTheTabOrder) {
    testing::testApplication();
    // The tags from the default button on, in the order Tab visits the visible buttons.
    struct Case { int32_t flags; bool yesToAll; bool noToAll; int32_t remembered; std::vector<std::string> order; };
    const Case cases[] = {
        {4, true, true, -1, {"yestoall", "no", "notoall", "yes"}},
        {3, false, true, 7, {"no", "notoall", "cancel", "yes"}},
        {2, true, false, 5, {"ignore", "yestoall", "abort", "retry", "ignore"}},
        {1, false, true, 2, {"cancel", "notoall", "ok"}},
        {0, true, false, 1, {"ok", "yestoall"}},
    };
    for (const auto& c : cases) {
        frm_MessageBox dialog;
        dialog.Prepare("Q", c.flags, "T", c.yesToAll, c.noToAll, c.remembered);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog)) << c.flags;
        std::vector<std::string> order;
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr) << c.flags;
        EXPECT_EQ(w, dialog.defaultButton()) << c.flags;
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            order.push_back(w->property("tag").toString().toStdString());
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr) << c.flags;
        }
        EXPECT_EQ(order, c.order) << c.flags;
    }
}

TEST(MessageBoxDialog, EnterChoosesTheButtonThatHasTheFocus) {
    testing::testApplication();
    struct Case { int32_t flags; int32_t remembered; int tabs; int32_t answer; bool yesToAll; };
    const Case cases[] = {
        {4, -1, 0, 0, true},   // the default button, Yes to All
        {4, -1, 1, 7, false},  // tabbed on to No
        {4, 0, 0, 6, false},   // nothing remembered: the first button has the focus
        {3, 2, 2, 0, true},    // from Cancel round past Yes to Yes to All
    };
    for (const auto& c : cases) {
        frm_MessageBox dialog;
        dialog.Prepare("Q", c.flags, "T", true, false, c.remembered);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        for (int i = 0; i < c.tabs; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dialog.answer(), c.answer) << c.flags << " " << c.tabs;
        EXPECT_EQ(dialog.yesToAll(), c.yesToAll) << c.flags << " " << c.tabs;
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(MessageBoxDialog, DrawnOffscreenWithItsLayout) {
    testing::testApplication();
    frm_MessageBox dialog;
    EXPECT_EQ(dialog.windowTitle(), "Message Box");
    EXPECT_EQ(dialog.message()->text(), "Message...");
    dialog.Prepare("The file \"Project1.kv3\" exists.\nReplace it with the new copy?", 4 | 48, "Copy Projects", true,
                   true, -1);
    const auto label = forms::geometryTwips(*dialog.message());
    EXPECT_NEAR(label.left, 788, 8);
    EXPECT_NEAR(label.top, 220, 8);
    EXPECT_GE(forms::geometryTwips(dialog).width, 3000);
    EXPECT_EQ(dialog.defaultButton(), dialog.button(1));
    EXPECT_TRUE(dialog.icon(3)->isVisibleTo(&dialog));
    const int buttonTop = forms::geometryTwips(*dialog.button(0)).top;
    EXPECT_NEAR(buttonTop, std::max(label.bottom(), 564) + 200, 16);
    EXPECT_EQ(forms::geometryTwips(*dialog.button(0)).width, 1125);  // 1130 twips: 75 pixels

    dialog.show();
    const char* tmp = std::getenv("OV_TEST_TMP");
    const std::filesystem::path folder = tmp && *tmp ? tmp : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(dialog.grab().save(QString::fromStdString((folder / "frm_MessageBox.png").string())));
}

}  // namespace
}  // namespace ovutillib
