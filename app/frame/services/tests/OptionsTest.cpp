// The options on a test hive of their own: defaults of a first start, the text rules of the
// stored values, the map flag and the stored window positions.
#include <gtest/gtest.h>

#include <QSize>
#include <QWidget>

#include "app/frame/services/ProgramState.h"
#include "app/frame/services/clsKV3Options.h"
#include "app/frame/services/mod_Utililty.h"
#include "platform/forms/Twips.h"
#include "platform/forms/tests/QtTestApp.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/clsOVRegistry.h"
#include "testsupport/TestSupport.h"

namespace kestravo3 {
namespace {
using platform::automation::Variant;
using platform::automation::VarType;
namespace forms = platform::forms;

// Each test works on a fresh folder named by OV_REGISTRY_DIR, so nothing stored by one test
// reaches the next. The options are checked from both sides: through clsKV3Options itself, and
// through stored() and store(), which open the same keys with a registry object of their own.
class Kv3OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.set("OV_REGISTRY_DIR", ovtest::freshTestFolder().string());
        // The screen size source is set on the class, not on an object, so it would outlast a
        // test. It is cleared before and after each one; Kv3PositionTest then installs its own.
        clsKV3Options::setScreenSize({});
    }
    void TearDown() override { clsKV3Options::setScreenSize({}); }

    // The stored text of a value under the program's key ("" when there is none), and whether
    // it exists.
    static std::string stored(const std::string& subKey, const std::string& name, bool* exists = nullptr) {
        // A separate registry object reads what was really written, not what an options object
        // still holds in memory.
        ovutillib::clsOVRegistry reg;
        reg.SetRoot(ovutillib::HkeyCurrentUser);
        reg.SetKey(std::string(kProgramRegistryKey) + "\\" + subKey);
        bool found = false;
        // The names are searched because GetValue alone cannot tell a missing value from one
        // stored as an empty text.
        for (int32_t i = 0; i < reg.ValueCount(); ++i)
            if (reg.GetName(i) == name) found = true;
        if (exists) *exists = found;
        return reg.GetValue(Variant(name));
    }
    static void store(const std::string& subKey, const std::string& name, const std::string& text) {
        ovutillib::clsOVRegistry reg;
        reg.SetRoot(ovutillib::HkeyCurrentUser);
        reg.SetKey(std::string(kProgramRegistryKey) + "\\" + subKey);
        reg.SetValue(Variant(name), text);
    }

    // Held in the base class, so it is built before the QWidget member of Kv3PositionTest and
    // destroyed after it; Qt needs the application to exist for as long as any widget does.
    platform::forms::testing::WithApplication app;
    ovtest::ScopedEnv env;
};

