// The concrete properties page on the installed template project's strategies (KV3ST1
// early-life CRCP, KV3ST2 early-age JPCP with its geometry), with the main window's strategy
// type set as the frame sets it: the rows of each type, the dowel switch, the enabling of the
// coefficients, modulus, shrinkage and CTE entries, the strength unit, the hint, the pictures.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <memory>

#include "app/frame/services/ProgramValues.h"
#include "app/views/design/tests/FormPictures.h"
#include "app/views/design/tests/TemplateProjectForms.h"
#include "app/views/materials/frm_PCCProperties.h"
#include "model/core/SharedState.h"
#include "model/core/clsDefinitions.h"
#include "model/inputs/clsStrategy.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/forms/Controls.h"
#include "shared/unitcontrol/ovUnitControl.h"

namespace kestravo3 {
namespace {

using platform::automation::Variant;
using platform::forms::ComboBox;
using platform::forms::OptionButton;
using platform::forms::TextBox;
namespace pc = kv3dom;

// Exercises the concrete properties page for two strategy types, which differ in the rows they
// show and in whether a geometry object is bound. Each test calls open(), which sets the global
// strategy type, creates the form, starts recording model changes and only then binds. The checks
// then click options or write to the model, and compare the enabled state, the visibility and the
// stored values. The recorded ids tell a display that merely refreshed from one that wrote back
// into the model.
constexpr int32_t kCRCP = 1, kJPCP = 3;
// Both are members of the Frame1 group: one holds the tensile coefficients, the other the
// compressive ones, which are shown only when dowels are included.
constexpr int kTensileFrame = 5, kCompressiveFrame = 6;
using Controls = std::initializer_list<std::pair<const char*, int>>;

// The engine bridge's modulus prediction, in process: the model asks it whenever the modulus is
// estimated; the form only shows what comes back.
class NoPrediction : public platform::automation::Dispatch {
public:
    // Returns 1 and leaves its argument as it was, so the result never depends on an outside
    // engine.
    int32_t PredictPCCMod(Variant&) { return 1; }
    const platform::automation::MemberTable& memberTable() const override {
        // The table is static, so it is built once at the first call and shared by all objects.
        // The text in it is the name under which the method is found, so it has to match what the
        // model calls.
        static const platform::automation::MemberTable table(
            "Wrapper", {platform::automation::method<&NoPrediction::PredictPCCMod>("PredictPCCMod")});
        return table;
    }
};

class PCCPropertiesForm : public testing::TemplateProjectForms {
protected:
    // The class must be registered before any test binds a strategy, since the model looks it up
    // by its program id when it estimates the modulus.
    void SetUp() override {
        TemplateProjectForms::SetUp();
        platform::automation::registerClass(pc::kModulusPredictorProgID,
                                            [] { return std::make_shared<NoPrediction>(); });
    }
    // Undoes the set-up in reverse and calls the base last. The recording connection is dropped
    // before the form goes. The strategy type is a global, so leaving it set would carry over into
    // tests of other forms.
    void TearDown() override {
        platform::automation::unregisterClass(pc::kModulusPredictorProgID);
        sink = {};
        form.reset();
        giStrategyType = 0;
        TemplateProjectForms::TearDown();
    }
    // Loads and binds the form as the view of the type does; records the ids of every
    // DataChange of the concrete object from the binding on.
    void open(int32_t type) {
        giStrategyType = type;
        const auto s = strategy(type == kCRCP ? "KV3ST1" : "KV3ST2");
        form = std::make_unique<frm_PCCProperties>();
        form->Load();
        form->SetStrategyType(type);
        pcc = std::dynamic_pointer_cast<pc::clsPCC>(s->pcc());
        geometry = s->geometry();
        ASSERT_TRUE(pcc && geometry);
        sink = pcc->DataChange.connect([this](int32_t id, const Variant&, const Variant&) { changed.push_back(id); });
        // Only the jointed type gets a geometry, because the dowel switch that it carries has no
        // part in the other type.
        if (type == kJPCP) form->SetGeometry(geometry);
        form->setClsPCC(pcc);
    }
    template <class T = QWidget>
    T* control(const char* name, int index = -1) const {
        return form->control<T>(name, index);
    }
    bool enabled(const char* name, int index = -1) const { return control(name, index)->isEnabled(); }
    // isVisibleTo() asks whether the control would be visible if the form were shown, so it also
    // works on a form that is hidden or was never shown. isVisible() would be false for everything
    // there.
    bool shown(const char* name, int index = -1) const { return control(name, index)->isVisibleTo(form.get()); }
    QString text(const char* name, int index = -1) const { return control<TextBox>(name, index)->text(); }
    bool selectorEnabled(int index) const { return form->unitSelector("unitPCCProperties", index)->Enabled(); }

