// The main window drawn off screen at the default font and at 14 pt: without a project, with
// the contents pane and the validation pane on and off, and each menu open.
#include "app/frame/tests/StartupFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/frame/Views.h"
#include "app/frame/services/IGUIForm.h"
#include "app/frame/services/mod_Main.h"
#include "model/core/Application.h"
#include "model/core/Project.h"
#include "model/core/Projects.h"
#include "model/inputs/clsStrategy.h"

namespace kestravo3::testing {
namespace {

class Kv3MainWindowPicturesTest : public Kv3StartupTest, public ::testing::WithParamInterface<int> {};

// A child form standing in for a view's form: its title and a line of text.
class StandInForm : public IGUIForm {
public:
    explicit StandInForm(const QString& title) {
        // The layout is built on window_, which becomes the parent of the labels, so they all go
        // when the form goes.
        auto* column = new QVBoxLayout(&window_);
        auto* heading = new QLabel(title);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        column->addWidget(heading);
        column->addWidget(new QLabel(QStringLiteral("(the form of this view)")));
        column->addStretch(1);
        title_ = title.toStdString();
    }
    QWidget* formWindow() override { return &window_; }
    std::string formTypeName() const override { return "frm_" + title_; }
    void SetLocationTitle() override { SetLocationLabel(title_); }

private:
    QWidget window_;
    std::string title_;
};

TEST_P(Kv3MainWindowPicturesTest, TheWindowItsPanesAndMenus) {
    // The parameter is both the font size and the choice of suffix: 0 writes names such as
    // mdi-no-project-default.png, 14 writes mdi-no-project-14pt.png, so the two runs don't
    // overwrite each other.
    platform::forms::testing::ApplicationFontPoints font(GetParam());
    const std::string suffix = GetParam() ? "-14pt" : "-default";
    const std::filesystem::path out = ovtest::tempRoot() / "pictures";
    std::filesystem::create_directories(out);
    auto save = [&](QWidget& w, const std::string& name) {
        // Pending layout and paint events run first, or the picture could show the state before
        // the last change.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QString::fromStdString((out / (name + suffix + ".png")).string())));
    };
    // Both options are stored before start, so that they are already there when the window comes
    // up.
    storeOption("Options", "EnvDataPath", envDataFolder());
    storeOption("Options", "CreateNewProject", "False");
    RecordingMDI* window = start(programFolder());
    ASSERT_NE(window, nullptr);
    window->resize(800, 560);
    save(*window, "mdi-no-project");

    window->picContents()->show();
    auto* strategy = new QTreeWidgetItem(window->lvStrategies(), {"New Strategy 1", "New"});
    (void)strategy;
    // Each item is made with its tree or its parent item, which owns it from then on; nothing here
    // deletes it.
    auto* node = new QTreeWidgetItem(window->tvContents(), {"Strategy Information"});
    new QTreeWidgetItem(node, {"Design"});
    new QTreeWidgetItem(window->tvValidation(), {"Geometry: Slab Thickness 0.5 in (1 - 30 in)"});
    window->ShowValidationWindow(true);
    save(*window, "mdi-validation-on");
    window->ShowValidationWindow(false);
    save(*window, "mdi-validation-off");

    // The three views as the view switch leaves them, each with a stand-in form, in a JPCP
    // project with one strategy.
    auto project = gApplication->Projects()->Add();
    project->setBChanged(true);
    window->mo_Project = project;
    window->mo_Strategy = kv3dom::clsStrategy::create();
    giProjectType = 3;
    giStrategyType = 3;
    window->cboStrategy()->addItems({QStringLiteral("EA JPCP"), QStringLiteral("LT JPCP")});
    window->ShowValidationWindow(true);
    struct View {
        int number;
        const char* title;
        const char* group;
        const char* picture;
    };
    for (const View& v : {View{1, "Project Information", "env", "mdi-view-project"},
                          View{2, "Strategy Information", "strategy", "mdi-view-strategies"},
                          View{3, "Comparison", "compare", "mdi-view-comparisons"}}) {
        StandInForm form(QString::fromUtf8(v.title));
        ShowChildForm(form);
        giCurrentView = v.number;
        // The validation pane goes with view 2 alone, and the strategy list with views 2 and 3.
        window->ShowValidationWindow(v.number == 2);
        window->ShowStrategyList(v.number != 1);
        window->SetNavBarButtons(v.group);
        for (int i = 1; i <= 3; ++i) window->viewButton(i)->setChecked(i == v.number);
        window->EnableControls();
        save(*window, v.picture);
        // The form is a local of this pass and is destroyed at its end, so the global must let go
        // of it first.
        gCurrentForm = nullptr;
    }
    // The window drops its strategy and project before the project leaves the collection. The
    // local pointer keeps the project alive for its key.
    window->mo_Strategy = nullptr;
    window->mo_Project = nullptr;
    gApplication->Projects()->Remove(platform::automation::Variant(project->sKey()));
    giProjectType = 0;
    giStrategyType = 0;
    giCurrentView = 0;

    for (QAction* title : window->menuBar()->actions()) {
        QMenu* menu = title->menu();
        if (!menu) continue;
        // popup returns at once, where exec would wait for a choice and hold up the test.
        menu->popup(window->mapToGlobal(QPoint(0, 20)));
        QCoreApplication::processEvents();
        // The object name tells the pictures of the menus apart.
        save(*menu, "menu-" + menu->objectName().toStdString());
        menu->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, Kv3MainWindowPicturesTest, ::testing::Values(0, 14));

}  // namespace
}  // namespace kestravo3::testing
