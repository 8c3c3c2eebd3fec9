// The long-term pages on the installed template project (an early-life CRCP, an early-age JPCP
// and a long-term strategy): strategy information, performance parameters and load transfer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <cmath>

#include "app/views/design/tests/TemplateProjectForms.h"
#include "app/views/design/BarSizeSystem.h"
#include "app/views/materials/frm_LTDistress.h"
#include "app/views/materials/frm_LTLoadTransferDesign.h"
#include "app/views/materials/frm_LTStrategyInfo.h"
#include "model/inputs/clsStrategy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MultiLineTextBox.h"
#include "platform/forms/UpDown.h"
#include "shared/unitcontrol/ovUnitControl.h"
#include "testsupport/TestSupport.h"

namespace kestravo3 {
namespace {

using platform::automation::Variant;
using platform::forms::CheckBox;
using platform::forms::ComboBox;
using platform::forms::MultiLineTextBox;
using platform::forms::TextBox;
using platform::forms::UpDown;

// A model object that counts the writes reaching it.
template <class T>
class Counting : public T {
public:
    // Counts the tests' own SetPropValue calls as well as those coming from a form. Tests
    // therefore take a snapshot after their own setup writes and compare against it, for example
    // "before + 1" for one user choice.
    int writes = 0;
    int unitChanges = 0;
    // Being an override, this also sees writes made through a pointer to the base class. The count
    // goes up before the call is forwarded, so a write the model turns down would still be
    // counted.
    void SetPropValue(int32_t id, const Variant& v, std::optional<int32_t> i = std::nullopt) override {
        ++writes;
        T::SetPropValue(id, v, i);
    }
    // Counted apart from value writes, so a test can tell a change of unit system from a change of
    // the stored value.
    void SetUnit(int32_t id, int32_t unit, bool convert) override {
        ++unitChanges;
        T::SetUnit(id, unit, convert);
    }
    // Hands out the property record itself, so a test can alter a range without going through
    // SetPropValue and without raising the write count. T is a dependent base, so the inherited
    // name is only found through "this->".
    kv3dom::tProperty& record(int32_t id) { return this->propertyAt(id); }
};

std::vector<std::string> items(const ComboBox& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.count(); ++i) out.push_back(c.itemText(i).toStdString());
    return out;
}
// Returns the number attached to the selected entry, not its position. With nothing selected it
// returns -1 and does not ask the list for item -1.
int32_t selectedData(const ComboBox& c) { return c.listIndex() < 0 ? -1 : c.itemDataAt(c.listIndex()); }

class LongTermForms : public testing::TemplateProjectForms {
protected:
    // A counting copy of an input object of the template's long-term strategy.
    template <class T>
    std::shared_ptr<Counting<T>> countingInput(const char* className) const {
        // Builds a separate object from the template's stored properties: "clsLTDesign" reads
        // Class[@sName='clsLTDesign']/Property below strategy KV3ST3. Edits made by a test stay in
        // this copy and do not touch the strategy's own input. Loading leaves the write count at
        // 0, which the tests check after binding.
        auto o = std::make_shared<Counting<T>>();
        o->LoadProperties(
            templateStrategy("KV3ST3").selectNodes(std::string("Class[@sName='") + className + "']/Property"), true);
        o->SetParent(strategy("KV3ST3"));  // as the strategy's own object
        return o;
    }
};

// --- strategy information -------------------------------------------------------------------

class StrategyInfoForm : public LongTermForms {
protected:
    // The strategies are bound before the info object, so the lists already hold their entries
    // when the stored keys look for one to select.
    void SetUp() override {
        LongTermForms::SetUp();
        form.Load();
        info = countingInput<kv3dom::clsStrategyInfo>("clsStrategyInfo");
        form.setColStrategies(project->colStrategies());
        form.setClsStrategyInfo(info);
    }
    ComboBox& list(int i) { return *form.control<ComboBox>("cboStrategy", i); }
    frm_LTStrategyInfo form;
    std::shared_ptr<Counting<kv3dom::clsStrategyInfo>> info;
};

// Of the template's strategies only KV3ST2 qualifies, so both lists hold its title alone, with
// item data 2 taken from the end of its key. Filling the lists and selecting an entry must not
// count as a user choice, hence no writes.
TEST_F(StrategyInfoForm, OnlyEarlyAgeJPCPStrategiesAreListedByTheirKeyNumber) {
    const std::string title = strategy("KV3ST2")->GetPropValue(kv3dom::sTitle).toString();
    for (int i : {0, 1}) {
        EXPECT_EQ(items(list(i)), std::vector<std::string>{title});
        EXPECT_EQ(list(i).itemDataAt(0), 2);
    }
    EXPECT_EQ(info->writes, 0);
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Strategy Information");
    // The designed minimum, or wider where this font's captions pushed the controls right of them along.
    EXPECT_GE(form.xMinWidth(), 6072);
    EXPECT_FLOAT_EQ(form.xMinHeight(), 6336);

    // Without early-age JPCP strategies both lists are empty and the keys stay.
    project->colStrategies()->Remove(Variant("KV3ST2"));
    // Stores a key whose strategy has just been removed. Rebinding and reloading then find no
    // entry for it, and that failed lookup must not overwrite the stored key.
    info->SetPropValue(kv3dom::sEAStrategyKeyBase, Variant("KV3ST2"));
    form.setColStrategies(project->colStrategies());
    form.LoadAllData();
    EXPECT_EQ(list(0).count(), 0);
    EXPECT_EQ(list(1).count(), 0);
    EXPECT_EQ(info->GetPropValue(kv3dom::sEAStrategyKeyBase).toString(), "KV3ST2");
}

TEST_F(StrategyInfoForm, AKeyNumberSelectsItsEntryAndChoosingItWritesTheKey) {
    // The number is everything behind the common prefix, so KV3ST12 gives 12 and not 1 or 2. A key
    // with no digits gives 0, which matches no entry.
    EXPECT_EQ(StrategyKeyNumber("KV3ST12"), 12);
    EXPECT_EQ(StrategyKeyNumber(""), 0);
    EXPECT_EQ(StrategyKeyNumber("KV3ST"), 0);
    ASSERT_TRUE(addStrategyLike("KV3ST2", "KV3ST12"));
    // An added strategy does not appear by itself, so the collection is bound again before the
    // second entry can be expected.
    form.setColStrategies(project->colStrategies());
    ASSERT_EQ(list(0).count(), 2);
    info->SetPropValue(kv3dom::sEAStrategyKeyBase, Variant("KV3ST12"));
    // No reload is called here: the form follows the property change and selects by item data, so
    // 12 is found whatever position the entry has.
    EXPECT_EQ(selectedData(list(0)), 12);
    info->SetPropValue(kv3dom::sEAStrategyKeyComparison, Variant(""));  // reads as 0: no entry
    EXPECT_EQ(list(1).listIndex(), -1);
    // Taken after the test's own writes, so the difference below is what the choice in the list
    // caused.
    const int before = info->writes;
    list(1).setListIndex(1);  // a user choice
    EXPECT_EQ(info->writes, before + 1);
    // The entry carries only the number 12, and the form stores the full key built from it.
    EXPECT_EQ(info->GetPropValue(kv3dom::sEAStrategyKeyComparison).toString(), "KV3ST12");
}

// A removal reaches the lists at once, without a new binding. Losing the entry also clears the
// selection, and that change must not be taken for a user choice and written as an empty key.
TEST_F(StrategyInfoForm, RemovingTheBaseStrategyDropsItsEntriesAndKeepsTheKey) {
    info->SetPropValue(kv3dom::sEAStrategyKeyBase, Variant("KV3ST2"));
    info->SetPropValue(kv3dom::sEAStrategyKeyComparison, Variant("KV3ST2"));
    ASSERT_EQ(selectedData(list(0)), 2);
    const int before = info->writes;
    project->colStrategies()->Remove(Variant("KV3ST2"));
    for (int i : {0, 1}) {
        EXPECT_EQ(list(i).count(), 0);
        EXPECT_EQ(list(i).listIndex(), -1);
    }
    EXPECT_EQ(info->writes, before);
    EXPECT_EQ(info->GetPropValue(kv3dom::sEAStrategyKeyBase).toString(), "KV3ST2");

    // A strategy added later shows only after the next binding.
    ASSERT_TRUE(addStrategyLike("KV3ST2"));
    EXPECT_EQ(list(0).count(), 0);
    form.setColStrategies(project->colStrategies());
    EXPECT_EQ(list(0).count(), 1);
}

TEST_F(StrategyInfoForm, TextsDateAndDisclaimer) {
    const std::string first =
        "The long-term JPCP module of the Kestravo II system was developed with the objective of further optimizing "
        "early-age strategies based on how they perform in the long term.  With this objective in mind, two early-age "
        "strategies can be analyzed to predict long-term performance under the same environmental and traffic "
        "conditions.";
    const std::string second =
        "THIS MODULE SHOULD NOT BE USED AS A PAVEMENT DESIGN TOOL.  Accurate predictions of long-term performance "
        "require accurate and detailed information on pavement structural factors, materials characterization, "
        "environmental conditions, and traffic data.  Because the Kestravo II long-term module is intended to assist "
        "the user in optimizing early-age strategies rather than serve as a tool for pavement design, a number of "
        "considerations were made to simplify the data entry and improve the user friendliness.";
    // Compares the whole text: the two paragraphs are joined by one empty line, with CRLF line
    // ends as the box holds them.
    EXPECT_EQ(form.control<MultiLineTextBox>("txtWarning")->text().toStdString(), first + "\r\n\r\n" + second);
    EXPECT_TRUE(form.control<MultiLineTextBox>("txtWarning")->isReadOnly());

    // The disclaimer is longer than its box at the design font: its scroll bar reaches the end.
    auto* warning = form.control<MultiLineTextBox>("txtWarning");
    form.show();
    // The scroll bar's range and visibility depend on a laid-out window, so the test waits until
    // it is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QScrollBar* bar = warning->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_TRUE(bar->isVisible());
    // Clicks just above a square of the bar's width at its foot, where a style with arrow buttons
    // draws the lower one. A bar 17 wide and 100 high is clicked at y = 81. The limit of 20 clicks
    // turns a bar that does not move into a failed check below, not an endless loop.
    for (int i = 0; i < 20 && bar->value() < bar->maximum(); ++i)
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - bar->width() - 2));
    EXPECT_EQ(bar->value(), bar->maximum());

    auto* date = form.control<TextBox>("txtAnalysisDate");
    EXPECT_TRUE(date->isReadOnly());
    // An empty value shows as an empty box, not as some zero date.
    info->SetPropValue(kv3dom::dAnalysisDate, Variant());
    EXPECT_EQ(date->text(), "");
    info->SetPropValue(kv3dom::dAnalysisDate, Variant::fromDate(45000.0));
    // The expected text comes from the same Format call, so the check does not depend on how the
    // machine writes short dates.
    EXPECT_EQ(date->text().toStdString(), platform::automation::Format(Variant::fromDate(45000.0), "Short Date"));

    const int before = info->writes;
    QTest::keyClicks(form.control<TextBox>("txtEngineerName"), "Al");
    // Two typed letters give two writes: the name is stored with each key press, without waiting
    // for the box to lose focus.
    EXPECT_EQ(info->writes, before + 2);
    // The box shows CRLF while the model keeps the bare line feed. If the refresh were taken for
    // an edit, the stored text would change to CRLF, which the last check would catch.
    info->SetPropValue(kv3dom::sStrategyComments, Variant("one\ntwo"));
    EXPECT_EQ(form.control<MultiLineTextBox>("txtComments")->text(), "one\r\ntwo");
    EXPECT_EQ(info->GetPropValue(kv3dom::sStrategyComments).toString(), "one\ntwo");  // a refresh writes nothing
}

