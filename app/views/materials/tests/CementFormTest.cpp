// The cement page on the installed template project's early-age JPCP strategy: the three
// chemistry modes, the grid completed to 100 by the object, the rows it refuses, the fineness
// switch and the pictures.
#include <gtest/gtest.h>

#include <QDir>

#include <cmath>

#include "app/views/design/tests/TemplateProjectForms.h"
#include "app/views/materials/frm_Cement.h"
#include "app/frame/services/ProgramValues.h"
#include "model/core/Application.h"
#include "model/core/clsLanguage.h"
#include "model/inputs/clsStrategy.h"
#include "platform/chart/ChartWidget.h"
#include "platform/forms/Controls.h"
#include "shared/unitcontrol/ovUnitControl.h"
#include "testsupport/TestSupport.h"

namespace kestravo3 {
namespace {

using platform::automation::Arg;
using platform::automation::Variant;
using platform::forms::ComboBox;
using platform::forms::OptionButton;
using platform::forms::TextBox;
namespace cm = kv3dom;

// Fixture holding a loaded, visible cement page bound to the cement of strategy KV3ST2. The
// helpers drive it as a user would, by clicking options and raising the grid's edit events, and
// the tests then compare the cells with the bound object.
class CementForm : public testing::TemplateProjectForms {
protected:
    void SetUp() override {
        TemplateProjectForms::SetUp();
        // Load comes before the binding so that the controls exist to be filled. The form is shown
        // as well, because isVisible() is false for children of a hidden window.
        form.Load();
        cement = cementOf("KV3ST2");
        ASSERT_TRUE(cement);
        form.setClsCement(cement);
        form.resize(462, 457);
        form.show();
    }
    std::shared_ptr<cm::clsCement> cementOf(const std::string& key) const {
        // Gives null when the strategy's cement is of another class, which is why callers assert
        // the result before using it.
        return std::dynamic_pointer_cast<cm::clsCement>(strategy(key)->cement());
    }
    // Mode 0 is the cement type, 1 the oxides and 2 the compounds. A real click is used so that
    // the page's own handlers run.
    void choose(int mode) { control<OptionButton>("optChemistry", mode)->click(); }
    template <class T>
    T* control(const char* name, int index = -1) const {
        return form.control<T>(name, index);
    }
    // Row 0 holds the headings; column 0 has the names and column 1 the values.
    std::string cell(int r, int c) const { return form.grdChemistry().flex().TextMatrix(r, c); }
    // A typed value arriving as the grid's AfterEdit.
    void edit(int32_t row, const std::string& value) {
        // The event takes its arguments by reference, so each needs a named Variant that lives
        // until raise returns. Column 1 is the value column.
        int32_t r = row, c = 1;
        std::string v = value;
        Variant vr(r), vc(c), vv(v);
        form.grdChemistry().events().raise(OVIGrid::gridEvents::AfterEdit,
                                           {Arg::byRef(vr), Arg::byRef(vc), Arg::byRef(vv)});
    }
    bool refused(int32_t row) {
        // The cancel flag starts as false, so true afterwards means that the page's handler
        // refused the edit.
        Variant vr(row), vc(int32_t{1}), cancel(false);
        form.grdChemistry().events().raise(OVIGrid::gridEvents::BeforeEdit,
                                           {Arg::byRef(vr), Arg::byRef(vc), Arg::byRef(cancel)});
        return cancel.toBoolean();
    }
    // Rows count from 1 to skip the heading, and callers pass a last row that leaves out the
    // total. A cell that is not a number makes stod throw, which fails the test.
    double sumOfElements(int lastRow) const {
        double sum = 0;
        for (int r = 1; r <= lastRow; ++r) sum += std::stod(cell(r, 1));
        return sum;
    }