TEST_F(Kv3OptionsTest, AFirstStartReadsAndWritesEveryDefault) {
    ovutillib::clsOVFileLibrary files;
    // The default folder carries its closing separator, so the expected text is built with the
    // same helper.
    const std::string documents = files.AddDirSep(files.GetSpecialFolder(ovutillib::FolderDocuments));
    {
        // SaveOptions is not called here: the texts checked further down come from the release of
        // this object, so the scope must close before they are read.
        clsKV3Options options;
        EXPECT_TRUE(options.bPromptAnalysisSave());
        EXPECT_TRUE(options.bEAJPCPFill());
        EXPECT_FALSE(options.bHasPrintPreview());
        EXPECT_TRUE(options.bCreateNewProject());
        EXPECT_TRUE(options.bFillStrategy());
        EXPECT_TRUE(options.bShowStatusBar());
        EXPECT_TRUE(options.bShowValidation());
        EXPECT_TRUE(options.bMRUFullPaths());
        EXPECT_EQ(options.sEnvDataPath(), "");
        EXPECT_EQ(options.sEngineerName(), "");
        EXPECT_EQ(options.sDefaultDataFilePath(), documents);
        EXPECT_EQ(options.iNumMRUFiles(), 4);
        EXPECT_TRUE(options.bSaveWindowPos());
        EXPECT_FALSE(options.bMetric());
        EXPECT_TRUE(options.bUSCS());
        EXPECT_FALSE(options.bInitMap());
    }  // released: written
    const std::vector<std::pair<std::string, std::string>> written = {
        {"PromptAnalysisSave", "True"}, {"Metric", "False"},          {"USCS", "True"},
        {"EAJPCPFill", "True"},         {"HasPrintPreview", "False"}, {"CreateNewProject", "True"},
        {"FillStrategy", "True"},       {"ShowStatusBar", "True"},    {"MRUFullPaths", "True"},
        {"NumMRUFiles", "4"},           {"ShowValidation", "True"},   {"SaveWindowPos", "True"}};
    for (const auto& [name, text] : written) EXPECT_EQ(stored("Options", name), text) << name;
    // Empty texts have no value; the documents folder, never changed, is not written.
    for (const char* name : {"EngineerName", "EnvDataPath", "DefaultDataFilePath"}) {
        // Starts as true so that the check passes only if stored() has set it to false.
        bool exists = true;
        stored("Options", name, &exists);
        EXPECT_FALSE(exists) << name;
    }
}

TEST_F(Kv3OptionsTest, StoredTextsAreReadByTheirType) {
    // Metric and USCS are stored as the opposite of their defaults (False and True), so the
    // results can only come from the stored texts. Lower case and a plain 0 both count as Boolean
    // texts.
    store("Options", "Metric", "true");
    store("Options", "USCS", "0");
    store("Options", "ShowValidation", "maybe");  // neither a Boolean nor a number: the default
    store("Options", "NumMRUFiles", "x7");        // not numeric: 0
    store("Options", "EngineerName", "A. Smith");
    clsKV3Options options;
    EXPECT_TRUE(options.bMetric());
    EXPECT_FALSE(options.bUSCS());
    EXPECT_TRUE(options.bShowValidation());
    // A bad number does not behave like a bad Boolean: it gives 0 and not the default of 4.
    EXPECT_EQ(options.iNumMRUFiles(), 0);
    EXPECT_EQ(options.sEngineerName(), "A. Smith");
}

TEST_F(Kv3OptionsTest, AnEmptiedTextDeletesItsValueAndTheMapFlagFollowsEnvDataPath) {
    store("Options", "EngineerName", "A. Smith");
    // Stored before the options are built, so the first save finds the path equal to the loaded
    // one and leaves the map flag down.
    store("Options", "EnvDataPath", "/data/env/");
    clsKV3Options options;
    // The option methods share one name for both directions: without an argument they read, with
    // one they set.
    options.sEngineerName("");
    options.SaveOptions();
    bool exists = true;
    stored("Options", "EngineerName", &exists);
    EXPECT_FALSE(exists);
    EXPECT_FALSE(options.bInitMap());  // saved unchanged

    options.sEnvDataPath("/other/env/");
    options.SaveOptions();
    EXPECT_TRUE(options.bInitMap());
    EXPECT_EQ(stored("Options", "EnvDataPath"), "/other/env/");
    // The flag is lowered by hand; left up, it would hide whether the next save raises it again.
    options.bInitMap(false);
    options.SaveOptions();  // the cache was refreshed: the same text again is no change
    EXPECT_FALSE(options.bInitMap());

    // Emptying the path counts as a change too: the flag goes up and the stored value is deleted.
    options.sEnvDataPath("");
    options.SaveOptions();
    EXPECT_TRUE(options.bInitMap());
    stored("Options", "EnvDataPath", &exists);
    EXPECT_FALSE(exists);
}