// --- performance parameters -----------------------------------------------------------------

class DistressForm : public LongTermForms {
protected:
    void SetUp() override {
        LongTermForms::SetUp();
        form.Load();
        info = countingInput<kv3dom::clsStrategyInfo>("clsStrategyInfo");
        form.setClsStrategyInfo(info);
    }
    frm_LTDistress form;
    std::shared_ptr<Counting<kv3dom::clsStrategyInfo>> info;
};

TEST_F(DistressForm, ArrowsTypingAndTheCurlingBoxStoreWhatTheyShow) {
    EXPECT_EQ(info->writes, 0);
    auto* period = form.control<TextBox>("txtAnalysisPeriod");
    auto* ud = form.control<UpDown>("udAnalysisPeriod");
    EXPECT_EQ(ud->max(), 50);
    EXPECT_EQ(ud->min(), 1);
    // The form shows 20 first, so the arrow steps on from the stored value, and 21 must reach both
    // the box and the model.
    info->SetPropValue(kv3dom::sAnalysisPeriod, Variant("20"));
    ud->stepUp();
    EXPECT_EQ(period->text(), "21");
    EXPECT_EQ(info->GetPropValue(kv3dom::sAnalysisPeriod).toString(), "21");
    info->SetPropValue(kv3dom::sAnalysisPeriod, Variant("50"));
    ud->stepUp();  // held at the maximum
    EXPECT_EQ(info->GetPropValue(kv3dom::sAnalysisPeriod).toString(), "50");

    auto* reliability = form.control<TextBox>("txtReliability");
    // Emptied before the recorder is connected, so whatever clearing causes does not end up in the
    // recorded values.
    reliability->clear();
    std::vector<std::string> stored;
    auto sink = info->DataChange.connect([&](int32_t id, const Variant& v, const Variant&) {
        // DataChange reports changes by property id, so other properties are filtered out and the
        // list holds just the reliability values, in the order stored.
        if (id == kv3dom::sReliability) stored.push_back(v.toString());
    });
    platform::forms::testing::typeAndCommit(*reliability, "95");
    EXPECT_EQ(stored, (std::vector<std::string>{"95"}));  // 9 lies below the range: not stored

    auto* curling = form.control<CheckBox>("chkCurling");
    // Set to false first so that the next write is a real change. The single write counted after
    // it is the test's own; a second would mean the box had written the refresh back.
    info->SetPropValue(kv3dom::bBuiltInCurlingSwitch, Variant(false));
    const int before = info->writes;
    info->SetPropValue(kv3dom::bBuiltInCurlingSwitch, Variant(true));  // a refresh: shown, not written back
    EXPECT_EQ(curling->value(), 1);
    EXPECT_EQ(info->writes, before + 1);
    // Each click toggles: the first stores false, the second true again.
    QTest::mouseClick(curling, Qt::LeftButton);
    EXPECT_FALSE(info->GetPropValue(kv3dom::bBuiltInCurlingSwitch).toBoolean());
    QTest::mouseClick(curling, Qt::LeftButton);
    EXPECT_TRUE(info->GetPropValue(kv3dom::bBuiltInCurlingSwitch).toBoolean());

    // Each threshold box writes its own property.
    platform::forms::testing::typeAndCommit(*form.control<TextBox>("txtDistress", 6), "1");
    // Box 6 belongs to sMinPSI. Only the last character is compared, because digits already in the
    // box may stand before the typed one.
    EXPECT_EQ(info->GetPropValue(kv3dom::sMinPSI).toString().back(), '1');
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Performance Parameters");
}

