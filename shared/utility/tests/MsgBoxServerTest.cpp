#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <fstream>
#include <set>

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
    bool dialog = false;  // the library's own dialog, not the platform's box
    std::string title;
    int32_t defaultAnswer = 0;  // platform box: answer of the default button
    std::string defaultTag;     // own dialog: tag of the default button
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
            shown.defaultTag =
                dialog->defaultButton() ? dialog->defaultButton()->property("tag").toString().toStdString() : "";
            shown.visibleTags.clear();
            for (int i = 0; i < 9; ++i)
                if (dialog->button(i)->isVisibleTo(dialog))
                    shown.visibleTags.push_back(dialog->button(i)->property("tag").toString().toStdString());
            for (int i = 0; i < 4; ++i)
                if (dialog->icon(i)->isVisibleTo(dialog))
                    shown.iconTag = dialog->icon(i)->property("tag").toString().toStdString();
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
    struct Case {
        int32_t flags;
        const char* storedText;
        int32_t defaultValue;
        int32_t expectedDefault;
    };
    const Case cases[] = {
        {3, "2", 0, 2},                      // Yes, No, Cancel: the third
        {1, "2", 0, 2},                      // OK, Cancel: the second
        {5, "2", 0, 2},                      // Retry, Cancel
        {2, "4", 0, 4},                      // Abort, Retry, Ignore: the second
        {2, "5", 0, 5},                      // ...the third
        {3, "7", 0, 7},   {4, "6.5", 0, 6},  // halves go to the even neighbour: 6, the first stays
        {4, "7.5", 0, 6},                    // 8: no such answer, the first stays
        {4, "abc", 7, 7},                    // no number: the default value counts
        {4, "", 7, 7},
    };
    for (const auto& c : cases) {
        reg::Store::current().setString(reg::Root::CurrentUser, regPath, "MSG_T", c.storedText);
        answerWith(forms::buttonAnswers(c.flags & 7).front());
        server.ShowMsgBox("Q", c.flags, std::nullopt, std::nullopt, std::nullopt, false, false, "T", true,
                          c.defaultValue);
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
    struct Case {
        int32_t flags;
        const char* icon;
    };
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
    auto l = LayoutMessageBox(2000, 195, true, {1130, 1130, 1130}, 350, 0, 0);
    EXPECT_EQ(l.label, (forms::TwipRect{788, 220, 2000, 195}));
    ASSERT_EQ(l.buttons.size(), 3u);
    // The text asks for 788 + 2000 + 200 = 2988, so 3000; the buttons need
    // 200 + 3 x 1130 + 3 x 120 + 80 = 4030: the dialog is widened and the row starts at 200.
    EXPECT_EQ(l.width, 4030);
    EXPECT_EQ(l.buttons[0], (forms::TwipRect{200, 764, 1130, 350}));
    EXPECT_EQ(l.buttons[1].left, 200 + 1130 + 120);
    EXPECT_EQ(l.height, 764 + 350 + 160);

    // Without an icon: text at 200, 200; a short text still sits on the icon's place (764).
    auto n = LayoutMessageBox(600, 195, false, {1130}, 350, 90, 450);
    EXPECT_EQ(n.label, (forms::TwipRect{200, 200, 600, 195}));
    EXPECT_EQ(n.width, 3000);  // at least 3000
    EXPECT_EQ(n.buttons[0].top, 764);
    // Centred: (3000 - (90 + 200 + 1130 + 120 + 80)) / 2 + 200.
    EXPECT_EQ(n.buttons[0].left, (3000 - 1620) / 2 + 200);
    EXPECT_EQ(n.height, 764 + 350 + 160 + 450);

    // A tall text moves the buttons down; a wide one widens the dialog and the row is centred.
    auto t = LayoutMessageBox(9000, 1200, true, {1130, 1130}, 350, 0, 0);
    EXPECT_EQ(t.buttons[0].top, 220 + 1200 + 200);
    EXPECT_EQ(t.width, 788 + 9000 + 200);
    EXPECT_EQ(t.buttons[0].left, (t.width - (200 + 2 * 1130 + 2 * 120 + 80)) / 2 + 200);

    // Buttons that need more than the designed size: each its own width, the row their height.
    auto b = LayoutMessageBox(600, 195, false, {1130, 2400, 1500}, 450, 0, 0);
    EXPECT_EQ(b.width, 200 + 1130 + 2400 + 1500 + 3 * 120 + 80);
    EXPECT_EQ(b.buttons[1], (forms::TwipRect{200 + 1130 + 120, 764, 2400, 450}));
    EXPECT_EQ(b.buttons[2].left, 200 + 1130 + 120 + 2400 + 120);
    EXPECT_EQ(b.height, 764 + 450 + 160);
}

