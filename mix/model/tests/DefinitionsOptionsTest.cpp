// Definitions and unit texts, the registry options and window positions.
#include <gtest/gtest.h>

#include <set>

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>

#include "mix/model/clsDefinitions.h"
#include "mix/model/clsOVVantoGlobals.h"
#include "mix/model/clsOptions.h"
#include "mix/model/tests/MixTestSupport.h"
#include "platform/forms/MenuItemArray.h"
#include "shared/utility/clsOVMRU.h"
#include "testsupport/TestSupport.h"
#include "platform/automation/ComError.h"
#include "platform/forms/Twips.h"
#include "platform/forms/tests/QtTestApp.h"
#include "platform/xml/Document.h"
#include "shared/utility/clsOVRegistry.h"

namespace ovvantodom {
namespace {

using platform::automation::Variant;

// A separate key object on the program's registry branch, so that checks read what was stored and
// not what a clsOptions holds in memory.
std::shared_ptr<ovutillib::clsOVRegistry> optionsKey(const std::string& sub = "\\Options") {
    auto key = std::make_shared<ovutillib::clsOVRegistry>();
    key->SetAutoCreate(true);
    key->SetRoot(ovutillib::HkeyCurrentUser);
    key->SetKey(std::string(kVantoRegistryKey) + sub);
    return key;
}

// Lists are found by iID and not by their place in the document: list 2 is written before list 1
// here, and StatusTypes still finds the entries of list 1.
TEST(MixDefinitions, ListsAndUnitTexts) {
    auto document = platform::xml::Document::create();
    ASSERT_TRUE(document->loadXML(
        "<Definitions><Definition iID=\"2\"><e iData=\"1\">one</e><e iData=\"2.5\">two</e></Definition>"
        "<Definition iID=\"1\"><e iData=\"4\">first</e><e iData=\"4\">second</e></Definition>"
        "<Units><u>in</u><u>mm</u></Units></Definitions>"));
    clsDefinitions d;
    d.ReadDefinitionNodes(document->selectNodes("Definitions/Definition").toVector());
    d.ReadUnitNodes(document->selectSingleNode("Definitions/Units"));
    EXPECT_EQ(d.iNumDefinitions(), 2);
    EXPECT_EQ(d.GetNameByData(StatusTypes, 4), "first");  // the first of two
    // A number without an entry gives an empty text, while a list that does not exist (3, below)
    // raises ComError.
    EXPECT_EQ(d.GetNameByData(StatusTypes, 9), "");
    // The stored 2.5 becomes 2, so a search for 2 finds it; rounding halves up would make it 3 and
    // the search would miss.
    EXPECT_EQ(d.GetNameByData(2, 2), "two");  // 2.5 halves to even
    EXPECT_EQ(d.GetDefinition(2).iNumber, 2);
    EXPECT_EQ(d.iNumUnits(), 2);
    // Unit ids count from 1: of the two units, 2 is the last and 3 is already out of range.
    EXPECT_EQ(d.sUnitText(2), "mm");
    EXPECT_THROW(d.sUnitText(3), platform::automation::ComError);
    EXPECT_THROW(d.GetNameByData(3, 1), platform::automation::ComError);

    ASSERT_TRUE(document->loadXML(
        "<Definitions><Definition iID=\"5\"><e iData=\"1\">x</e></Definition><Units/></Definitions>"));
    // The only list has iID 5, with no lists 1 to 4 beside it, and reading it raises. The same
    // object still reads units afterwards, and an empty Units element counts as 0 units.
    clsDefinitions bad;
    EXPECT_THROW(bad.ReadDefinitionNodes(document->selectNodes("Definitions/Definition").toVector()),
                 platform::automation::ComError);
    bad.ReadUnitNodes(document->selectSingleNode("Definitions/Units"));
    EXPECT_EQ(bad.iNumUnits(), 0);

    // The property is set by name through invoke and read through the typed getter, which shows
    // that both reach the same value.
    clsOVVantoGlobals globals;
    globals.invoke("gb_DebugPrint", platform::automation::CallKind::PropertyLet,
                   {platform::automation::Arg(Variant(true))});
    EXPECT_TRUE(globals.gb_DebugPrint());
}

// The inner block ends the life of the options before the registry is read, so whatever they write
// has been written by then.
TEST(MixOptions, AFirstStartAppliesTheDefaultsAndWritesAllButTheDataPath) {
    testing::TestApplication app(false);
    {
        clsOptions options;
        EXPECT_FALSE(options.bHasPrintPreview());
        EXPECT_TRUE(options.bCreateNewProject());
        EXPECT_EQ(options.iNumMRUFiles(), 4);
        EXPECT_TRUE(options.bMetric());
        EXPECT_FALSE(options.bUSCS());
        EXPECT_TRUE(options.bHints());
        // The default path depends on the machine, so only its form is checked: not empty, and
        // ending in a slash.
        EXPECT_FALSE(options.sDefaultDataPath().empty());
        EXPECT_EQ(options.sDefaultDataPath().back(), '/');
        EXPECT_FALSE(options.bDefaultPathChanged());
    }
    const auto key = optionsKey();
    EXPECT_EQ(key->GetValue(Variant("HasPrintPreview")), "False");
    EXPECT_EQ(key->GetValue(Variant("CreateNewProject")), "True");
    EXPECT_EQ(key->GetValue(Variant("NumMRUFiles")), "4");
    EXPECT_EQ(key->GetValue(Variant("bMetric")), "True");
    EXPECT_EQ(key->GetValue(Variant("bUSCS")), "False");
    EXPECT_EQ(key->GetValue(Variant("bHints")), "True");
    // Comparing the whole set of names also catches a value too many, such as DefaultDataPath,
    // which a first start must not store. Unnamed entries are skipped, and the order of the values
    // does not matter.
    std::set<std::string> names;
    for (int32_t i = 0; i < key->ValueCount(); ++i)
        if (!key->GetName(i).empty()) names.insert(key->GetName(i));
    EXPECT_EQ(names, (std::set<std::string>{"HasPrintPreview", "CreateNewProject", "NumMRUFiles", "bMetric", "bUSCS",
                                            "bHints"}));
}

// The values are stored before clsOptions is constructed, because it takes them over at that
// point. bMetric and bUSCS are stored as the opposite of their defaults, so the checks below
// cannot pass on defaults alone.
TEST(MixOptions, StoredTextsAndChangeFlags) {
    testing::TestApplication app(false);
    {
        const auto key = optionsKey();
        // A text that is no number reads as 0 and not as the default 4, unlike a bad Boolean,
        // which falls back to its default.
        key->SetValue(Variant("NumMRUFiles"), "abc");
        key->SetValue(Variant("bHints"), "yes");  // no Boolean: the default
        key->SetValue(Variant("bMetric"), "False");
        key->SetValue(Variant("bUSCS"), "True");
        key->SetValue(Variant("DefaultDataPath"), "/data/Mixes/");
    }
    clsOptions options;
    EXPECT_EQ(options.iNumMRUFiles(), 0);
    EXPECT_TRUE(options.bHints());
    EXPECT_FALSE(options.bMetric());
    EXPECT_TRUE(options.bUSCS());
    EXPECT_EQ(options.sDefaultDataPath(), "/data/Mixes/");

    // The change flags compare old and new values: setting False over False leaves the flag clear,
    // and only the True that follows raises it.
    options.SetbMetric(false);  // its own value
    EXPECT_FALSE(options.bUnitsChanged());
    options.SetbMetric(true);
    EXPECT_TRUE(options.bUnitsChanged());

    options.SetsDefaultDataPath("/data/Mixes/");
    EXPECT_FALSE(options.bDefaultPathChanged());
    options.SetsDefaultDataPath("/data/mixes/");  // letter case only: a change
    EXPECT_TRUE(options.bDefaultPathChanged());
    // Saving stores the changed path and clears its flag, so a later check reports only changes
    // made since the save.
    options.SaveOptions();
    EXPECT_FALSE(options.bDefaultPathChanged());
    EXPECT_EQ(optionsKey()->GetValue(Variant("DefaultDataPath")), "/data/mixes/");

    options.WriteOption("bHints", Variant(""));  // an empty text deletes the value
    EXPECT_EQ(optionsKey()->GetValue(Variant("bHints")), "");
}

TEST(MixOptions, WindowPositions) {
    testing::TestApplication app(false);
    // Qt needs its application object before the first QWidget is made and before the primary
    // screen is asked for.
    platform::forms::testing::testApplication();
    clsOptions options;
    QWidget window;
    window.resize(300, 200);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Stored positions are in twips, so the screen size is converted before it is compared or used
    // to build one.
    const int screenW = platform::forms::pixelsToTwips(screen.width());
    const int screenH = platform::forms::pixelsToTwips(screen.height());

    // A normal window's rectangle comes back.
    platform::forms::setGeometryTwips(window, {1500, 1200, 4500, 3000});
    // At 96 dots per inch a pixel is 15 twips, and the rectangle is 100, 80, 300 and 200 pixels.
    // Whole pixels let the comparison below be exact.
    options.SaveRegFormPosition(window, "frmMain");
    QWidget reopened;
    // A size unlike the saved one, so that a match can only come from the stored rectangle.
    reopened.resize(100, 100);
    options.GetRegFormPosition(reopened, "frmMain");
    EXPECT_EQ(platform::forms::geometryTwips(reopened), (platform::forms::TwipRect{1500, 1200, 4500, 3000}));

    // Saved maximised: the normal rectangle stays and the window reopens maximised.
    window.setWindowState(Qt::WindowMaximized);
    // This save goes over the first one under the same name: the state becomes 2 for maximised,
    // while Width stays 4500 and does not take the width of the maximised window.
    options.SaveRegFormPosition(window, "frmMain");
    EXPECT_EQ(optionsKey("\\WindowPos\\frmMain")->GetValue(Variant("WindowState")), "2");
    EXPECT_EQ(optionsKey("\\WindowPos\\frmMain")->GetValue(Variant("Width")), "4500");
    QWidget maximised;
    options.GetRegFormPosition(maximised, "frmMain");
    // The window state is a set of flags, so the maximised bit is tested by itself.
    EXPECT_TRUE(maximised.windowState() & Qt::WindowMaximized);

    // A rectangle off the screen centres the window at its own size.
    {
        const auto key = optionsKey("\\WindowPos\\frmOff");
        // The right edge lies 2000 twips beyond the screen. On a screen 15360 twips wide, Left is
        // 14360 and the edge 17360; centring then gives (15360 - 3000) / 2 = 6180.
        key->SetValue(Variant("Left"), std::to_string(screenW - 1000));
        key->SetValue(Variant("Top"), "0");
        key->SetValue(Variant("Width"), "3000");
        key->SetValue(Variant("Height"), "1500");
        key->SetValue(Variant("WindowState"), "0");
    }
    QWidget off;
    platform::forms::resizeTwips(off, 3000, 1500);
    options.GetRegFormPosition(off, "frmOff");
    const auto r = platform::forms::geometryTwips(off);
    EXPECT_EQ(r.width, 3000);
    // The window sits on whole pixels, so the position may differ from the computed twips by up to
    // one pixel, 15 twips at 96 dots per inch.
    EXPECT_NEAR(r.left, (screenW - 3000) / 2, 15);
    EXPECT_NEAR(r.top, (screenH - 1500) / 2, 15);

    // No stored size: moved to (1000, 1000) at its own size.
    QWidget unsized;
    platform::forms::resizeTwips(unsized, 3000, 1500);
    options.GetRegFormPosition(unsized, "frmNew");
    // 1000 twips is no whole number of pixels at 15 twips each (66.67), so the window lands on 990
    // or 1005, both within the tolerance.
    EXPECT_NEAR(platform::forms::geometryTwips(unsized).left, 1000, 15);
    EXPECT_EQ(platform::forms::geometryTwips(unsized).width, 3000);
}

// The list must use the key below the program's own registry branch: a file stored there
// beforehand has to turn up in both the list and the menu.
TEST(MixOptions, TheRecentFileListIsTheProgramsOwn) {
    testing::TestApplication app(false);
    platform::forms::testing::testApplication();
    const std::string mix = app.appPath + "Mix.vto";
    ovtest::writeFile(mix, "x");
    optionsKey("\\Recent File List")->SetValue(Variant("File01"), mix);
    // 2 differs from the default of 4, so the limit checked below must come from the stored
    // option. It has to be stored before clsOptions is constructed.
    optionsKey()->SetValue(Variant("NumMRUFiles"), "2");
    clsOptions options;
    ovutillib::clsOVMRU list;
    QMenu menu;
    platform::forms::MenuItemArray items(&menu);
    // Item 0 is the separator that is already in the menu; the recent files follow it from index
    // 1.
    items.add(0, menu.addSeparator());
    options.InitMRU(list, items);
    EXPECT_EQ(list.sRegPath(), "Software\\The Orvell Group\\Vanto\\Recent File List");
    EXPECT_EQ(list.iMaxMRUFiles(), 2);
    EXPECT_TRUE(list.bShowAllPaths());
    EXPECT_EQ(list.entries(), (std::vector<std::string>{mix}));
    ASSERT_GE(items.uBound(), 1);
    // The ampersand makes the digit the item's shortcut key, and the full path follows because all
    // paths are shown.
    EXPECT_EQ(items.caption(1), "&1 " + mix);
}

}  // namespace
}  // namespace ovvantodom