TEST_F(DistressForm, AnotherRangeIsSetBeforeTheValuesShowAndNothingIsWritten) {
    auto other = countingInput<kv3dom::clsStrategyInfo>("clsStrategyInfo");
    // Changes the range in the record directly. 75 lies inside the new 60 to 80.
    other->record(kv3dom::sReliability).vMax = Variant("80");
    other->record(kv3dom::sReliability).vMin = Variant("60");
    other->SetPropValue(kv3dom::sReliability, Variant("75"));
    // Taken after the test's own write of 75, so what follows measures the binding alone.
    const int before = other->writes;
    form.setClsStrategyInfo(other);
    EXPECT_EQ(form.control<UpDown>("udReliability")->max(), 80);
    EXPECT_EQ(form.control<UpDown>("udReliability")->min(), 60);
    EXPECT_EQ(form.control<TextBox>("txtReliability")->text(), "75");
    EXPECT_EQ(other->writes, before);
    EXPECT_EQ(other->unitChanges, 0);
    // The unit selectors show the stored units.
    const auto selector = form.unitSelector("unitControls", 0);
    // Compares unit codes, not list positions: the selected position is translated into its unit
    // before it meets the stored one.
    EXPECT_EQ(selector->iUnitListData(static_cast<int16_t>(selector->currentIndex())),
              other->GetPropUDT(kv3dom::sInitialIRI).iUnit);
}

