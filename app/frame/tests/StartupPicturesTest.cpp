// The start-up boxes and the first window, drawn off screen at the default font and at 14 pt
// into the test's folder for looking at.
#include "app/frame/tests/StartupFixture.h"

#include <QMessageBox>
#include <QPixmap>

#include "platform/forms/MessageBox.h"

namespace kestravo3::testing {
namespace {

// The parameter is the application font's point size, with 0 standing for the default font.
class Kv3StartupPicturesTest : public Kv3StartupTest, public ::testing::WithParamInterface<int> {};

TEST_P(Kv3StartupPicturesTest, BoxesAndTheFirstWindow) {
    platform::forms::testing::ApplicationFontPoints font(GetParam());
    // Any size but 0 gets the same suffix, so a third size in the list below would overwrite the
    // 14 pt pictures. With 14, "box-events" is saved as box-events-14pt.png.
    const std::string suffix = GetParam() ? "-14pt" : "-default";
    const std::filesystem::path out = ovtest::tempRoot() / "pictures";
    std::filesystem::create_directories(out);
    auto save = [&](QWidget& w, const std::string& name) {
        w.adjustSize();
        w.show();
        // Lets the pending show and layout events run, so that the grab sees the box as laid out.
        QCoreApplication::processEvents();
        const QPixmap picture = w.grab();
        EXPECT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(QString::fromStdString((out / (name + suffix + ".png")).string())));
    };
    const std::vector<std::pair<std::string, platform::forms::MessageBoxRequest>> boxes = {
        {"box-no-model", {"Could not create Application object.", 48, "Kestravo II", "", 0}},
        {"box-env-data",
         {"The environment data could not be located.\r\nPlease select the location of the data in Options.", 64,
          "Kestravo II", "", 0}},
        {"box-events", {"12 events were logged while loading Kestravo II", 48, "Kestravo II", "", 0}},
        {"box-main-error", {"Main\r\nObject variable or With block variable not set", 48, "Kestravo II", "", 0}},
    };
    for (const auto& [name, request] : boxes) {
        auto box = platform::forms::createMessageBox(request);
        save(*box, name);
    }
    // Stored before the start, which reads them: without the data path a box and the options
    // dialog would come up, and without the second option the new-project command would run.
    storeOption("Options", "EnvDataPath", envDataFolder());
    storeOption("Options", "CreateNewProject", "False");
    RecordingMDI* window = start(programFolder());
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    // Grabbed directly and not through save, whose adjustSize would replace the size the program
    // gave its window.
    const QPixmap picture = window->grab();
    EXPECT_TRUE(picture.save(QString::fromStdString((out / ("first-window" + suffix + ".png")).string())));
}

INSTANTIATE_TEST_SUITE_P(Fonts, Kv3StartupPicturesTest, ::testing::Values(0, 14));

}  // namespace
}  // namespace kestravo3::testing
