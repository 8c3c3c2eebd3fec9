/*
 * Checks the project information form against a sample project object: what the boxes show, when
 * an edit is stored, and how line breaks and long comments survive the trip. Every fixture test
 * starts with a loaded form bound to `info`, so changing `info` directly tests the path from
 * object to form, and sending keys tests the way back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>

#include <cmath>
#include <QTest>

#include "app/frame/services/tests/RecordingHosts.h"
#include "app/views/design/frm_ProjectInfo.h"
#include "app/views/design/tests/FormPictures.h"
#include "app/views/design/tests/SampleProjectInfo.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MultiLineTextBox.h"
#include "platform/forms/tests/QtTestApp.h"
#include "testsupport/TestSupport.h"

namespace kestravo3 {
namespace {

using platform::forms::MultiLineTextBox;
using platform::forms::TextBox;

// The application and the font are declared before the form because widgets need them at
// construction; the reverse order of destruction removes the form first.
class ProjectInfoFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.Load();
        info = testing::sampleProjectInfo();
        form.setClsProjectInfo(info);
    }
    TextBox* box(int i) { return form.control<TextBox>("txtGeneral", i); }
    // Element 5 of the same control array is a multi-line box, so it has to be fetched as another
    // type than elements 0 to 4.
    MultiLineTextBox* comments() { return form.control<MultiLineTextBox>("txtGeneral", 5); }

    platform::forms::testing::WithApplication app;
    platform::forms::testing::ApplicationFontPoints designFont{8};
    testing::ScopedHosts hosts;
    frm_ProjectInfo form;
    std::shared_ptr<kv3dom::clsProjectInfo> info;
};

TEST_F(ProjectInfoFormTest, ShowsTheProjectAndItsTitle) {
    EXPECT_EQ(box(0)->text(), "I-35 Reconstruction");
    EXPECT_EQ(box(1)->text(), "TX-0335-07");
    EXPECT_EQ(box(4)->text(), "1250+00");
    EXPECT_EQ(box(0)->typingLimit(), 128);
    EXPECT_EQ(comments()->typingLimit(), 250);
    // The sample comment holds two line feeds, hence three blocks.
    EXPECT_EQ(comments()->document()->blockCount(), 3);  // bare line feeds show as lines
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Project Information");
    EXPECT_FLOAT_EQ(form.xMinWidth(), 5952);
    EXPECT_FLOAT_EQ(form.xMinHeight(), 4092);
    // Showing the text must not write it back: the object keeps its bare line feeds until someone
    // edits the comment.
    EXPECT_EQ(info->GetPropValue(kv3dom::sComments).toString().find('\r'), std::string::npos);  // kept bare
}

TEST_F(ProjectInfoFormTest, ATypedTextIsStoredWholeWhenCommitted) {
    // Nothing is selected first, so the letter lands after the existing text.
    QTest::keyClicks(box(2), "B");
    EXPECT_EQ(info->GetPropValue(kv3dom::sSectionName).toString(), "Northbound mainlanes");  // not while typed
    QTest::keyClick(box(2), Qt::Key_Return);
    EXPECT_EQ(info->GetPropValue(kv3dom::sSectionName).toString(), "Northbound mainlanesB");
    // The multi-line box stores on each keystroke, without Return. What it stores is the box's own
    // text, so the bare line feeds become CR LF pairs at this first edit.
    comments()->moveCursor(QTextCursor::End);
    QTest::keyClicks(comments(), ".");
    EXPECT_EQ(info->GetPropValue(kv3dom::sComments).toString(),
              "Two lanes each way.\r\nWidened shoulders.\r\nSample project.");
}

TEST_F(ProjectInfoFormTest, ALongCommentWithBareLineFeedsShowsWholeAndAnEditStoresAllOfIt) {
    std::string stored;
    // Five runs of 49 letters and a line feed make 5 x 50 = 250 characters. Showing them adds a
    // carriage return to each line, giving 255.
    for (int i = 0; i < 5; ++i) stored += std::string(49, 'a' + i) + "\n";
    ASSERT_EQ(stored.size(), 250u);
    info->SetPropValue(kv3dom::sComments, platform::automation::Variant(stored));
    const std::string shown = FixLineBreaks(stored);  // 255 characters, over the limit of 250
    EXPECT_EQ(comments()->text().toStdString(), shown);
    comments()->moveCursor(QTextCursor::Start);
    // Deleting the first letter leaves 254 characters, still over 250. All of them must be stored,
    // so the limit may restrict typing but must not cut text that is already there.
    QTest::keyClick(comments(), Qt::Key_Delete);  // an edit: the whole text goes back, less one
    EXPECT_EQ(info->GetPropValue(kv3dom::sComments).toString(), shown.substr(1));
}

// These properties have no text box here. Their change events still reach the form, which must not
// put the new values into any of the boxes.
TEST_F(ProjectInfoFormTest, IdsSevenToTenChangeNothing) {
    const QString before = box(0)->text();
    info->SetPropValue(kv3dom::iProjectType, platform::automation::Variant(int32_t{1}));
    info->SetPropValue(kv3dom::iView, platform::automation::Variant(int32_t{2}));
    info->SetPropValue(kv3dom::sActiveStrategyEA, platform::automation::Variant("S2"));
    info->SetPropValue(kv3dom::sActiveStrategyLT, platform::automation::Variant("S3"));
    EXPECT_EQ(box(0)->text(), before);
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(box(i)->text().isEmpty());
}

TEST_F(ProjectInfoFormTest, RebindingShowsTheNewProject) {
    auto other = testing::sampleProjectInfo();
    other->SetPropValue(kv3dom::sProjectName, platform::automation::Variant("Loop 1604"));
    // An empty comment must clear the box, or the previous project's text would stay visible.
    other->SetPropValue(kv3dom::sComments, platform::automation::Variant(""));
    form.setClsProjectInfo(other);
    EXPECT_EQ(box(0)->text(), "Loop 1604");
    EXPECT_TRUE(comments()->text().isEmpty());
    // The first project is still alive through the fixture, so its change would show up here if
    // the form went on listening to it after rebinding.
    info->SetPropValue(kv3dom::sProjectName, platform::automation::Variant("old"));
    EXPECT_EQ(box(0)->text(), "Loop 1604");
    // Unloading must also let go of the bound project.
    form.Unload();
    EXPECT_FALSE(form.clsProjectInfo());
}

// The form on a sample project, at the platform's default font and at 14 points, drawn off screen.
TEST(ProjectInfoFormPicture, RendersAtTheDefaultFontAndAtFourteenPoints) {
    platform::forms::testing::WithApplication app;
    for (int points : {0, 14}) {
        // Set before the form is built, and outlives it within each round. Larger text makes wider
        // labels, so 14 points is the harder case for the spacing check below.
        platform::forms::testing::ApplicationFontPoints font(points);
        frm_ProjectInfo form;
        form.Load();
        form.setClsProjectInfo(testing::sampleProjectInfo());
        testing::checkFormPicture(form, "frm_ProjectInfo", points);
        // The labels stay left of their boxes.
        for (int i = 0; i < 5; ++i)
            EXPECT_LT(form.control<QLabel>("Label1", i)->geometry().right(),
                      form.control<TextBox>("txtGeneral", i)->x());
    }
}

}  // namespace
}  // namespace kestravo3