// --- load transfer ----------------------------------------------------------------------------

class LoadTransferForm : public LongTermForms {
protected:
    void SetUp() override {
        LongTermForms::SetUp();
        form.Load();
        design = countingInput<kv3dom::clsLTDesign>("clsLTDesign");
        form.setClsLTDesign(design);
    }
    // An index of -1 stands for a control that is not part of an indexed group, such as
    // cboLTDevice.
    ComboBox& combo(const char* name, int i = -1) { return *form.control<ComboBox>(name, i); }
    bool frameEnabled(int i) { return form.controlWidget("Frame1", i)->isEnabled(); }
    frm_LTLoadTransferDesign form;
    std::shared_ptr<Counting<kv3dom::clsLTDesign>> design;
};

// Frame 0 holds with the dowels and frame 1 with the tie bars. Device 1 enables neither, 2 the
// dowels, 3 the tie bars and 4 both; text box 4 follows the dowels.
TEST_F(LoadTransferForm, TheDeviceDecidesTheFrames) {
    EXPECT_EQ(design->writes, 0);
    struct Case {
        int32_t device;
        bool dowels, tieBars;
    };
    for (const Case& c : {Case{1, false, false}, Case{2, true, false}, Case{3, false, true}, Case{4, true, true}}) {
        design->SetPropValue(kv3dom::iLTDevice, Variant(c.device));
        EXPECT_EQ(frameEnabled(0), c.dowels) << c.device;
        EXPECT_EQ(frameEnabled(1), c.tieBars) << c.device;
        EXPECT_EQ(form.control<TextBox>("txtLTLoadTransferDesign", 4)->isEnabled(), c.dowels) << c.device;
        EXPECT_EQ(selectedData(combo("cboLTDevice")), c.device);
    }
    // Starts from one frame on and one off, so an unknown device that switched both the same way
    // would show up.
    design->SetPropValue(kv3dom::iLTDevice, Variant(int32_t{2}));
    const QString spacing = form.control<TextBox>("txtLTLoadTransferDesign", 0)->text();
    design->SetPropValue(kv3dom::iLTDevice, Variant(int32_t{5}));  // no such device: frames as they were
    EXPECT_TRUE(frameEnabled(0));
    EXPECT_FALSE(frameEnabled(1));
    EXPECT_EQ(form.control<TextBox>("txtLTLoadTransferDesign", 0)->text(),
              spacing);  // a disabled frame keeps its values
    form.SetLocationTitle();
    EXPECT_EQ(hosts.main.location, " Load-Transfer Design");
}