    frm_Cement form;
    std::shared_ptr<cm::clsCement> cement;
};

TEST_F(CementForm, EachChemistryModeLaysOutItsRowsAndShowsOrHidesGridAndChart) {
    choose(1);
    EXPECT_TRUE(cement->GetPropValue(cm::bUserDefinedOxides).toBoolean());
    EXPECT_FALSE(cement->GetPropValue(cm::bCementType).toBoolean());
    // One heading, seven oxides and the total make 9 rows; the compounds below have one element
    // more, hence 10.
    EXPECT_EQ(form.grdChemistry().Rows(), 9);
    EXPECT_EQ(cell(0, 0), "Oxide");
    EXPECT_EQ(cell(8, 0), "Total");
    EXPECT_EQ(cell(8, 1), "100");
    // Six blanks, then the language text of each element's id.
    const cm::tArray oxides = cement->GetArrayUDT(cm::sOxides);
    // The upper bound is inclusive, so 6 means seven elements. It is asserted because the loop
    // below uses it to index both the array and the grid.
    ASSERT_EQ(oxides.iUpperBound, 6);
    for (int i = 0; i <= oxides.iUpperBound; ++i) {
        EXPECT_EQ(cell(i + 1, 0), "      " + gApplication->clsLanguage()->sStringTable(oxides.iStringID[i]));
        EXPECT_EQ(cell(i + 1, 1), oxides.sString[i]);
    }
    EXPECT_TRUE(form.grdChemistry().widget()->isVisible());
    EXPECT_TRUE(form.chartChemistry()->isVisible());
    EXPECT_FALSE(control<ComboBox>("cboCementType")->isEnabled());

    choose(2);
    EXPECT_EQ(form.grdChemistry().Rows(), 10);
    EXPECT_EQ(cell(0, 0), "Compound");
    EXPECT_EQ(cell(9, 0), "Total");
    EXPECT_FALSE(control<ComboBox>("cboCementType")->isEnabled());

    // Mode 0 comes last so that grid and chart are seen to disappear after having been visible.
    choose(0);
    EXPECT_TRUE(cement->GetPropValue(cm::bCementType).toBoolean());
    EXPECT_FALSE(cement->GetPropValue(cm::bUserDefinedCompounds).toBoolean());
    EXPECT_FALSE(form.grdChemistry().widget()->isVisible());
    EXPECT_FALSE(form.chartChemistry()->isVisible());
    EXPECT_TRUE(control<ComboBox>("cboCementType")->isEnabled());
}

TEST_F(CementForm, AnEditedElementIsCompletedTo100AndTheLastTwoRowsAreRefused) {
    for (int mode : {1, 2}) {
        choose(mode);
        const int rows = form.grdChemistry().Rows();
        edit(1, "30");
        EXPECT_EQ(cement->GetArrayUDT(mode == 1 ? cm::sOxides : cm::sCompounds).sString[0], "30");
        EXPECT_EQ(cell(1, 1), "30");
        // Rows 1 to rows - 2 are the elements without the total, 1 to 7 for the oxides. The
        // tolerance admits a sum of 99.95 or 100.05 but not 100.1.
        EXPECT_NEAR(sumOfElements(rows - 2), 100.0, 0.051) << mode;
        EXPECT_EQ(cell(rows - 1, 1), "100");
        // A sum above 100 shows the negative last element the object stores.
        edit(2, "90");
        // The first two elements now make 30 + 90 = 120, so the last one has to fall below zero to
        // bring the total back to 100.
        EXPECT_LT(std::stod(cell(rows - 2, 1)), 0.0);
        EXPECT_EQ(cell(rows - 1, 1), "100");
        // The completed last element and the total are the refused rows: 7 and 8 for the oxides, 8
        // and 9 for the compounds.
        for (int row = 1; row < rows; ++row) EXPECT_EQ(refused(row), row >= rows - 2) << mode << " row " << row;
    }
}

TEST_F(CementForm, OxidesOfAStrategyBoundWhileHiddenAreItsOwnWhenShown) {
    choose(1);
    // Gives the first strategy a value of its own, so that a mix-up of the two objects would show
    // in either direction.
    edit(1, "11");
    auto other = cementOf("KV3ST1");
    ASSERT_TRUE(other);
    // The second object is set up directly, before the form knows it. The mode is held in separate
    // flags, so the old one is cleared as the new one is set.
    other->SetPropValue(cm::bCementType, Variant(false));
    other->SetPropValue(cm::bUserDefinedOxides, Variant(true));
    other->SetPropValue(cm::sOxides, Variant(std::string("22")), 0);
    form.hide();
    form.setClsCement(other);
    form.show();
    EXPECT_EQ(cell(1, 1), "22");
    // Grid row 2 is array element 1, since the heading takes row 0.
    edit(2, "5");
    EXPECT_EQ(cement->GetArrayUDT(cm::sOxides).sString[0], "11");  // the first strategy untouched
    EXPECT_EQ(other->GetArrayUDT(cm::sOxides).sString[1], "5");
}

TEST_F(CementForm, TheFinenessBoxIsUsableOnlyWhileUserDefined) {
    control<OptionButton>("optFineness", 1)->click();
    EXPECT_TRUE(cement->GetPropValue(cm::bUserDefinedFineness).toBoolean());
    EXPECT_TRUE(control<TextBox>("txtFineness")->isEnabled());
    // Setting the text raises the box's change event, so the next line checks the write to the
    // object and not just the display.
    control<TextBox>("txtFineness")->setText("420");
    EXPECT_EQ(cement->GetPropValue(cm::sFineness).toString(), "420");
    control<OptionButton>("optFineness", 0)->click();
    EXPECT_TRUE(cement->GetPropValue(cm::bEstimateFineness).toBoolean());
    EXPECT_FALSE(control<TextBox>("txtFineness")->isEnabled());
    // The unit selector has to follow the box, as a unit is of no use for a value that cannot be
    // entered.
    EXPECT_FALSE(form.controlWidget("unitCement")->isEnabled());
    // A cement type chosen from the list is stored as its ItemData.
    choose(0);
    auto* types = control<ComboBox>("cboCementType");
    // Guards the index 1 used below; a list with a single entry would stop the test here.
    ASSERT_GT(types->count(), 1);
    types->setListIndex(1);
    EXPECT_EQ(cement->GetPropValue(cm::iCementType).toLong(), types->itemDataAt(1));
}

void shoot(ChildForm& form, const std::filesystem::path& folder, const std::string& name) {
    // Sizes are converted at 15 units to the pixel and rounded up, so the form is not smaller than
    // its minimum: 5592 / 15 = 372.8 would give 373.
    form.resize(static_cast<int>(std::ceil(form.xMinWidth() / 15)),
                static_cast<int>(std::ceil(form.xMinHeight() / 15)));
    form.show();
    const QPixmap shot = form.grab();
    // A failed assertion here only leaves this function; the calling test goes on to its next
    // picture.
    ASSERT_TRUE(shot.save(QString::fromStdString((folder / (name + ".png")).string())));
    // When the variable names a folder, a copy of each picture goes there too, apart from the
    // test's own output folder.
    if (const char* keep = std::getenv("KV3_PICTURES"))
        shot.save(QDir(keep).filePath(QString::fromStdString(name + ".png")));
}

TEST_F(CementForm, PicturesOfEachModeAtTheDesignFontAndAtFourteenPoints) {
    const auto folder = ovtest::freshFolder("CementFormPictures");
    for (int points : {0, 14}) {
        // The font is set before the form is created, and a new form is made for each size, so no
        // layout carries over from the previous font.
        platform::forms::testing::ApplicationFontPoints font(points);
        frm_Cement shown;
        shown.Load();
        shown.setClsCement(cementOf("KV3ST2"));
        for (int mode : {0, 1, 2}) {
            shown.control<OptionButton>("optChemistry", mode)->click();
            // Three modes at two font sizes give six pictures, with mode and points in the name so
            // that none overwrites another. Only the saving is asserted, not the look.
            shoot(shown, folder, "frm_Cement_mode" + std::to_string(mode) + "_" + std::to_string(points));
        }
    }
}

}  // namespace
}  // namespace kestravo3