TEST_F(Kv3OptionsTest, TheDefaultDataFolderIsWrittenOnlyWhenChanged) {
    store("Options", "DefaultDataFilePath", "/data/old/");
    // A marker text in the global shows whether a save has touched it; only a changed folder may
    // replace it.
    gsPathDefaultData = "unchanged";
    clsKV3Options options;
    options.sDefaultDataFilePath("/data/old/");  // the same text: no change
    options.SaveOptions();
    EXPECT_EQ(gsPathDefaultData, "unchanged");
    options.sDefaultDataFilePath("/data/new/");
    options.SaveOptions();
    EXPECT_EQ(stored("Options", "DefaultDataFilePath"), "/data/new/");
    EXPECT_EQ(gsPathDefaultData, "/data/new/");
    // LoadOptions discards edits and clears the mark.
    options.sDefaultDataFilePath("/data/edited/");
    options.LoadOptions();
    EXPECT_EQ(options.sDefaultDataFilePath(), "/data/new/");
    // The global is emptied after the reload. If the dropped edit still counted as a change, the
    // save would fill it again.
    gsPathDefaultData.clear();
    options.SaveOptions();
    EXPECT_EQ(gsPathDefaultData, "");
}

// The code selects the target type. Text that is no number gives Integer 0 under the numeric codes
// 3 and 5, whichever was asked for. Under 11 a number is True unless it is 0, so "-3" is True,
// while "abc" is neither Boolean nor number and stays a String. Under 7 the text "abc" stays a
// String as well.
TEST(Kv3CoerceVariantTest, EachTypeCode) {
    struct Case {
        const char* text;
        int32_t code;
        VarType type;
        const char* result;
    };
    const Case cases[] = {
        {"12", 2, VarType::Integer, "12"},      {"12", 3, VarType::Long, "12"},
        {"1.5", 4, VarType::Single, "1.5"},     {"2.25", 5, VarType::Double, "2.25"},
        {"200", 17, VarType::Byte, "200"},      {"abc", 3, VarType::Integer, "0"},
        {"abc", 5, VarType::Integer, "0"},      {"abc", 8, VarType::String, "abc"},
        {"True", 11, VarType::Boolean, "True"}, {"FALSE", 11, VarType::Boolean, "False"},
        {"0", 11, VarType::Boolean, "False"},   {"-3", 11, VarType::Boolean, "True"},
        {"abc", 11, VarType::String, "abc"},    {"abc", 7, VarType::String, "abc"},
    };
    for (const Case& c : cases) {
        const Variant v = CoerceVariant(Variant(std::string(c.text)), c.code);
        EXPECT_EQ(v.type(), c.type) << c.text << " " << c.code;
        EXPECT_EQ(v.type() == VarType::Boolean ? (v.toBoolean() ? "True" : "False") : v.toString(), c.result)
            << c.text << " " << c.code;
    }
}

// 7.5 goes up to 8 but 6.5 goes down to 6, where rounding halves up would give 7. 11.9 giving 12
// rules out plain truncation.
TEST(Kv3TwipsPerPixelTest, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(WholeTwipsPerPixel(15.0), 15);
    EXPECT_EQ(WholeTwipsPerPixel(7.5), 8);
    EXPECT_EQ(WholeTwipsPerPixel(6.5), 6);
    EXPECT_EQ(WholeTwipsPerPixel(11.9), 12);
}

// Gives the position tests a window of known place and size on a screen of known size, so that the
// expected rectangles can be worked out by hand.
class Kv3PositionTest : public Kv3OptionsTest {
protected:
    void SetUp() override {
        // The base must run first, because it clears the screen size that the next line installs.
        Kv3OptionsTest::SetUp();
        clsKV3Options::setScreenSize([] { return QSize(15000, 12000); });
        // A TwipRect lists left, top, width, height: the window stands 300 from the left and 450
        // from the top.
        forms::setGeometryTwips(form, {300, 450, 6000, 4500});
    }
    forms::TwipRect place() const { return forms::geometryTwips(form); }
    // A stored position; an empty state text stores none.
    static void storePosition(const char* top, const char* left, const char* width, const char* height,
                              const char* state) {
        // The arguments take top before left, the reverse of TwipRect: "600" and "1500.4" are
        // expected back as left 1500, top 600. The last part of the key is the name that the tests
        // pass to GetRegFormPosition.
        store("WindowPos\\MDI", "Top", top);
        store("WindowPos\\MDI", "Left", left);
        store("WindowPos\\MDI", "Width", width);
        store("WindowPos\\MDI", "Height", height);
        if (*state) store("WindowPos\\MDI", "WindowState", state);
    }
    QWidget form;
};

