// The main window drawn off screen at the default font and at 14 pt: without a project, with
// the contents pane and the validation pane on and off, and each menu open.
#include "app/frame/tests/StartupFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

namespace kestravo3::testing {
namespace {

class Kv3MainWindowPicturesTest : public Kv3StartupTest, public ::testing::WithParamInterface<int> {};

TEST_P(Kv3MainWindowPicturesTest, TheWindowItsPanesAndMenus) {
    platform::forms::testing::ApplicationFontPoints font(GetParam());
    const std::string suffix = GetParam() ? "-14pt" : "-default";
    const std::filesystem::path out = ovtest::tempRoot() / "pictures";
    std::filesystem::create_directories(out);
    auto save = [&](QWidget& w, const std::string& name) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QString::fromStdString((out / (name + suffix + ".png")).string())));
    };
    storeOption("Options", "EnvDataPath", envDataFolder());
    storeOption("Options", "CreateNewProject", "False");
    RecordingMDI* window = start(programFolder());
    ASSERT_NE(window, nullptr);
    window->resize(800, 560);
    save(*window, "mdi-no-project");

    window->picContents()->show();
    auto* strategy = new QTreeWidgetItem(window->lvStrategies(), {"New Strategy 1", "New"});
    (void)strategy;
    auto* node = new QTreeWidgetItem(window->tvContents(), {"Strategy Information"});
    new QTreeWidgetItem(node, {"Design"});
    new QTreeWidgetItem(window->tvValidation(), {"Geometry: Slab Thickness 0.5 in (1 - 30 in)"});
    window->ShowValidationWindow(true);
    save(*window, "mdi-validation-on");
    window->ShowValidationWindow(false);
    save(*window, "mdi-validation-off");

    for (QAction* title : window->menuBar()->actions()) {
        QMenu* menu = title->menu();
        if (!menu) continue;
        menu->popup(window->mapToGlobal(QPoint(0, 20)));
        QCoreApplication::processEvents();
        save(*menu, "menu-" + menu->objectName().toStdString());
        menu->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, Kv3MainWindowPicturesTest, ::testing::Values(0, 14));

}  // namespace
}  // namespace kestravo3::testing