    std::unique_ptr<frm_PCCProperties> form;
    std::shared_ptr<pc::clsPCC> pcc;
    std::shared_ptr<pc::clsGeometry> geometry;
    platform::automation::Event<int32_t, const Variant&, const Variant&>::Connection sink;
    // Grows for the whole test, so a test that wants the writes of a single step has to clear it
    // first.
    std::vector<int32_t> changed;
};

TEST_F(PCCPropertiesForm, EachStrategyTypeShowsAndLoadsItsRows) {
    struct Case {
        int32_t type;
        bool compressive, variation;
        // Boxes LoadAllData fills (txtCoeff(2), (3), (5) and txtStrengthCV).
        bool compressiveBoxes, variationBox;
    } cases[] = {{kCRCP, false, true, false, true}, {kJPCP, false, false, true, false}};
    for (const Case& c : cases) {
        open(c.type);
        EXPECT_EQ(shown("Frame1", kCompressiveFrame), c.compressive) << c.type;  // no dowels in either template
        EXPECT_EQ(shown("txtStrengthCV"), c.variation) << c.type;
        EXPECT_EQ(shown("Label1", 7), c.variation) << c.type;
        EXPECT_EQ(text("txtCoeff", 2).isEmpty(), !c.compressiveBoxes) << c.type;
        EXPECT_EQ(text("txtCoeff", 3).isEmpty(), !c.compressiveBoxes) << c.type;
        EXPECT_EQ(text("txtCoeff", 5).isEmpty(), !c.compressiveBoxes) << c.type;
        EXPECT_EQ(text("txtStrengthCV").isEmpty(), !c.variationBox) << c.type;
        EXPECT_EQ(text("txt28DayStrength"), "4000");
        EXPECT_EQ(text("txtCoeff", 0), "1.650");
        EXPECT_EQ(text("txtCoeff", 4), "600");
        EXPECT_EQ(form->GetStrategyType(), c.type);
        // Filling the boxes can set off their change handlers, so this makes sure that none of
        // them wrote a value back while the form was being bound.
        EXPECT_TRUE(changed.empty()) << "binding wrote " << c.type;
        // A refresh on a bound form takes the same path again and must be just as silent.
        form->LoadAllData();
        EXPECT_TRUE(changed.empty()) << "a refresh wrote " << c.type;
        EXPECT_EQ(control("cmdWarn28Day")->height(), 38);
    }
    // The skipped boxes still show the model's changes.
    open(kCRCP);
    pcc->SetPropValue(pc::sCompressiveA, Variant(std::string("1.5")), -1);
    EXPECT_EQ(text("txtCoeff", 2), "1.5");
    // Filling a box must not bring up the frame around it.
    EXPECT_FALSE(shown("Frame1", kCompressiveFrame));
}

TEST_F(PCCPropertiesForm, TheCompressiveFrameFollowsTheDowelSwitchAlsoWhileHidden) {
    open(kJPCP);
    form->hide();
    // Starting with true and ending with true tests the switch in both directions, and a second
    // time after it has been off.
    for (bool dowels : {true, false, true}) {
        geometry->SetPropValue(pc::bIncludeDowels, Variant(dowels), -1);
        EXPECT_EQ(shown("Frame1", kCompressiveFrame), dowels);
    }
    // Rebinding reads the switch again.
    geometry->SetPropValue(pc::bIncludeDowels, Variant(false), -1);
    // The geometry is not set again here. The switch must be read on rebinding, and the later
    // change to true must still arrive, so the link to the geometry has to survive a new
    // setClsPCC.
    form->SetStrategyType(kJPCP);
    form->setClsPCC(pcc);
    EXPECT_FALSE(shown("Frame1", kCompressiveFrame));
    geometry->SetPropValue(pc::bIncludeDowels, Variant(true), -1);
    EXPECT_TRUE(shown("Frame1", kCompressiveFrame));
}

TEST_F(PCCPropertiesForm, CoefficientEnablingByOptionAndStrengthType) {
    open(kJPCP);
    // With estimated coefficients everything is off, whatever the strength type. With user-defined
    // ones, the frame that matches the chosen strength type is off and the other stays on; types 1
    // and 2 match neither frame, so both are on.
    struct Case {
        int option;  // 0 estimated, 1 user-defined
        int32_t strengthType;
        bool relation, tensile, compressive;
    } cases[] = {
        {1, 1, true, true, true},
        {1, pc::strIndirectTensile, true, false, true},
        {1, pc::strCompressive, true, true, false},
        {0, 1, false, false, false},
        {0, pc::strIndirectTensile, false, false, false},
        {1, 2, true, true, true},
    };
    for (const Case& c : cases) {
        control<OptionButton>("optCoeff", c.option)->click();
        SelectComboItemData(*control<ComboBox>("cboPCCStrengthType"), c.strengthType);
        // Stops the test if the choice did not reach the model, since the enabling checks below
        // would otherwise judge the wrong case.
        ASSERT_EQ(pcc->GetPropValue(pc::iPCCStrengthType).toLong(), c.strengthType);
        EXPECT_EQ(pcc->GetPropValue(pc::bUserDefinedStrengthCoeff).toBoolean(), c.option == 1);
        EXPECT_EQ(enabled("Label1", 8), c.relation) << c.option << c.strengthType;
        EXPECT_EQ(enabled("Label1", 10), c.relation) << c.option << c.strengthType;
        // In Qt a control inside a disabled frame reports itself disabled too, so the frame and
        // its contents are expected to agree.
        for (const auto& [name, index] : Controls{
                 {"Frame1", kTensileFrame}, {"txtCoeff", 0}, {"txtCoeff", 1}, {"txtCoeff", 4}, {"lblTensileUnit", -1}})
            EXPECT_EQ(enabled(name, index), c.tensile) << name << index << " " << c.option << c.strengthType;
        for (const auto& [name, index] :
             Controls{{"Frame1", kCompressiveFrame}, {"txtCoeff", 2}, {"txtCoeff", 3}, {"txtCoeff", 5}, {"Text1", -1}})
            EXPECT_EQ(enabled(name, index), c.compressive) << name << index << " " << c.option << c.strengthType;
        // A full refresh comes to the same.
        form->LoadAllData();
        EXPECT_EQ(enabled("Frame1", kTensileFrame), c.tensile);
        EXPECT_EQ(enabled("Frame1", kCompressiveFrame), c.compressive);
    }
}

TEST_F(PCCPropertiesForm, EstimateOrUserDefinedEntries) {
    open(kCRCP);
    // Option 1 opens the entry and option 0 closes it. Each pair opens first, so the second click
    // has something to close.
    struct Case {
        const char* options;
        int option;
        const char* box;
        int selector;  // -1: the unit is a label
        bool entry;
    } cases[] = {
        {"opt28DayModulus", 1, "txt28DayModulus", 1, true},
        {"opt28DayModulus", 0, "txt28DayModulus", 1, false},
        {"optPCCShrinkage", 1, "txtShrinkage", -1, true},
        {"optPCCShrinkage", 0, "txtShrinkage", -1, false},
    };
    for (const Case& c : cases) {
        control<OptionButton>(c.options, c.option)->click();
        EXPECT_EQ(enabled(c.box), c.entry) << c.options << c.option;
        // The unit beside the box must follow it, whether it is a selector or a plain label.
        if (c.selector >= 0) EXPECT_EQ(selectorEnabled(c.selector), c.entry) << c.options << c.option;
        else EXPECT_EQ(enabled("lblShrinkageUnit"), c.entry) << c.options << c.option;
    }
    // The last click in each pair chose the estimate, so these flags show that the model followed
    // and that the opposite modulus flag was cleared.
    EXPECT_TRUE(pcc->GetPropValue(pc::bEstimate28DayModulus).toBoolean());
    EXPECT_FALSE(pcc->GetPropValue(pc::bUserDefined28DayModulus).toBoolean());
    EXPECT_TRUE(pcc->GetPropValue(pc::bEstimateShrinkage).toBoolean());
}

TEST_F(PCCPropertiesForm, TheFirstCTEOptionThatIsOnDecidesTheBoxes) {
    open(kJPCP);
    struct Case {
        int option;
        bool aggregate, concrete;
    } cases[] = {{1, true, false}, {2, false, true}, {0, false, false}, {1, true, false}};
    for (const Case& c : cases) {
        control<OptionButton>("optPCCCTE", c.option)->click();
        const int32_t ids[] = {pc::bEstimatePCCCTE, pc::bUserDefinedAggCTE, pc::bUserDefinedPCCCTE};
        // Reads all three flags after each click, so exactly one may be on; a flag left over from
        // the option before would fail.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pcc->GetPropValue(ids[i]).toBoolean(), i == c.option) << c.option;
        EXPECT_EQ(enabled("txtAggCTE"), c.aggregate) << c.option;
        EXPECT_EQ(selectorEnabled(2), c.aggregate) << c.option;
        EXPECT_EQ(enabled("txtPCCCTE"), c.concrete) << c.option;
        EXPECT_EQ(selectorEnabled(3), c.concrete) << c.option;
    }
    // With none of the three on, the boxes keep what they had.
    pcc->SetPropValue(pc::bUserDefinedAggCTE, Variant(false), -1);
    EXPECT_TRUE(enabled("txtAggCTE"));
    EXPECT_FALSE(enabled("txtPCCCTE"));
    // A full refresh finds no option on either and must leave the boxes alone, rather than fall
    // back to disabling both.
    form->LoadAllData();
    EXPECT_TRUE(enabled("txtAggCTE"));
    EXPECT_FALSE(enabled("txtPCCCTE"));
}

TEST_F(PCCPropertiesForm, TheStrengthUnitMovesThreeUnitsAndBothLabels) {
    open(kJPCP);
    const auto& definitions = kv3dom::sharedState().definitions;
    ASSERT_TRUE(definitions);
    EXPECT_EQ(control<QLabel>("lblTensileUnit")->text().toStdString(), definitions->sUnitText(16 - 1));
    // Goes to unit 19 without conversion, then back to 16 with it, so the unit bookkeeping is
    // tested both ways and ends at the unit the labels started with.
    for (bool convert : {false, true}) {
        const int32_t unit = convert ? 16 : 19;
        auto selector = form->unitSelector("unitPCCProperties", 0);
        selector->SetbConvert(convert);
        selector->Change.raise(unit);
        // One selector stands for three properties; if one of them stayed behind, the page would
        // show a number under the wrong unit.
        for (int32_t id : {pc::sTensileStrength, pc::sCompStrength, pc::s28DayStrength})
            EXPECT_EQ(pcc->GetPropUDT(id).iUnit, unit) << id;
        EXPECT_EQ(control<QLabel>("lblTensileUnit")->text().toStdString(), definitions->sUnitText(unit - 1));
        EXPECT_EQ(control<QLabel>("lblCompUnit")->text().toStdString(), definitions->sUnitText(unit - 1));
    }
    // The other selectors move their own property only.
    const struct {
        int selector;
        int32_t id;
    } others[] = {{1, pc::s28DayModulus}, {2, pc::sAggCTE}, {3, pc::sPCCCTE}};
    for (const auto& o : others) {
        const auto& list = pcc->GetPropUDT(o.id).iUnitList;
        // The test takes the second permitted unit, so the list needs at least two.
        ASSERT_GE(list.size(), 2u);
        form->unitSelector("unitPCCProperties", o.selector)->Change.raise(list[1]);
        EXPECT_EQ(pcc->GetPropUDT(o.id).iUnit, list[1]) << o.id;
    }
    // Still 16 from the last pass of the loop, which shows that none of the other three selectors
    // touched the strengths.
    EXPECT_EQ(pcc->GetPropUDT(pc::sTensileStrength).iUnit, 16);
}

TEST_F(PCCPropertiesForm, BoxesWriteTheirPropertiesAndTheDisplayBoxesNothing) {
    open(kCRCP);
    // A value inside each property's range.
    struct Case {
        const char* box;
        int index;
        int32_t id;  // 0: writes nothing
        const char* value;
    } cases[] = {{"txt28DayStrength", -1, pc::s28DayStrength, "4500"},
                 {"txt28DayModulus", -1, pc::s28DayModulus, "4500000"},
                 {"txtPCCCTE", -1, pc::sPCCCTE, "5.5"},
                 {"txtShrinkage", -1, pc::sShrinkage, "650"},
                 {"txtAggCTE", -1, pc::sAggCTE, "2.5"},
                 {"txtStrengthCV", -1, pc::sPCCStrengthCV, "0.2"},
                 {"txtCoeff", 0, pc::sTensileA, "1.5"},
                 {"txtCoeff", 1, pc::sTensileB, "0.5"},
                 {"txtCoeff", 2, pc::sCompressiveA, "1.5"},
                 {"txtCoeff", 3, pc::sCompressiveB, "0.5"},
                 {"txtCoeff", 4, 0, "2.5"},
                 {"txtCoeff", 5, 0, "2.5"}};
    for (const Case& c : cases) {
        // Cleared for each box, so the check on a display box sees only what that box caused and
        // not the writes of earlier ones.
        changed.clear();
        control<TextBox>(c.box, c.index)->setText(c.value);
        if (c.id) {
            // Compared as text, so the value must be stored just as typed: 4500 and not 4500.0.
            EXPECT_EQ(pcc->GetPropValue(c.id).toString(), c.value) << c.box << c.index;
        } else {
            // Read-only stops the user's typing but not setText(), so the text really changes
            // here, and the form must still write nothing.
            EXPECT_TRUE(changed.empty()) << c.box << c.index;
            EXPECT_TRUE(control<TextBox>(c.box, c.index)->isReadOnly());
        }
        // The alignment value also carries the vertical flags, so the right-hand bit is masked out
        // before the comparison.
        EXPECT_EQ(control<TextBox>(c.box, c.index)->alignment() & Qt::AlignRight, Qt::AlignRight) << c.box;
    }
}

TEST_F(PCCPropertiesForm, TheInformationButtonOpensTheHintPage) {
    open(kJPCP);
    // Only the calls made by this click may count, since the list is compared as a whole and in
    // order.
    hosts.popUp.calls.clear();
    control<QPushButton>("cmdWarn28Day")->click();
    EXPECT_EQ(hosts.popUp.calls,
              (std::vector<std::string>{"page 110", "print 0", "busy 1", "toolbar 0", "size 5250 4500",
                                        "caption 28-Day Values", "show", "busy 0"}));
    EXPECT_EQ(control("cmdWarn28Day")->toolTip(), "Click for More Infromation...");
}

TEST_F(PCCPropertiesForm, PicturesOfBothStrategyTypesAtTheDesignFontAndAtFourteenPoints) {
    for (int points : {8, 14}) {
        platform::forms::testing::ApplicationFontPoints font(points);
        for (int32_t type : {kCRCP, kJPCP}) {
            open(type);
            // The template has no dowels, so without this the compressive frame would be absent
            // from the picture. It has to follow open(), which fetches the geometry.
            if (type == kJPCP) geometry->SetPropValue(pc::bIncludeDowels, Variant(true), -1);
            // User-defined coefficients are chosen so that the pictures show the entries enabled.
            control<OptionButton>("optCoeff", 1)->click();
            testing::checkFormPicture(*form, type == kCRCP ? "frm_PCCProperties_crcp" : "frm_PCCProperties_jpcp",
                                      points);
        }
    }
}

}  // namespace
}  // namespace kestravo3