// Index 1 is the dowel pair of lists, index 0 the tie bar pair. The item data is the same size
// number in both unit systems, so 7 stays selected while the captions change from inches to
// millimetres.
TEST_F(LoadTransferForm, SwitchingTheDowelSystemRefillsTheListAndKeepsTheDatum) {
    ComboBox& sizes = combo("cboBarSize", 1);
    ComboBox& system = combo("cboBarSizeUnit", 1);
    EXPECT_EQ(items(system), (std::vector<std::string>{"Metric", "USCS"}));
    EXPECT_EQ(selectedData(system), kUnitUSCS);
    const std::vector<std::string> usSizes = items(sizes);
    EXPECT_EQ(usSizes.front(), "3/4 in");
    EXPECT_EQ(selectedData(sizes), 7);
    const int writes = design->writes;

    system.setListIndex(0);  // Metric, as the user picks it
    EXPECT_EQ(items(sizes).front(), "19 mm");
    EXPECT_EQ(selectedData(sizes), 7);
    EXPECT_EQ(design->GetPropUDT(kv3dom::iDowelSize).iUnit, kUnitMetric);
    EXPECT_EQ(design->GetPropValue(kv3dom::iDowelSize).toLong(), 7);
    // Only the unit of the property changes. Refilling the list and selecting 7 again must not
    // come back as a choice of size.
    EXPECT_EQ(design->writes, writes);  // no size is written
    system.setListIndex(1);
    EXPECT_EQ(items(sizes), usSizes);
    // One SetUnit for each of the two switches.
    EXPECT_EQ(design->unitChanges, 2);

    // The current system again: nothing.
    system.setListIndex(-1);
    system.setListIndex(1);
    EXPECT_EQ(design->unitChanges, 2);
}

