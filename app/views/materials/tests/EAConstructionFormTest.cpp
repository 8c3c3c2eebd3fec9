// The construction page on the installed template project's strategies (KV3ST1 early-life CRCP,
// KV3ST2 early-age JPCP), with the main window's strategy type set as the frame sets it: the
// layout of each type, the enabling rules, the sawing age of skipped joints that follows the
// user-defined one, the guarded days before the wheel load, the up-downs, help, hint, pictures.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <memory>

#include "app/frame/services/ProgramValues.h"
#include "app/views/design/tests/FormPictures.h"
#include "app/views/design/tests/TemplateProjectForms.h"
#include "app/views/materials/frm_EAConstruction.h"
#include "model/inputs/clsStrategy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/UpDown.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {
namespace {

using platform::automation::Variant;
using platform::forms::CheckBox;
using platform::forms::ComboBox;
using platform::forms::OptionButton;
using platform::forms::TextBox;
using platform::forms::UpDown;
namespace ec = kv3dom;

// Drives the construction form through its own controls and checks two things after each action:
// what the controls show or enable, and what the bound clsEAConstruction now stores. Tests start
// with open(), which builds the form for a strategy type, starts recording the object's DataChange
// ids and then binds the object. Values written in one step stay in the object for later steps of
// the same test, so the order of the cases matters. The list of recorded ids also keeps growing,
// and tests clear it just before the action whose writes they compare.
constexpr int32_t kCRCP = 1, kJPCP = 3;

class EAConstructionForm : public testing::TemplateProjectForms {
protected:
    // The listener is dropped first, because it writes into this fixture, then the form, and only
    // then does the base fixture tear down. giStrategyType is global, so it goes back to 0 or the
    // next test would start with this test's type.
    void TearDown() override {
        sink = {};
        form.reset();
        giStrategyType = 0;
        TemplateProjectForms::TearDown();
    }
    // Any type other than kCRCP gets the KV3ST2 strategy. The cast gives null if the strategy
    // holds another class, which open() asserts against.
    std::shared_ptr<ec::clsEAConstruction> constructionOf(int32_t type) const {
        return std::dynamic_pointer_cast<ec::clsEAConstruction>(
            strategy(type == kCRCP ? "KV3ST1" : "KV3ST2")->eaConstruction());
    }
    // Loads the form as the view does (the main window's type set first), and records the ids of
    // every DataChange of the object from then on.
    void open(int32_t type, bool bindNow = true) {
        giStrategyType = type;
        form = std::make_unique<frm_EAConstruction>();
        form->Load();
        form->SetStrategyType(type);
        construction = constructionOf(type);
        ASSERT_TRUE(construction);
        // Connected before the binding below, so whatever setClsEAConstruction writes is recorded
        // too. The list is not emptied here: a second open() in the same test adds to the ids
        // already there.
        sink = construction->DataChange.connect(
            [this](int32_t id, const Variant&, const Variant&) { changed.push_back(id); });
        // With bindNow false the caller can change the object first and bind it itself, to see
        // what binding does to those values.
        if (bindNow) form->setClsEAConstruction(construction);
    }
    // Index -1 asks for a control that stands alone under its name; 0 and up pick one of several
    // controls that share a name, such as the optSawcutting buttons.
    template <class T = QWidget>
    T* control(const char* name, int index = -1) const {
        return form->control<T>(name, index);
    }
    bool enabled(const char* name, int index = -1) const { return control(name, index)->isEnabled(); }
    // isVisibleTo tells whether the control would show if the form did, so the answer does not
    // depend on the form being on screen.
    bool shown(const char* name, int index = -1) const { return control(name, index)->isVisibleTo(form.get()); }
    std::string stored(int32_t id) const { return construction->GetPropValue(id).toString(); }
    QString text(const char* name, int index = -1) const { return control<TextBox>(name, index)->text(); }
    // Replaces the whole text in one call, without key events and without leaving the box. Most
    // tests read the stored value right afterwards, so the change of text alone has to store it.
    void type(const char* name, const char* value, int index = -1) { control<TextBox>(name, index)->setText(value); }
    // Gives one state per name, in the order of the names. Callers compare with a vector of equal
    // values, so its length must match the number of names and a single control out of step fails
    // the check.
    std::vector<bool> rowEnabled(std::initializer_list<const char*> names) const {
        std::vector<bool> states;
        for (const char* n : names) states.push_back(enabled(n));
        return states;
    }

