// The about box: its texts, keys, link and room for larger fonts.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "controls/grid/OVIGrid.h"
#include "controls/grid/frmAbout.h"
#include "controls/grid/tests/GridTestSupport.h"
#include "platform/forms/Twips.h"

namespace OVIGrid {
namespace {

namespace forms = platform::forms;

// Supplies the build's texts with a fixed version. The member initialiser fills info first, then
// the constructor body overwrites the three numbers, so version checks do not depend on the build.
struct AboutBoxTest : forms::testing::WithApplication, ::testing::Test {
    AboutBoxTest() {
        info.major = 2;
        info.minor = 1;
        info.revision = 20;
    }
    void TearDown() override {
        // Both hooks are static and would outlive the test, along with lambdas that refer to its
        // local variables.
        frmAbout::setLinkOpener({});
        frmAbout::setModalRunner({});
    }
    AboutInfo info = aboutInfoOfBuild();
};

TEST_F(AboutBoxTest, ShowsTitleAndVersionWithoutLeadingZeros) {
    frmAbout box(nullptr, info);
    EXPECT_EQ(box.windowTitle().toStdString(), "About " + info.title);
    EXPECT_EQ(box.lblVersion()->text(), "Version 2.1.20");
    EXPECT_EQ(box.lblTitle(0)->text().toStdString(), info.title);
    EXPECT_EQ(box.lblTitle(1)->text().toStdString(), info.title);
    // The second title 40 twips right of the first, to the nearest pixel.
    const int apart = forms::pixelsToTwips(box.lblTitle(1)->x() - box.lblTitle(0)->x());
    EXPECT_NEAR(apart, 40, forms::twipsPerPixel / 2 + 1);
    EXPECT_EQ(box.lblTitle(0)->y(), box.lblTitle(1)->y());
    // Holds only while the texts fit the designed places, since the box grows beyond this size
    // otherwise.
    EXPECT_EQ(box.size(), QSize(forms::twipsToPixels(5808), forms::twipsToPixels(3804)));
    // The build's own version, as the box of the control shows it.
    const AboutInfo own = aboutInfoOfBuild();
    frmAbout ownBox(nullptr, own);
    EXPECT_EQ(ownBox.lblVersion()->text(), QString("Version %1.%2.%3").arg(own.major).arg(own.minor).arg(own.revision));
}

TEST_F(AboutBoxTest, EscapeAndEnterCloseTheBox) {
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        // Each key needs a fresh box, because the one before has been closed.
        frmAbout box(nullptr, info);
        box.show();
        ASSERT_TRUE(box.isVisible());
        QTest::keyClick(&box, key);
        EXPECT_FALSE(box.isVisible()) << key;
    }
    frmAbout box(nullptr, info);
    box.show();
    box.cmdOK()->click();
    EXPECT_FALSE(box.isVisible());
}

TEST_F(AboutBoxTest, TheLinkTurnsRedUnderThePointerAndHandsItsMailLinkToTheOpener) {
    QString opened;
    // The lambda only records the link, so no mail program is started by the test.
    frmAbout::setLinkOpener([&](const QString& link) {
        opened = link;
        return false;  // a failed hand-over leaves the box as it is
    });
    frmAbout box(nullptr, info);
    box.show();
    QLabel* link = box.Label1();
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    testing::hoverTo(link, {2, 2});
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::red));
    // This point near the top left corner is bare form, so the move reaches the dialog's own
    // handler, which restores the blue.
    testing::hoverTo(&box, {5, 5});
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    testing::press(link, {2, 2});
    testing::release(link, {2, 2});
    EXPECT_EQ(opened.toStdString(), info.mailLink);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(link->toolTip(), "Send Me an Email");
}

// Passes a larger form font, which the three wrapped labels take over; the titles, owner's line
// and link set fonts of their own.
TEST_F(AboutBoxTest, LabelsGrowAtALargerFont) {
    QFont big = QApplication::font();
    big.setPointSize(14);
    info.description = "Editable grid control with lookup and check columns, add and delete buttons";
    frmAbout box(nullptr, info, &big);
    for (QLabel* l : {box.lblVersion(), box.lblDescription(), box.lblDisclaimer()}) {
        EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->text().toStdString();
        EXPECT_LE(l->geometry().bottom(), box.height());
    }
    // Compared with the height the notice's text needs, not with its label's bottom: the label has
    // a minimum height and may reach below the owner's line when the text is short.
    EXPECT_GE(box.Label5()->y(),
              box.lblDisclaimer()->y() + box.lblDisclaimer()->heightForWidth(box.lblDisclaimer()->width()));
    EXPECT_GE(box.Label1()->y(), box.Label5()->geometry().bottom());
    EXPECT_LE(box.Label1()->geometry().bottom(), box.height());
    EXPECT_LE(box.Label1()->geometry().right(), box.width());
}

TEST_F(AboutBoxTest, TheGridShowsTheBoxByDispatchId) {
    int shown = 0;
    QString caption;
    // Replaces exec(), which would block the test until someone closed the box. The title is
    // copied inside the runner because the box is gone once showModal returns.
    frmAbout::setModalRunner([&](QDialog& d) {
        ++shown;
        caption = d.windowTitle();
    });
    auto grid = std::make_shared<OVIGrid>();
    grid->invoke(-552, platform::automation::CallKind::Method);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(caption.toStdString(), "About " + aboutInfoOfBuild().title);
    // The second route, through a grid button, must reach the same runner and raise the count to
    // 2.
    grid->btnGrid(0)->ShowAboutBox();
    EXPECT_EQ(shown, 2);
}

}  // namespace
}  // namespace OVIGrid