TEST_F(LoadTransferForm, AMissingDatumSelectsNothingAndTheSawcutArrowStores) {
    // Size 9 has no entry in the tie bar list, so nothing is selected, yet the model keeps the 9.
    design->SetPropValue(kv3dom::iTieBarSize, Variant(int32_t{9}));
    EXPECT_EQ(combo("cboBarSize", 0).listIndex(), -1);
    // With no size selected the switch keeps the stored size as its datum.
    combo("cboBarSizeUnit", 0).setListIndex(0);
    EXPECT_EQ(combo("cboBarSize", 0).listIndex(), -1);
    EXPECT_EQ(design->GetPropValue(kv3dom::iTieBarSize).toLong(), 9);

    design->SetPropValue(kv3dom::sTransverseSawcutDepth, Variant("3"));
    form.control<UpDown>("udTransverseSawcutDepth")->stepUp();
    EXPECT_EQ(design->GetPropValue(kv3dom::sTransverseSawcutDepth).toString(), "4");
    // A typed spacing is stored as typed (1 on the way lies below the range and is not).
    form.control<TextBox>("txtLTLoadTransferDesign", 1)->selectAll();
    platform::forms::testing::typeAndCommit(*form.control<TextBox>("txtLTLoadTransferDesign", 1), "15");
    // Only the last digit is checked, which shows that the typing was stored up to its end.
    EXPECT_EQ(design->GetPropValue(kv3dom::sDowelSpacing).toString().back(), '5');
}

// --- pictures ---------------------------------------------------------------------------------

// Each form with the template's values (the load-transfer page in each device state), at the
// design font and at 14 points, drawn off screen.
void shoot(ChildForm& form, const std::filesystem::path& folder, const std::string& name) {
    form.show();  // shown first, as the main window does: captions grow to their font then
    // The minimum sizes are in twips, 15 to a pixel here. A width of 6072 gives 404.8 and is
    // rounded up to 405, so the form is not drawn below its minimum.
    form.resize(static_cast<int>(std::ceil(form.xMinWidth() / 15)),
                static_cast<int>(std::ceil(form.xMinHeight() / 15)));
    const QPixmap shot = form.grab();
    // A failed ASSERT leaves only this helper; the calling test goes on with its next picture.
    ASSERT_TRUE(shot.save(QString::fromStdString((folder / (name + ".png")).string())));
    // With KV3_PICTURES set to a folder, a second copy is kept there for viewing. The result of
    // that save does not affect the test.
    if (const char* keep = std::getenv("KV3_PICTURES"))
        shot.save(QDir(keep).filePath(QString::fromStdString(name + ".png")));
    // Nothing leaves the form.
    const QRect room = form.rect().adjusted(0, 0, 1, 1);
    for (const auto& c : form.Controls()) {
        // A widget's geometry is relative to its parent, so only direct children of the form can
        // be compared with the form's own rectangle. Controls inside a frame are skipped.
        if (!c.widget || c.name == "cmdTab" || c.widget->parentWidget() != &form) continue;
        EXPECT_TRUE(room.contains(c.widget->geometry())) << name << " " << c.name << "(" << c.index << ")";
    }
}

TEST_F(LongTermForms, PicturesAtTheDefaultFontAndAtFourteenPoints) {
    const auto folder = ovtest::freshFolder("LongTermFormsPictures");
    const auto lt = strategy("KV3ST3");
    // Uses the strategy's own object, not a counting copy, so the device changes below are made in
    // the loaded project.
    auto ltDesign = std::dynamic_pointer_cast<kv3dom::clsLTDesign>(lt->ltDesign());
    ASSERT_TRUE(ltDesign);
    for (int points : {0, 14}) {
        // In place before the forms are built and until the end of the round, so all three pages
        // are laid out with this font. 0 stands for the default font.
        platform::forms::testing::ApplicationFontPoints font(points);
        const std::string size = "_" + std::to_string(points);
        frm_LTStrategyInfo info;
        info.Load();
        info.setColStrategies(project->colStrategies());
        info.setClsStrategyInfo(lt->strategyInfo());
        shoot(info, folder, "frm_LTStrategyInfo" + size);
        frm_LTDistress distress;
        distress.Load();
        distress.setClsStrategyInfo(lt->strategyInfo());
        shoot(distress, folder, "frm_LTDistress" + size);
        frm_LTLoadTransferDesign design;
        design.Load();
        design.setClsLTDesign(ltDesign);
        // One bound form serves all four devices and follows each change. Every round gives six
        // pictures, twelve in all, with names such as frm_LTLoadTransferDesign_device3_14.
        for (int32_t device = 1; device <= 4; ++device) {
            ltDesign->SetPropValue(kv3dom::iLTDevice, Variant(device));
            shoot(design, folder, "frm_LTLoadTransferDesign_device" + std::to_string(device) + size);
        }
    }
}

}  // namespace
}  // namespace kestravo3