TEST(MessageBoxDialog, TheDefaultButtonTakesTheFocusAndLeadsTheTabOrder) {
    testing::testApplication();
    // The tags from the default button on, in the order Tab visits the visible buttons.
    struct Case {
        int32_t flags;
        bool yesToAll;
        bool noToAll;
        int32_t remembered;
        std::vector<std::string> order;
    };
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
    struct Case {
        int32_t flags;
        int32_t remembered;
        int tabs;
        int32_t answer;
        bool yesToAll;
    };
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

// The dialog with the desktop's own font and with a 14 point font.
class MessageBoxLook : public ::testing::TestWithParam<int> {
protected:
    std::vector<QPushButton*> visible(const frm_MessageBox& dialog) const {
        std::vector<QPushButton*> out;
        for (int i = 0; i < 9; ++i)
            if (dialog.button(i)->isVisibleTo(&dialog)) out.push_back(dialog.button(i));
        return out;
    }
    void keep(QWidget& dialog, const std::string& what) const {
        const std::string file =
            "ov-message-box-" + what + "-" + (GetParam() ? std::to_string(GetParam()) + "pt" : "default") + ".png";
        dialog.grab().save(QString::fromStdString((std::filesystem::temp_directory_path() / file).string()));
    }
    platform::forms::testing::ApplicationFontPoints font{GetParam()};
};

const std::string longMessage =
    "The project \"Interstate 35 northbound widening, section 4\" was saved by a newer version of the program. "
    "Some of its strategies use inputs that this version does not know; they are kept as they are but cannot be "
    "edited here. Open a copy of the project instead?";

// A long message wraps at about 400 pixels, as the platform's box does, so the dialog stays far
// narrower than the screen and grows in height instead; a short one keeps its own width, and
// the dialog its minimum.
TEST_P(MessageBoxLook, ALongMessageWrapsAndTheDialogStaysNarrow) {
    ASSERT_GE(longMessage.size(), 250u);
    frm_MessageBox dialog;
    dialog.Prepare(longMessage, 4 | 48, "Open Project", true, true, 0);
    dialog.show();
    const QLabel* label = dialog.message();
    EXPECT_LE(label->width(), 400);
    EXPECT_GT(label->width(), 300);
    EXPECT_GE(label->height(), 3 * label->fontMetrics().height());      // several lines
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));  // every line shows
    EXPECT_LE(dialog.width(), 800);
    // The buttons sit below the wrapped text, inside the dialog.
    for (QPushButton* b : visible(dialog)) {
        EXPECT_GE(b->y(), label->y() + label->height()) << b->text().toStdString();
        EXPECT_LE(b->y() + b->height(), dialog.height()) << b->text().toStdString();
        EXPECT_LE(b->x() + b->width(), dialog.width()) << b->text().toStdString();
    }
    keep(dialog, "long");

    frm_MessageBox brief;
    brief.Prepare("Replace it?", 4, "Copy", false, true, 0);
    EXPECT_EQ(brief.message()->width(), brief.message()->fontMetrics().horizontalAdvance("Replace it?"));
    EXPECT_GE(forms::geometryTwips(brief).width, 3000);
}

