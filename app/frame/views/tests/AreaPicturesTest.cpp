// Pictures of every page the areas show, in the real main window at 96 dpi with the default font
// and at 14 pt: each node of the contents tree clicked in the project, early-age JPCP (after a
// run), early-life CRCP and long-term (with results and without) and comparisons areas; and the options
// dialog's pages. They are looked at; the counts of nodes are checked on the way.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/frm_NewProject.h"
#include "app/frame/frm_Options.h"
#include "app/frame/views/tests/WalkThroughFixture.h"
#include "platform/forms/Controls.h"
#include "platform/forms/tests/QtTestApp.h"

namespace kestravo3::testing {
namespace {

class Kv3AreaPicturesTest : public Kv3AreaWalkTest {
protected:
    void SetUp() override {
        Kv3AreaWalkTest::SetUp();
        out = ovtest::tempRoot() / "pictures";
        std::filesystem::create_directories(out);
    }
    std::string suffix() const { return GetParam() ? "-14pt" : "-default"; }
    void save(QWidget& w, const std::string& name) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QString::fromStdString((out / (name + suffix() + ".png")).string()))) << name;
    }
    // The window pictured.
    void visitPage(const std::string& area, int n, const std::string& key) override {
        save(*gMDI, "area-" + area + "-" + (n < 10 ? "0" : "") + std::to_string(n) + "-" + key);
    }
    std::filesystem::path out;
};

TEST_P(Kv3AreaPicturesTest, AnEarlyAgeJPCPProjectItsAnalysedStrategyAndAComparison) { walkEarlyAgeJPCPAfterARun(); }

TEST_P(Kv3AreaPicturesTest, AnEarlyAgeJPCPStrategyWithDowelsAfterARun) {
    newProject(kEarlyAgeJPCP);
    showView("mnuViewStrategies");
    // Dowels ticked on their page, as a user does; the run then analyses them too.
    QTreeWidgetItem* dowels = nullptr;
    for (QTreeWidgetItem* item : contentsNodes())
        if (item->data(0, Qt::UserRole).toString() == QLatin1String("dowels")) dowels = item;
    ASSERT_NE(dowels, nullptr);
    gMDI->tvContents_NodeClick(dowels);
    ASSERT_NE(gCurrentForm, nullptr);
    auto* include = gCurrentForm->formWindow()->findChild<platform::forms::CheckBox*>("chkDowels");
    ASSERT_NE(include, nullptr);
    include->setValue(platform::forms::CheckBox::Checked);
    gMDI->menuItem("mnuStrategyRun")->trigger();
    // The tree as the strategy shows it when selected again.
    showView("mnuViewProjectInfo");
    showView("mnuViewStrategies");
    walkArea("eajpcp-dowels", 15);
}

TEST_P(Kv3AreaPicturesTest, AnAnalysedEarlyLifeCRCPProjectItsStrategyAndComparison) { walkEarlyLifeCRCPWithResults(); }

TEST_P(Kv3AreaPicturesTest, ALongTermStrategy) { walkLongTerm(); }

TEST_P(Kv3AreaPicturesTest, AnAnalysedLongTermProjectItsStrategyAndComparison) { walkLongTermWithResults(); }

TEST_P(Kv3AreaPicturesTest, TheOptionsPages) {
    for (const char* page : {"general", "filelocations", "mru"})
        EXPECT_TRUE(answerModal<frm_Options>([page] { ShowOptionsDialog(page); },
                                             [&](frm_Options& d) {
                                                 save(d, std::string("area-options-") + page);
                                                 d.reject();
                                             }))
            << page;
}

INSTANTIATE_TEST_SUITE_P(Fonts, Kv3AreaPicturesTest, ::testing::Values(0, 14));

}  // namespace
}  // namespace kestravo3::testing