    std::unique_ptr<frm_EAConstruction> form;
    std::shared_ptr<ec::clsEAConstruction> construction;
    // Members are destroyed in reverse order, so changed would go before sink; TearDown therefore
    // empties sink while the list still exists.
    platform::automation::Event<int32_t, const Variant&, const Variant&>::Connection sink;
    std::vector<int32_t> changed;
};

TEST_F(EAConstructionForm, EachStrategyTypeShowsItsFramesSelectorsAndRanges) {
    struct Case {
        int32_t type;
        bool sawcutting, traffic, opening;
        float minHeight;
        // Together the two lists cover selectors 0 to 4 once for each type. Selectors 2 and 3 go
        // with the traffic frame and 4 with the opening frame, so the selectors of a hidden frame
        // are expected to hold no units.
        std::vector<int32_t> loadedSelectors, emptySelectors;
        int constructionMin, constructionMax;
    } cases[] = {
        {kCRCP, false, true, false, 5772, {0, 1, 2, 3}, {4}, 1, 365},
        {kJPCP, true, false, true, 7572, {0, 1, 4}, {2, 3}, 0, 23},
    };
    for (const Case& c : cases) {
        open(c.type);
        EXPECT_EQ(shown("fraEAConstruction", 2), c.sawcutting) << c.type;
        EXPECT_EQ(shown("fraEAConstruction", 3), c.traffic) << c.type;
        EXPECT_EQ(shown("fraEAConstruction", 4), c.opening) << c.type;
        EXPECT_EQ(form->xMinHeight(), c.minHeight) << c.type;
        // At least the designed minimum: the sawing-age box moves right of its wider option caption.
        EXPECT_GE(form->xMinWidth(), 5772) << c.type;
        EXPECT_EQ(form->GetStrategyType(), c.type);
        for (int32_t i : c.loadedSelectors) EXPECT_GT(form->unitSelector("unitEAConstruction", i)->iNumUnits(), 0) << i;
        for (int32_t i : c.emptySelectors) EXPECT_EQ(form->unitSelector("unitEAConstruction", i)->iNumUnits(), 0) << i;
        EXPECT_EQ(control<UpDown>("udConstruction")->min(), c.constructionMin) << c.type;
        EXPECT_EQ(control<UpDown>("udConstruction")->max(), c.constructionMax) << c.type;
        // Both types: the other ranges from their properties, the selectors at the stored units.
        EXPECT_EQ(control<UpDown>("udCuringApplied")->max(), 72);
        EXPECT_EQ(control<UpDown>("udCuringRemoved")->max(), 72);  // as Curing Applied: the analysis ends at hour 72
        EXPECT_EQ(control<UpDown>("udTiming")->max(), 73);
        // Checks only that some unit is chosen, not which one.
        EXPECT_EQ(form->unitSelector("unitEAConstruction", 0)->currentIndex() >= 0, true);
        // The information buttons are 38 pixels high at the design font.
        EXPECT_EQ(control("cmdWarnCuring")->height(), 38);
        EXPECT_EQ(control("cmdStrength")->height(), 38);
        EXPECT_EQ(control("cmdStrength")->toolTip(), "Click for More Infromation...");
    }
}

TEST_F(EAConstructionForm, CuringMethodsEnableTheAgeRows) {
    open(kJPCP);
    struct Case {
        // Methods 2 to 6 open the applied row, and only 5 and 6 the removed row as well. Method 1
        // stands between 5 and 6 so that both rows are seen switching off and then on again.
        int32_t method;
        bool applied, removed;
    } cases[] = {{2, true, false}, {3, true, false},  {4, true, false},
                 {5, true, true},  {1, false, false}, {6, true, true}};
    for (const Case& c : cases) {
        // Choosing the item must both store the method and switch the rows; nothing reloads the
        // form in between.
        SelectComboItemData(*control<ComboBox>("cboCuring"), c.method);
        EXPECT_EQ(construction->GetPropValue(ec::iCuringMethod).toLong(), c.method);
        EXPECT_EQ(rowEnabled({"lblCuringApplied", "txtCuringApplied", "udCuringApplied", "lblCuringAppliedUnit"}),
                  std::vector<bool>(4, c.applied))
            << c.method;
        EXPECT_EQ(rowEnabled({"lblCuringRemoved", "txtCuringRemoved", "udCuringRemoved", "lblCuringRemovedUnit"}),
                  std::vector<bool>(4, c.removed))
            << c.method;
    }
}

TEST_F(EAConstructionForm, SawingOptionsAgainstTheSkipCheckAndTheSkippedJointsRow) {
    const std::initializer_list<const char*> skippedRow = {"cboSkipSawcutting", "lblTiming", "txtTiming", "udTiming",
                                                           "lblTimingUnit"};
    struct Case {
        int option;
        bool ticked;
        // The option alone decides the first two and the last: the check box and the row open for
        // options 0 and 1, the user-defined row for option 1 only.
        bool checkEnabled, rowAfterClick, userDefinedRow;
        // True only when the option allows skipping and the box is ticked. With {0, false} the
        // click opens the row and the reload closes it; with {2, true} the tick is stored, yet the
        // row stays closed.
        bool rowAfterReload;
    } cases[] = {
        // A single True of either sawing option enables the row whatever the box says; a full
        // refresh leaves it to the box.
        {0, false, true, true, false, false},   {0, true, true, true, false, true},
        {2, true, false, false, false, false},  {1, false, true, true, true, false},
        {2, false, false, false, false, false}, {1, true, true, true, true, true},
    };
    open(kJPCP);
    for (const Case& c : cases) {
        // Written to the object rather than by clicking the box, so no click on the box itself
        // switches the row before the option is clicked.
        construction->SetPropValue(ec::bSkipSawcutting, Variant(c.ticked), -1);
        // From "No Sawing" (or to it from the green option) so that the clicked option's id changes.
        control<OptionButton>("optSawcutting", c.option == 2 ? 0 : 2)->click();
        control<OptionButton>("optSawcutting", c.option)->click();
        // The ids stand in the order of the option buttons, so position i belongs to optSawcutting
        // i, and the loop proves that exactly one flag is true.
        const int32_t ids[] = {ec::bGreenSawcutting, ec::bUserDefinedSawing, ec::bNoSawing};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(construction->GetPropValue(ids[i]).toBoolean(), i == c.option) << c.option << " " << i;
        EXPECT_EQ(enabled("chkSkipSawcutting"), c.checkEnabled) << c.option << c.ticked;
        EXPECT_EQ(rowEnabled(skippedRow), std::vector<bool>(5, c.rowAfterClick)) << c.option << c.ticked;
        EXPECT_EQ(rowEnabled({"txtUserDefinedSawing", "udUserDefinedSawing", "lblUserDefinedSawingUnit"}),
                  std::vector<bool>(3, c.userDefinedRow))
            << c.option;
        form->LoadAllData();
        EXPECT_EQ(enabled("chkSkipSawcutting"), c.checkEnabled) << c.option << c.ticked;
        EXPECT_EQ(rowEnabled(skippedRow), std::vector<bool>(5, c.rowAfterReload)) << c.option << c.ticked;
    }
    // The option click writes the three flags in their order (those that change raise DataChange).
    control<OptionButton>("optSawcutting", 2)->click();
    // Forgets the ids raised by all the cases above, leaving only those of the next click.
    changed.clear();
    control<OptionButton>("optSawcutting", 0)->click();
    // Going from "No Sawing" to option 0 turns bGreenSawcutting on and bNoSawing off.
    // bUserDefinedSawing was already false and stays so, which is why its id is absent.
    EXPECT_EQ(changed, (std::vector<int32_t>{ec::bGreenSawcutting, ec::bNoSawing}));
    // Ticking the box writes it and switches the row.
    changed.clear();
    // Option 0 is selected at this point, so the check box is enabled and the later click can
    // reach it. Starting from unticked makes that click a tick.
    control<CheckBox>("chkSkipSawcutting")->setValue(CheckBox::Unchecked);
    EXPECT_FALSE(construction->GetPropValue(ec::bSkipSawcutting).toBoolean());
    EXPECT_EQ(rowEnabled(skippedRow), std::vector<bool>(5, false));
    control<CheckBox>("chkSkipSawcutting")->click();
    EXPECT_TRUE(construction->GetPropValue(ec::bSkipSawcutting).toBoolean());
    EXPECT_EQ(rowEnabled(skippedRow), std::vector<bool>(5, true));
}

TEST_F(EAConstructionForm, AUserDefinedSawingAgeIsTheLeastSawingAgeOfSkippedJoints) {
    // Letters are refused where they are typed: nothing is stored.
    struct Case {
        // The sawing age carries over from case to case. "abc" finds 12 and leaves it, so the "24"
        // that follows is a real change and raises DataChange; a value already stored would raise
        // nothing.
        const char* typed;
        std::string timing;
        int timingMin;  // -1: as before the typing
    } cases[] = {{"30", "30", 30}, {"12", "24", 12}, {"abc", "24", -1}, {"24", "24", 24}};
    // A std::string, so that comparing it with the const char* in typed compares the characters
    // and not two pointers.
    const std::string refused = "abc";
    for (const Case& c : cases) {
        open(kJPCP);
        // The first case leaves 30 here, so each case puts the age back to 24. It is done after
        // open(), because binding can itself raise this value.
        construction->SetPropValue(ec::sTiming, Variant(std::string("24")), -1);
        const int minBefore = control<UpDown>("udTiming")->min();
        const std::string sawingBefore = stored(ec::sUserDefinedSawing);
        // Drops the id recorded when the age was put back to 24, so that only the typing counts.
        changed.clear();
        type("txtUserDefinedSawing", c.typed);
        EXPECT_EQ(stored(ec::sUserDefinedSawing), c.typed == refused ? sawingBefore : c.typed);
        EXPECT_EQ(stored(ec::sTiming), c.timing) << c.typed;
        EXPECT_EQ(text("txtTiming").toStdString(), c.timing) << c.typed;
        // The lower limit follows the typed age even when the stored age stays put: typing 12
        // keeps 24 but lowers the limit to 12.
        EXPECT_EQ(control<UpDown>("udTiming")->min(), c.timingMin < 0 ? minBefore : c.timingMin) << c.typed;
        const bool raised = c.timing != "24";
        // The typed age is written first and the raised one after it. Only "30" exceeds 24 and
        // gives both ids; "24" is equal, so it raises nothing further.
        const std::vector<int32_t> expected = c.typed == refused ? std::vector<int32_t>{}
                                              : raised ? std::vector<int32_t>{ec::sUserDefinedSawing, ec::sTiming}
                                                       : std::vector<int32_t>{ec::sUserDefinedSawing};
        EXPECT_EQ(changed, expected) << c.typed;
    }
    // Raised to 30, the skipped joints' age cannot be stepped below it.
    open(kJPCP);
    type("txtUserDefinedSawing", "30");
    // The box stands at 30 and the limit is 30 too, so the step has nowhere to go.
    control<UpDown>("udTiming")->stepDown();
    EXPECT_EQ(stored(ec::sTiming), "30");
    EXPECT_EQ(text("txtTiming"), "30");
}

TEST_F(EAConstructionForm, BindingWritesOnlyTheSawingAgeOfSkippedJointsBelowTheUserDefinedAge) {
    for (int32_t type : {kCRCP, kJPCP}) {
        open(type);  // the template's strategies are consistent (6 before 8 hours)
        EXPECT_TRUE(changed.empty()) << type;
        // A full refresh fills the controls again, and filling them must not write back to the
        // object.
        form->LoadAllData();
        EXPECT_TRUE(changed.empty()) << type;
    }
    // Left unbound so that the object can be made inconsistent before the form sees it.
    open(kJPCP, false);
    construction->SetPropValue(ec::sUserDefinedSawing, Variant(std::string("30")), -1);
    // The listener is already connected and has recorded the write above; without this the list
    // would hold two ids.
    changed.clear();
    form->setClsEAConstruction(construction);
    // The template's 8 hours lie below the new 30, so binding raises them to 30 and touches no
    // other property.
    EXPECT_EQ(changed, std::vector<int32_t>{ec::sTiming});
    EXPECT_EQ(construction->GetPropValue(ec::sTiming).toLong(), 30);
    EXPECT_EQ(text("txtTiming"), "30");
}

TEST_F(EAConstructionForm, DaysBeforeTheWheelLoadAreStoredOnlyWithinTheirLimits) {
    open(kCRCP);
    struct Case {
        const char* typed;
        // For refused text this is the last accepted value: 28 until "30" is taken, and 1 for "-5"
        // and "12 days", since "1" was accepted just before them.
        const char* shownAndStored;
    } cases[] = {{"", "28"},     {"400", "28"}, {"0", "28"}, {"abc", "28"},         {"30", "30"},
                 {"365", "365"}, {"1", "1"},    {"-5", "1"}, {"12 days", "1"}};
    for (const Case& c : cases) {
        type("txtConstruction", c.typed, 0);
        QTest::keyClick(control<TextBox>("txtConstruction", 0), Qt::Key_Return);  // refused where it is typed
        EXPECT_EQ(text("txtConstruction", 0).toStdString(), c.shownAndStored) << c.typed;
        EXPECT_EQ(stored(ec::sDaysBeforeWheelLoad), c.shownAndStored) << c.typed;
    }
    // An arrow click stores the next whole number, held within the range.
    type("txtConstruction", "30", 0);
    control<UpDown>("udConstruction")->stepUp();
    EXPECT_EQ(stored(ec::sDaysBeforeWheelLoad), "31");
    type("txtConstruction", "365", 0);
    control<UpDown>("udConstruction")->stepUp();
    EXPECT_EQ(stored(ec::sDaysBeforeWheelLoad), "365");
    type("txtConstruction", "1", 0);
    control<UpDown>("udConstruction")->stepDown();
    EXPECT_EQ(stored(ec::sDaysBeforeWheelLoad), "1");
}

TEST_F(EAConstructionForm, BoxesChecksAndArrowsWriteTheirProperties) {
    open(kJPCP);
    struct Case {
        const char* box;
        int index;
        int32_t id;
    } boxes[] = {{"txtPCCMixTemp", -1, ec::sInitialMixTemp},
                 {"txtSupportTemp", -1, ec::sSupportTemp},
                 {"txtCuringApplied", -1, ec::sCuringApplied},
                 {"txtCuringRemoved", -1, ec::sCuringRemoved},
                 {"txtTiming", -1, ec::sTiming},
                 {"txtStrength", -1, ec::sStrengthOpening}};
    for (const Case& c : boxes) {
        // 41 suits the limits checked elsewhere in these tests: it is below 72 for both curing
        // ages and 73 for the skipped joints, and above the template's sawing age of 6.
        type(c.box, "41", c.index);
        EXPECT_EQ(stored(c.id), "41") << c.box;
        // The mask keeps only the horizontal flag, so the vertical alignment does not matter.
        EXPECT_EQ(control<TextBox>(c.box, c.index)->alignment() & Qt::AlignRight, Qt::AlignRight) << c.box;
    }
    // The arrows step the number in the box, within the property's range (curing applied 0 to 72).
    type("txtCuringApplied", "71");
    control<UpDown>("udCuringApplied")->stepUp();
    EXPECT_EQ(stored(ec::sCuringApplied), "72");
    control<UpDown>("udCuringApplied")->stepUp();
    EXPECT_EQ(stored(ec::sCuringApplied), "72");
    // The lists and the opening check.
    SelectComboItemData(*control<ComboBox>("cboSkipSawcutting"), 3);
    EXPECT_EQ(construction->GetPropValue(ec::iSkipSawcutting).toLong(), 3);
    SelectComboItemData(*control<ComboBox>("cboStrengthType"), 2);
    EXPECT_EQ(construction->GetPropValue(ec::iStrengthType).toLong(), 2);
    // A click toggles, so this relies on the template's opening check being off; the second click
    // below turns it off again.
    control<CheckBox>("chkOpening")->click();
    EXPECT_TRUE(construction->GetPropValue(ec::bDisplayOpening).toBoolean());
    EXPECT_TRUE(enabled("Label1", 7) && enabled("Label1", 8) && enabled("txtStrength") && enabled("cboStrengthType"));
    EXPECT_TRUE(form->unitSelector("unitEAConstruction", 4)->Enabled());
    control<CheckBox>("chkOpening")->click();
    // Negating the || demands that all four are disabled. Negating an && would already pass with
    // one of them disabled.
    EXPECT_FALSE(enabled("Label1", 7) || enabled("Label1", 8) || enabled("txtStrength") || enabled("cboStrengthType"));
    EXPECT_FALSE(form->unitSelector("unitEAConstruction", 4)->Enabled());
}

TEST_F(EAConstructionForm, ConstructionTrafficSwitchesItsTenControls) {
    open(kCRCP);
    // Collects ten states: four labels, three boxes, two unit selectors and the arrows. The
    // vectors compared with it have length 10, so a control added here needs that number changed
    // too.
    const auto groupState = [this] {
        std::vector<bool> s;
        for (int i : {1, 2, 3, 5}) s.push_back(enabled("Label1", i));
        for (int i : {0, 1, 2}) s.push_back(enabled("txtConstruction", i));
        s.push_back(form->unitSelector("unitEAConstruction", 2)->Enabled());
        s.push_back(form->unitSelector("unitEAConstruction", 3)->Enabled());
        s.push_back(enabled("udConstruction"));
        return s;
    };
    EXPECT_EQ(groupState(), std::vector<bool>(10, false));  // the template's traffic is off
    control<CheckBox>("chkTraffic")->click();
    EXPECT_TRUE(construction->GetPropValue(ec::bEnableTraffic).toBoolean());
    EXPECT_EQ(groupState(), std::vector<bool>(10, true));
    control<CheckBox>("chkTraffic")->click();
    EXPECT_FALSE(construction->GetPropValue(ec::bEnableTraffic).toBoolean());
    EXPECT_EQ(groupState(), std::vector<bool>(10, false));
}

TEST_F(EAConstructionForm, TheInformationButtonsOpenHelpAndTheHintPage) {
    open(kJPCP);
    std::vector<int32_t> contexts;
    // The handler refers to the local list of contexts, so the previous handler is put back right
    // after the click, before that list goes out of scope.
    auto old =
        platform::forms::setHelpHandler([&](const std::string&, int32_t context) { contexts.push_back(context); });
    control<QPushButton>("cmdWarnCuring")->click();
    platform::forms::setHelpHandler(old);
    EXPECT_EQ(contexts, std::vector<int32_t>{30});
    // Leaves only the calls made by the button below, so that the whole sequence can be compared.
    hosts.popUp.calls.clear();
    control<QPushButton>("cmdStrength")->click();
    // The order counts: the page is set up while the busy state is on, and that state is released
    // only after the page is shown.
    EXPECT_EQ(hosts.popUp.calls,
              (std::vector<std::string>{"page 111", "print 0", "busy 1", "toolbar 0", "size 6000 6000",
                                        "caption Strength for Opening To Traffic", "show", "busy 0"}));
    // Covers everything since open(): neither the binding nor the two buttons may write to the
    // object.
    EXPECT_TRUE(changed.empty());
}

TEST_F(EAConstructionForm, PicturesOfBothStrategyTypesAtTheDesignFontAndAtFourteenPoints) {
    for (int points : {8, 14}) {
        // Declared outside the inner loop so that it is in force while open() builds each form;
        // the layout depends on the font.
        platform::forms::testing::ApplicationFontPoints font(points);
        for (int32_t type : {kCRCP, kJPCP}) {
            open(type);
            testing::checkFormPicture(*form, type == kCRCP ? "frm_EAConstruction_crcp" : "frm_EAConstruction_jpcp",
                                      points);
        }
    }
}

}  // namespace
}  // namespace kestravo3