TEST_F(Kv3PositionTest, NothingStoredMovesTheWindowTo1000TwipsWithItsSize) {
    clsKV3Options options;
    options.GetRegFormPosition(form, "MDI");
    // 1000 twips is the nearest whole pixel's place.
    const int at = forms::pixelsToTwips(forms::twipsToPixels(1000));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(place(), (forms::TwipRect{at, at, 6000, 4500}));
}

TEST_F(Kv3PositionTest, AStoredRectangleInsideTheScreenIsApplied) {
    storePosition("600", "1500.4", "7500", "6000", "0");
    clsKV3Options options;
    options.GetRegFormPosition(form, "MDI");
    EXPECT_EQ(place(), (forms::TwipRect{1500, 600, 7500, 6000}));
}

TEST_F(Kv3PositionTest, StateTwoIsCentredThenMaximised) {
    // This rectangle would fit the screen (1500 + 7500 is below 15000, 600 + 6000 below 12000), so
    // only the state 2 keeps it from being applied.
    storePosition("600", "1500", "7500", "6000", "2");
    clsKV3Options options;
    options.GetRegFormPosition(form, "MDI");
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    // The stored rectangle is not used.
    EXPECT_NE(place().width, 7500);
    EXPECT_NE(place().left, 1500);
}

TEST_F(Kv3PositionTest, ARectangleTooBigForASmallerScreenIsCentred) {
    // A width of 18000 exceeds the screen's 15000. The window keeps its own 6000 by 4500 and is
    // centred: (15000 - 6000) / 2 = 4500 and (12000 - 4500) / 2 = 3750. With no state stored it is
    // not maximised.
    storePosition("0", "0", "18000", "6000", "");
    clsKV3Options options;
    options.GetRegFormPosition(form, "MDI");
    EXPECT_EQ(place(), (forms::TwipRect{4500, 3750, 6000, 4500}));
    EXPECT_FALSE(form.windowState() & Qt::WindowMaximized);
}

TEST_F(Kv3PositionTest, ClosingMaximisedWritesStateTwoAndKeepsTheOldRectangle) {
    clsKV3Options options;
    // Saved once in the normal state, so that there is a stored rectangle for the maximised save
    // to keep.
    options.SaveRegFormPosition(form, "MDI");
    EXPECT_EQ(stored("WindowPos\\MDI", "Left"), "300");
    EXPECT_EQ(stored("WindowPos\\MDI", "Top"), "450");
    EXPECT_EQ(stored("WindowPos\\MDI", "Width"), "6000");
    EXPECT_EQ(stored("WindowPos\\MDI", "Height"), "4500");
    EXPECT_EQ(stored("WindowPos\\MDI", "WindowState"), "0");
    // Every side differs from the first save; if the second one wrote the rectangle, Width would
    // read 9000 and Left 0.
    forms::setGeometryTwips(form, {0, 0, 9000, 9000});
    form.setWindowState(Qt::WindowMaximized);
    options.SaveRegFormPosition(form, "MDI");
    EXPECT_EQ(stored("WindowPos\\MDI", "WindowState"), "2");
    EXPECT_EQ(stored("WindowPos\\MDI", "Width"), "6000");
    EXPECT_EQ(stored("WindowPos\\MDI", "Left"), "300");
}

}  // namespace
}  // namespace kestravo3
