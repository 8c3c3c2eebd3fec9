/*
 * Tests the file and folder dialogs at two levels. The helper functions in filedialog are checked
 * as plain conversions: selection buffers separated by nulls, filters, sizes and positions. The
 * dialog classes are then run against real modal Qt dialogs. As ShowOpen, ShowSave and
 * BrowseFolderEx block until the dialog closes, a test first arms whenDialogOpens with what to do
 * in the dialog, then makes the blocking call, and finally looks at the results.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include <functional>

#include "platform/forms/tests/QtTestApp.h"
#include "shared/utility/clsOVFileDialog.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/tests/TestSupport.h"

namespace ovutillib {
namespace {

using namespace std::string_literals;

// A buffer with one entry is a full path and fills file. With several entries the first is the
// folder and the rest are names joined to it, so file stays unset and files is filled.
TEST(FileDialogBufferTest, OneFileAndSeveralFiles) {
    // The s suffix keeps the embedded nulls; a plain literal would be cut at the first of them.
    const auto one = filedialog::readSelectionBuffer("C:\\d\\a.kv3\0\0\0"s);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->file, "C:\\d\\a.kv3");
    EXPECT_TRUE(one->files.empty());

    const auto three = filedialog::readSelectionBuffer("C:\\d\0a.kv3\0b.kv3\0c.kv3\0\0"s + std::string(20, '\0'));
    ASSERT_TRUE(three);
    EXPECT_FALSE(three->file);
    EXPECT_EQ(three->files, (std::vector<std::string>{"C:\\d\\a.kv3", "C:\\d\\b.kv3", "C:\\d\\c.kv3"}));

    // A folder that already ends in its separator gets no second one: "/" and "a" give "/a", not
    // "//a".
    const auto root = filedialog::readSelectionBuffer("/\0a\0b\0\0"s);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->files, (std::vector<std::string>{"/a", "/b"}));

    // A buffer of nothing but nulls holds no selection and gives an empty optional, not an empty
    // path.
    EXPECT_FALSE(filedialog::readSelectionBuffer(std::string(700, '\0')));
}

TEST(FileDialogBufferTest, TheDialogsBufferAndItsCapacity) {
    EXPECT_EQ(filedialog::selectionBuffer({"/d/a.kv3"}), "/d/a.kv3\0\0"s);
    EXPECT_EQ(filedialog::selectionBuffer({"/d/a.kv3", "/d/b.kv3"}), "/d\0a.kv3\0b.kv3\0\0"s);
    // A selection whose text does not fit the 700 characters fails.
    std::vector<std::string> many;
    // Starting at 1000 gives all the names the same 12 characters. With a null after each, 100 of
    // them take 1300 characters, well past the 700.
    for (int i = 0; i < 100; ++i) many.push_back("/d/file" + std::to_string(1000 + i) + ".kv3");
    EXPECT_FALSE(filedialog::selectionBuffer(many));
}

TEST(FileDialogBufferTest, FiltersStructureSizeAndCentring) {
    // Storing a filter turns each bar into a null and adds a closing null. Qt's form is made from
    // that: the patterns go into parentheses after the description, with spaces instead of
    // semicolons.
    EXPECT_EQ(filedialog::storedFilter("Projects (*.kv3)|*.kv3|All|*.*"), "Projects (*.kv3)\0*.kv3\0All\0*.*\0"s);
    EXPECT_EQ(filedialog::nameFilters(filedialog::storedFilter("Projects|*.kv3;*.kvo|All|*.*")),
              (std::vector<std::string>{"Projects (*.kv3 *.kvo)", "All (*.*)"}));
    EXPECT_EQ(filedialog::structureSizeFor(6), 88);
    EXPECT_EQ(filedialog::structureSizeFor(5), 88);
    EXPECT_EQ(filedialog::structureSizeFor(4), 76);
    // Half of the space left over, in whole pixels: (1024 - 501) / 2 = 261 and (768 - 300) / 2 =
    // 234.
    EXPECT_EQ(filedialog::centredOrigin(QSize(1024, 768), QSize(501, 300)), QPoint(261, 234));
    // A dialog larger than the screen gets a negative origin, (800 - 1000) / 2 = -100. The
    // division rounds towards zero, so (600 - 601) / 2 is 0 and not -1.
    EXPECT_EQ(filedialog::centredOrigin(QSize(800, 600), QSize(1000, 601)), QPoint(-100, 0));
}

// Runs f on the modal file dialog once it is open.
void whenDialogOpens(std::function<void(QFileDialog&)> f) {
    // Must be called before the blocking Show call: the zero timer fires only once an event loop
    // runs, which is the dialog's own. f is captured by copy because this function has returned by
    // then.
    QTimer::singleShot(0, [f] {
        // At most 100 rounds of event handling, each limited to 10 ms, give the dialog time to
        // become the active modal widget.
        for (int i = 0; i < 100; ++i) {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                f(*d);
                // Whatever is still open then (a message box of the dialog, say) fails the test.
                QTimer::singleShot(500, [] {
                    // Modal widgets can be stacked, so they are closed one after another. One left
                    // open would keep its nested event loop running and the test would never
                    // return.
                    while (QWidget* open = QApplication::activeModalWidget()) {
                        ADD_FAILURE() << "still open: " << open->metaObject()->className();
                        open->close();
                        QApplication::processEvents();
                    }
                });
                return;
            }
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ADD_FAILURE() << "no dialog opened";
    });
}

// Joins the temporary folder with a Qt application, without which no widget can be created.
class FileDialogTest : public testing::TempFolderTest, public platform::forms::testing::WithApplication {};

TEST_F(FileDialogTest, OpenWithOneAndWithSeveralFiles) {
    for (const char* n : {"a.kv3", "b.kv3", "c.kv3"}) write("d/" + std::string(n), "x");
    clsOVFileDialog dlg;
    EXPECT_EQ(dlg.structureSize(), 88);
    dlg.SetsInitialDir(path("d"));
    dlg.SetsFilter("Projects|*.kv3|All files|*.*");
    dlg.SetiFlags(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING);
    dlg.SetsTitle("Open Project");

    QPoint shownAt;
    whenDialogOpens([&](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Open Project");
        EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
        // Only the offset from the centred place is kept. centredOrigin knows sizes alone, so for
        // a centred dialog the offset equals the screen's top left corner, which need not be (0,
        // 0).
        shownAt = d.pos() - filedialog::centredOrigin(QGuiApplication::primaryScreen()->geometry().size(),
                                                      d.frameGeometry().size());
        d.selectFile(QString::fromStdString(path("d/b.kv3")));
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(&d, "accept");
    });
    ASSERT_TRUE(dlg.ShowOpen());
    EXPECT_EQ(dlg.sFile(), path("d/b.kv3"));
    EXPECT_EQ(dlg.iNumFiles(), 1);
    EXPECT_EQ(dlg.sFileArray().dims(), 0);                                       // kept as it was
    EXPECT_EQ(shownAt, QGuiApplication::primaryScreen()->geometry().topLeft());  // centred on the screen

    dlg.SetbMultiSelect(true);
    whenDialogOpens([&](QFileDialog& d) {
        EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFiles);
        // Qt's own dialog takes several files as quoted names separated by spaces in this field,
        // which is found by its object name.
        d.findChild<QLineEdit*>("fileNameEdit")
            ->setText(QString::fromStdString("\"" + path("d/a.kv3") + "\" \"" + path("d/b.kv3") + "\" \"" +
                                             path("d/c.kv3") + "\""));
        QMetaObject::invokeMethod(&d, "accept");
    });
    ASSERT_TRUE(dlg.ShowOpen());
    // A multiple selection fills the array and the count but leaves sFile at the path of the
    // single selection before it; callers must go by iNumFiles to know which one to read.
    EXPECT_EQ(dlg.iNumFiles(), 3);
    EXPECT_EQ(dlg.sFile(), path("d/b.kv3"));  // what it was before
    const auto files = dlg.sFileArray();
    ASSERT_EQ(files.lowerBound(), 0);
    ASSERT_EQ(files.upperBound(), 2);
    // The order of the selected files is not part of the check, so they are sorted before
    // comparing.
    std::vector<std::string> got;
    for (int i = 0; i <= 2; ++i) got.push_back(dlg.sFiles(i));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{path("d/a.kv3"), path("d/b.kv3"), path("d/c.kv3")}));
    EXPECT_THROW(dlg.sFiles(3), platform::automation::ComError);
}

TEST_F(FileDialogTest, CancelAndFlagsThatAlreadyHoldTheHookFail) {
    clsOVFileDialog dlg;
    whenDialogOpens([](QFileDialog& d) { d.reject(); });
    EXPECT_FALSE(dlg.ShowOpen());
    EXPECT_EQ(dlg.iNumFiles(), 0);
    EXPECT_EQ(dlg.sFile(), "");
    // OFN_ENABLEHOOK added to flags that hold it turns into the template flag: no dialog opens.
    dlg.SetiFlags(OFN_ENABLEHOOK);
    // OFN_ENABLEHOOK is 0x20, and 0x20 + 0x20 = 0x40 is OFN_ENABLETEMPLATE. whenDialogOpens is not
    // armed here, as it reports a failure when no dialog appears.
    EXPECT_FALSE(dlg.ShowOpen());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(FileDialogTest, SaveProposesTheNameAndAddsTheExtension) {
    write("d/old.kv3", "x");
    clsOVFileDialog dlg;
    dlg.SetsInitialDir(path("d"));
    dlg.SetsDefaultExt("kv3");
    dlg.SetiFlags(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING);
    whenDialogOpens([&](QFileDialog& d) {
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(d.findChild<QLineEdit*>("fileNameEdit")->text(), "My Project");
        // OFN_OVERWRITEPROMPT in the flags must leave Qt's overwrite question switched on. It is
        // not asked here, because My Project.kv3 does not exist yet.
        EXPECT_FALSE(d.testOption(QFileDialog::DontConfirmOverwrite));
        QMetaObject::invokeMethod(&d, "accept");
    });
    ASSERT_TRUE(dlg.ShowSave("My Project"));
    EXPECT_EQ(dlg.sFile(), path("d/My Project.kv3"));
    whenDialogOpens([](QFileDialog& d) { d.reject(); });
    EXPECT_FALSE(dlg.ShowSave("Other"));
    // Cancelling keeps the path of the last accepted dialog, so callers have to check ShowSave's
    // result before using sFile.
    EXPECT_EQ(dlg.sFile(), path("d/My Project.kv3"));
}

TEST_F(FileDialogTest, FolderBrowserPreselectsAndCancelKeepsThePath) {
    // Writing the file also makes the folder data/sub, which is preselected further down.
    write("data/sub/x", "x");
    clsOVFileLibrary lib;
    std::string chosen = "unchanged";
    whenDialogOpens([](QFileDialog& d) { d.reject(); });
    EXPECT_FALSE(lib.BrowseFolderEx(chosen, 0, "Choose the data folder"));
    EXPECT_EQ(chosen, "unchanged");

    whenDialogOpens([&](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Choose the data folder");
        EXPECT_EQ(d.fileMode(), QFileDialog::Directory);
        QMetaObject::invokeMethod(&d, "accept");
    });
    // The dialog is accepted without choosing anything, so the path returned can only come from
    // the preselected folder. chosen is written on success alone.
    ASSERT_TRUE(lib.BrowseFolderEx(chosen, 0, "Choose the data folder", path("data/sub")));
    EXPECT_EQ(chosen, path("data/sub"));
}

}  // namespace
}  // namespace ovutillib