// Buttons are at least as large as the designed 1130 x 350 twips and as large as their texts
// need, in one row with the designed 120 twips between them.
TEST_P(MessageBoxLook, ButtonsAreSizedToTheirTexts) {
    frm_MessageBox dialog;
    dialog.Prepare("Overwrite the strategy?", 3, "Copy", true, true, 0);
    dialog.show();
    const auto buttons = visible(dialog);
    ASSERT_EQ(buttons.size(), 5u);  // Yes, Yes to All, No, No to All, Cancel
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const QPushButton* b = buttons[i];
        SCOPED_TRACE(b->text().toStdString());
        // The text and the style's frame round it fit: nothing of the text is cut.
        const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
        EXPECT_GE(b->width(), text.width() + 2 * frame + 4);
        EXPECT_GE(b->height(), text.height() + 2 * frame);
        EXPECT_GE(forms::geometryTwips(*b).width, 1125);  // 1130 twips, 75 pixels
        EXPECT_GE(forms::geometryTwips(*b).height, 345);  // 350 twips, 23 pixels
        EXPECT_EQ(b->y(), buttons[0]->y());
        if (i > 0) {
            EXPECT_NEAR(b->x(), buttons[i - 1]->x() + buttons[i - 1]->width() + 8, 1);  // 120 twips
        }
    }
    EXPECT_LE(buttons.back()->x() + buttons.back()->width(), dialog.width());
    keep(dialog, "buttons");
}

// Every shown button has a mnemonic of its own: with Abort and Yes to All together, Yes to All
// keeps Alt+A and Abort takes the next free letter of its text.
TEST_P(MessageBoxLook, EachShownButtonHasItsOwnMnemonic) {
    EXPECT_EQ(UniqueMnemonics({"&Yes", "Yes to &All", "&Abort", "&Retry", "&Ignore"}),
              (std::vector<std::string>{"&Yes", "Yes to &All", "A&bort", "&Retry", "&Ignore"}));
    EXPECT_EQ(UniqueMnemonics({"&OK", "&Cancel"}), (std::vector<std::string>{"&OK", "&Cancel"}));
    EXPECT_EQ(UniqueMnemonics({"&Ab", "&Ba", "&AB"}), (std::vector<std::string>{"&Ab", "&Ba", "AB"}));

    struct Case {
        int32_t flags;
        bool yesToAll, noToAll;
    };
    for (const Case& c : {Case{2, true, true}, Case{3, true, true}, Case{4, true, false}, Case{5, false, true}}) {
        frm_MessageBox dialog;
        dialog.Prepare("Q", c.flags, "T", c.yesToAll, c.noToAll, 0);
        std::set<QChar> keys;
        for (QPushButton* b : visible(dialog)) {
            const QString text = b->text();
            const qsizetype at = text.indexOf('&');
            ASSERT_GE(at, 0) << text.toStdString();
            EXPECT_TRUE(keys.insert(text.at(at + 1).toLower()).second) << c.flags << " " << text.toStdString();
        }
    }
    // Alt+B now chooses Abort, Alt+A still Yes to All.
    struct Key {
        Qt::Key key;
        int32_t answer;
        bool yesToAll;
    };
    for (const Key& k : {Key{Qt::Key_B, 3, false}, Key{Qt::Key_A, 0, true}}) {
        frm_MessageBox dialog;
        dialog.Prepare("Q", 2, "T", true, false, 0);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, k.key, Qt::AltModifier);
        // An access key clicks the button after its pressed look, and the box closes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 10000)) << k.key;
        EXPECT_EQ(dialog.answer(), k.answer) << k.key;
        EXPECT_EQ(dialog.yesToAll(), k.yesToAll) << k.key;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, MessageBoxLook, ::testing::Values(0, 14),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param ? std::to_string(info.param) + "Points" : std::string("DesktopFont");
                         });

}  // namespace
}  // namespace ovutillib
