// Every numeric input of the early-age child forms (early-life CRCP and early-age JPCP), on
// the installed template project, driven as a user drives it: a click into the box, Ctrl+A,
// the typed text, then Return or Tab. Letters, an empty box, a negative where only positives
// are allowed, a value far above the maximum and the maximum given in the other unit system's
// unit are refused (nothing is stored, the box shows its value again, a message beside it names
// the input and its unit); a value inside the range is stored as typed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame/services/ProgramValues.h"
#include "app/views/design/frm_CRCPEnv.h"
#include "app/views/design/frm_Dowels.h"
#include "app/views/design/frm_Geometry.h"
#include "app/views/design/frm_ProjectInfo.h"
#include "app/views/design/frm_SlabSupport.h"
#include "app/views/design/frm_Steel.h"
#include "app/views/design/frm_StrategyInfo.h"
#include "app/views/design/tests/TemplateProjectForms.h"
#include "app/views/materials/frm_Cement.h"
#include "app/views/materials/frm_EAConstruction.h"
#include "app/views/materials/frm_LTDistress.h"
#include "app/views/materials/frm_LTLoadTransferDesign.h"
#include "app/views/materials/frm_Maturity.h"
#include "app/views/materials/frm_PCCProperties.h"
#include "app/views/materials/frm_TLGeneral.h"
#include "app/views/materials/frm_TLGrowth.h"
#include "model/core/clsDefinitions.h"
#include "model/core/clsLanguage.h"
#include "model/core/clsProjectInfo.h"
#include "model/core/mod_Utility.h"
#include "model/inputs/clsCement.h"
#include "model/inputs/clsEAConstruction.h"
#include "model/inputs/clsEAEnvironment.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsLTDesign.h"
#include "model/inputs/clsPCC.h"
#include "model/inputs/clsSlabSupport.h"
#include "model/inputs/clsSteel.h"
#include "model/inputs/clsStrategyInfo.h"
#include "model/inputs/clsTrafficLoading.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MessageBox.h"
#include "testsupport/TestSupport.h"

namespace kestravo3 {
namespace {

using platform::automation::Arg;
using platform::automation::CallKind;
using platform::automation::Dispatch;
using platform::automation::Variant;
using platform::forms::ComboBox;
using platform::forms::TextBox;
using namespace kv3dom;

enum class Page {
    Geometry,
    Steel,
    Dowels,
    CRCPEnv,
    SlabSupport,
    StrategyInfo,
    ProjectInfo,
    Construction,
    PCCProperties,
    Cement,
    Maturity,
    LTDistress,
    LTLoadTransfer,
    TLGeneral,
    TLGrowth,
};

// An input: its page, the strategy type the page is shown for, its box and its property, and
// the option button or the list choice that opens it (none: always open).
struct Input {
    Page page;
    int32_t type;
    const char* box;
    int index;
    int32_t id;
    const char* option = nullptr;
    int optionIndex = -1;
    const char* list = nullptr;  // a list whose item (by its data) opens the box
    int32_t listItem = 0;
};

constexpr int32_t kCRCP = 1, kJPCP = 3, kLongTerm = 5;

constexpr Input kInputs[] = {
    {Page::Geometry, kCRCP, "txtSlabThickness", -1, sSlabThicknessNew},
    {Page::Geometry, kCRCP, "txtCrackSpacingMin", -1, sCrackSpacingMin},
    {Page::Geometry, kCRCP, "txtCrackSpacingMax", -1, sCrackSpacingMax},
    {Page::Geometry, kCRCP, "txtAvgCrackWidth", -1, sCrackWidthMax},
    {Page::Geometry, kJPCP, "txtLaneWidth", -1, sLaneWidth},
    {Page::Geometry, kJPCP, "txtTransverseJointSpacing", -1, sTransverseJointSpacing},
    {Page::Steel, kCRCP, "txtSteel", 0, sLongBarSpacing},
    {Page::Steel, kCRCP, "txtSteel", 1, sNumLongBarMats},
    {Page::Steel, kCRCP, "txtSteel", 3, sSteelGrade},
    {Page::Steel, kCRCP, "txtSteel", 4, sSteelModulus},
    {Page::Steel, kCRCP, "txtSteel", 5, sSteelCTE},
    {Page::Dowels, kJPCP, "txtDowels", 0, sPoisson},
    {Page::Dowels, kJPCP, "txtDowels", 1, sEADowelModulus},
    {Page::Dowels, kJPCP, "txtDowels", 2, sEAEffectiveModulus},
    {Page::CRCPEnv, kCRCP, "txtCRCPEnv", 1, sCriticalMinTemp},
    {Page::CRCPEnv, kCRCP, "txtCRCPEnv", 2, sCriticalMaxTemp},
    {Page::CRCPEnv, kCRCP, "txtCRCPEnv", 3, sNonCriticalMinTemp},
    {Page::CRCPEnv, kCRCP, "txtCRCPEnv", 4, sNonCriticalMaxTemp},
    {Page::SlabSupport, kJPCP, "txtKValue", -1, sKValue, "optStiffness", 0},
    {Page::SlabSupport, kJPCP, "txtSubgradeModulus", -1, sSubgradeModulus, "optStiffness", 1},
    {Page::SlabSupport, kJPCP, "txtForce", -1, sForce, "optRestraintType", 2},
    {Page::SlabSupport, kJPCP, "txtMovement", -1, sMovement, "optRestraintType", 2},
    {Page::SlabSupport, kJPCP, "txtSubbaseThickness", -1, sSubbaseThickness},
    {Page::SlabSupport, kJPCP, "txtSubbaseModulus", -1, sSubbaseModulus},
    {Page::SlabSupport, kJPCP, "txtSlope", -1, sSlope, "optRestraintType", 2},
    {Page::StrategyInfo, kJPCP, "txtReliability", -1, sReliability},
    {Page::Construction, kJPCP, "txtPCCMixTemp", -1, sInitialMixTemp},
    {Page::Construction, kJPCP, "txtSupportTemp", -1, sSupportTemp},
    {Page::Construction, kJPCP, "txtCuringApplied", -1, sCuringApplied},
    {Page::Construction, kJPCP, "txtCuringRemoved", -1, sCuringRemoved},
    {Page::Construction, kJPCP, "txtStrength", -1, sStrengthOpening},
    {Page::Construction, kCRCP, "txtConstruction", 0, sDaysBeforeWheelLoad},
    {Page::Construction, kCRCP, "txtConstruction", 1, sWheelLoad},
    {Page::Construction, kCRCP, "txtConstruction", 2, sWheelRadius},
    {Page::PCCProperties, kJPCP, "txt28DayStrength", -1, s28DayStrength},
    {Page::PCCProperties, kJPCP, "txt28DayModulus", -1, s28DayModulus, "opt28DayModulus", 1},
    {Page::PCCProperties, kJPCP, "txtPCCCTE", -1, sPCCCTE, "optPCCCTE", 2},
    {Page::PCCProperties, kJPCP, "txtShrinkage", -1, sShrinkage, "optPCCShrinkage", 1},
    {Page::PCCProperties, kJPCP, "txtAggCTE", -1, sAggCTE, "optPCCCTE", 1},
    {Page::PCCProperties, kCRCP, "txtStrengthCV", -1, sPCCStrengthCV},
    {Page::Cement, kJPCP, "txtFineness", -1, sFineness, "optFineness", 1},
    {Page::Maturity, kJPCP, "txtDatumTemp", -1, sDatumTemp, "optMaturityPlot", 0},
    {Page::Maturity, kJPCP, "txtActivationEnergy", -1, sActivationEnergy, "optMaturityPlot", 1},
    {Page::Maturity, kJPCP, "txtNumMaturityPoints", -1, sNumMaturityPoints},
    {Page::LTDistress, kLongTerm, "txtAnalysisPeriod", -1, sAnalysisPeriod},
    {Page::LTDistress, kLongTerm, "txtReliability", -1, sReliability},
    {Page::LTDistress, kLongTerm, "txtLTStrategyInfo", -1, sInitialIRI},
    {Page::LTDistress, kLongTerm, "txtDistress", 0, sMaxJointFaulting},
    {Page::LTDistress, kLongTerm, "txtDistress", 3, sMaxTransverseCracking},
    {Page::LTDistress, kLongTerm, "txtDistress", 4, sMaxLongCracking},
    {Page::LTDistress, kLongTerm, "txtDistress", 5, sMaxIRI},
    {Page::LTDistress, kLongTerm, "txtDistress", 6, sMinPSI},
    {Page::LTLoadTransfer, kLongTerm, "txtLTLoadTransferDesign", 2, sTransverseSawcutDepth},
    // The dowel frame holds the dowel spacing and the modulus; the tie-bar frame the tie bars' spacing.
    {Page::LTLoadTransfer, kLongTerm, "txtLTLoadTransferDesign", 1, sDowelSpacing, nullptr, -1, "cboLTDevice", 2},
    {Page::LTLoadTransfer, kLongTerm, "txtLTLoadTransferDesign", 4, sTieBarModulus, nullptr, -1, "cboLTDevice", 4},
    {Page::LTLoadTransfer, kLongTerm, "txtLTLoadTransferDesign", 0, sTieBarSpacing, nullptr, -1, "cboLTDevice", 3},
    {Page::TLGeneral, kLongTerm, "txtESALs", 0, sTirePressure},
    {Page::TLGeneral, kLongTerm, "txtESALs", 1, sAnnualESALs, "optTLS", 1},
    {Page::TLGrowth, kLongTerm, "txtGrowth", 1, sGrowthRate},
    {Page::TLGrowth, kLongTerm, "txtGrowth", 0, sADTFinal, nullptr, -1, "cboGrowthFunction", 3},
    {Page::TLGrowth, kLongTerm, "txtCrossOverYear", -1, sCrossOverYear, nullptr, -1, "cboGrowthFunction", 3},
};

// A page bound to its object, shown in the main window's client area.
struct Opened {
    std::unique_ptr<ChildForm> form;
    std::shared_ptr<Dispatch> object;
};

template <class Form, class Object>
Opened bound(std::shared_ptr<Dispatch> object, void (Form::*set)(std::shared_ptr<Object>),
             const std::function<void(Form&)>& beforeBinding = {}) {
    auto form = std::make_unique<Form>();
    form->Load();
    if (beforeBinding) beforeBinding(*form);
    auto typed = std::dynamic_pointer_cast<Object>(object);
    EXPECT_TRUE(typed);
    ((*form).*set)(typed);
    return {std::move(form), std::move(object)};
}

// A text typed into a box and how the box is left.
struct Typing {
    const char* what;
    std::string text;
    bool tab;  // leaves with Tab; else Return
    bool refused;
};

std::string numberText(double v) {
    std::ostringstream s;
    s.precision(7);
    s << v;
    return s.str();
}

class InputChecksTest : public testing::TemplateProjectForms {
protected:
    void SetUp() override {
        TemplateProjectForms::SetUp();
        // The messages name the inputs by their captions.
        ASSERT_TRUE(application->LoadLanguage((kv3dom::testing::kProgramFolder / "Languages" / "English.xml").string()));
        hosts.main.client.resize(1100, 900);
        hosts.main.client.show();
        QApplication::setActiveWindow(&hosts.main.client);
        hosts.main.client.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&hosts.main.client));
    }
    void TearDown() override {
        giStrategyType = 0;
        TemplateProjectForms::TearDown();
    }

    // The template's strategy of each type.
    std::shared_ptr<clsStrategy> strategyOfType(int32_t type) const {
        auto s = strategy(type == kCRCP ? "KV3ST1" : type == kJPCP ? "KV3ST2" : "KV3ST3");
        EXPECT_EQ(s ? s->GetPropValue(iStrategyType).toLong() : 0, type);
        return s;
    }

    Opened open(Page page, int32_t type) {
        giStrategyType = type;
        const auto s = strategyOfType(type);
        EXPECT_TRUE(s) << "no strategy of type " << type;
        if (!s) return {};
        Opened o;
        switch (page) {
        case Page::Geometry:
            o = bound<frm_Geometry, clsGeometry>(s->geometry(), &frm_Geometry::setClsGeometry,
                                                 [type](frm_Geometry& f) { f.setIStrategyType(type); });
            break;
        case Page::Steel: o = bound(s->steel(), &frm_Steel::setClsSteel); break;
        case Page::Dowels:
            // The dowel inputs are open while the analysis includes dowels.
            s->geometry()->SetPropValue(bIncludeDowels, Variant(true), -1);
            o = bound(s->geometry(), &frm_Dowels::setClsGeometry);
            break;
        case Page::CRCPEnv: o = bound(s->eaEnvironment(), &frm_CRCPEnv::setClsEAEnvironment); break;
        case Page::SlabSupport: o = bound(s->slabSupport(), &frm_SlabSupport::setClsSlabSupport); break;
        case Page::StrategyInfo: o = bound(s->strategyInfo(), &frm_StrategyInfo::setClsStrategyInfo); break;
        case Page::ProjectInfo: o = bound(project->clsProjectInfo(), &frm_ProjectInfo::setClsProjectInfo); break;
        case Page::Construction:
            // Curing, the opening strength and the construction traffic open their inputs.
            for (auto [id, value] : {std::pair{iCuringMethod, Variant(int32_t{5})},
                                     std::pair{bDisplayOpening, Variant(true)}, std::pair{bEnableTraffic, Variant(true)}})
                if (id <= s->eaConstruction()->invoke("iNumProperties", CallKind::PropertyGet).toLong())
                    s->eaConstruction()->invoke("SetPropValue", CallKind::Method,
                                                {Arg(int32_t{id}), Arg(value), Arg(int32_t{-1})});
            o = bound<frm_EAConstruction, clsEAConstruction>(
                s->eaConstruction(), &frm_EAConstruction::setClsEAConstruction,
                [type](frm_EAConstruction& f) { f.SetStrategyType(type); });
            break;
        case Page::PCCProperties: o = bound(s->pcc(), &frm_PCCProperties::setClsPCC); break;
        case Page::Cement: o = bound(s->cement(), &frm_Cement::setClsCement); break;
        case Page::Maturity:
            o = bound(s->pcc(), &frm_Maturity::setClsPCC);
            break;
        case Page::LTDistress: o = bound(s->strategyInfo(), &frm_LTDistress::setClsStrategyInfo); break;
        case Page::LTLoadTransfer: o = bound(s->ltDesign(), &frm_LTLoadTransferDesign::setClsLTDesign); break;
        case Page::TLGeneral: o = bound(s->trafficLoading(), &frm_TLGeneral::setClsTrafficLoading); break;
        case Page::TLGrowth: o = bound(s->trafficLoading(), &frm_TLGrowth::setClsTrafficLoading); break;
        }
        o.form->setParent(&hosts.main.client);
        o.form->move(0, 0);
        o.form->show();
        if (page == Page::Maturity) clickOption(*o.form->control<QAbstractButton>("optMaturity", 1));  // the data open
        return o;
    }

    static Variant stored(Dispatch& object, int32_t id) {
        return object.invoke("GetPropValue", CallKind::Method, {Arg(id), Arg(int32_t{-1})});
    }
    static tProperty record(Dispatch& object, int32_t id) {
        return object.invoke("GetPropUDT", CallKind::Method, {Arg(id)}).recordAs<tProperty>();
    }
    // A limit in the unit the box shows, converted by the unit library.
    static double shownLimit(const tProperty& p, const Variant& limit) {
        if (!p.bHasUnits || p.iUnit == p.iRangeUnit || p.iRangeUnit == 0) return limit.toDouble();
        return ConvertUnit(p.iRangeUnit, p.iUnit, limit);
    }
    static bool wholeNumbers(const tProperty& p) {
        const int32_t t = p.iStoredDataType != 0 ? p.iStoredDataType : p.iDataType;
        return t == DataTypeInteger || t == DataTypeLong;
    }

    // The typings for an input, from its record: refused ones and one inside the range.
    static std::vector<Typing> typingsFor(const tProperty& p) {
        std::vector<Typing> t = {{"letters", "abc", false, true}, {"an empty box", "", true, true}};
        if (!p.bHasRange) return t;
        const double min = shownLimit(p, p.vMin), max = shownLimit(p, p.vMax);
        if (min >= 0) t.push_back({"a negative", "-5", false, true});
        t.push_back({"far above the maximum", "1e12", true, true});
        if (p.bHasUnits && p.iDefaultUnitMetric != p.iDefaultUnitUSCS) {
            const int32_t other = p.iUnit == p.iDefaultUnitMetric ? p.iDefaultUnitUSCS : p.iDefaultUnitMetric;
            const double otherMax = ConvertUnit(p.iUnit, other, Variant(max));
            // The limit as the other system writes it, refused when it lies outside the range here.
            if (std::fabs(otherMax - max) > 1e-3 * std::max(1.0, std::fabs(max)))
                t.push_back({"the maximum in the other unit system", numberText(otherMax), false,
                             otherMax > max + 1e-5 || otherMax < min - 1e-5});
        }
        // A whole number where the range is wide (boxes with arrows step whole numbers).
        double inside = min + (max - min) / 3;
        if (wholeNumbers(p) || max - min >= 3) inside = std::ceil(inside);
        t.push_back({"a value inside the range", numberText(inside), true, false});
        return t;
    }

    // Answers every message box that shows with a click on its OK button, as a user does, and
    // keeps its text.
    void answerMessageBoxes() {
        boxAnswerer = std::make_unique<QTimer>();
        QObject::connect(boxAnswerer.get(), &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            for (QAbstractButton* b : box->buttons())
                if (platform::forms::answerOfButton(b) == platform::forms::msgbox::OK) {
                    boxTexts.push_back(box->text().toStdString());
                    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                    return;
                }
        });
        boxAnswerer->start(50);
    }
    std::unique_ptr<QTimer> boxAnswerer;
    std::vector<std::string> boxTexts;

    QLabel* message() const { return hosts.main.client.findChild<QLabel*>("lblInputMessage"); }

    // A click on an option button's caption, where a user points.
    static void clickOption(QAbstractButton& option) {
        const int indicator = option.style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &option);
        const int caption = option.fontMetrics().horizontalAdvance(option.text());
        const int x = std::min(option.width() - 2, indicator + 4 + caption / 2);
        QTest::mouseClick(&option, Qt::LeftButton, {}, QPoint(x, option.height() / 2));
    }
    // Opens the list with a click and clicks the item that carries `data`.
    static void chooseWithMouse(ComboBox& list, int32_t data) {
        int item = -1;
        for (int i = 0; i < list.count(); ++i)
            if (list.itemDataAt(i) == data) item = i;
        ASSERT_GE(item, 0) << "no item " << data;
        QTest::mouseClick(&list, Qt::LeftButton, {}, list.rect().center());
        QAbstractItemView* view = list.view();
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 2000));
        // The pointer moves onto the item, then clicks it.
        const QRect at = view->visualRect(list.model()->index(item, 0));
        QTest::mouseMove(view->viewport(), at.center());
        QTest::qWait(50);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at.center());
        EXPECT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }, 30000));
        EXPECT_EQ(list.listIndex(), item);
    }

    void type(TextBox& box, const Typing& typing) {
        QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
        EXPECT_TRUE(box.hasFocus());
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        if (typing.text.empty()) QTest::keyClick(&box, Qt::Key_Delete);
        for (const QChar c : QString::fromStdString(typing.text)) {
            QTest::keyClick(&box, c.toLatin1());
            backFromMessageBox();
        }
        QTest::keyClick(&box, typing.tab ? Qt::Key_Tab : Qt::Key_Return);
        backFromMessageBox();  // the value is stored now, and may bring up a box
    }
    // A message box that a keystroke brought up has been answered: the desktop gives the main
    // window back its activation, and the box its focus.
    void backFromMessageBox() {
        if (QApplication::activeWindow() == &hosts.main.client) return;
        QApplication::setActiveWindow(&hosts.main.client);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&hosts.main.client));
    }
};

TEST_F(InputChecksTest, EveryNumericInputRefusesWhatItCannotHoldAndStoresWhatItCan) {
    const auto language = application->clsLanguage();
    const auto definitions = application->clsDefinitions();
    answerMessageBoxes();
    Page shownPage{};
    int32_t shownType = 0;
    Opened page;
    for (const Input& input : kInputs) {
        if (!page.form || input.page != shownPage || input.type != shownType) {
            if (page.form) page.form->Unload();
            page = open(input.page, input.type);
            ASSERT_TRUE(page.form);
            shownPage = input.page;
            shownType = input.type;
        }
        if (input.option) {
            // The mode that opens the input, chosen with the mouse.
            auto* option = page.form->control<QAbstractButton>(input.option, input.optionIndex);
            ASSERT_TRUE(option) << input.option;
            clickOption(*option);
            EXPECT_TRUE(option->isChecked()) << input.option << " " << input.optionIndex;
        }
        if (input.list) {
            auto* list = page.form->control<ComboBox>(input.list);
            ASSERT_TRUE(list) << input.list;
            chooseWithMouse(*list, input.listItem);
        }
        auto* box = page.form->control<TextBox>(input.box, input.index);
        ASSERT_TRUE(box) << input.box;
        EXPECT_TRUE(box->isVisible()) << input.box << " " << input.index;
        if (!box->isVisible()) continue;
        const tProperty p = record(*page.object, input.id);
        const std::string label = language->sStringTable(p.iStringID);
        const std::string unit = p.bHasUnits && p.bHasRange ? definitions->sUnitText(p.iUnit - 1) : "";
        for (const Typing& typing : typingsFor(p)) {
            SCOPED_TRACE(std::string(input.box) + "(" + std::to_string(input.index) + ") " + typing.what + " \"" +
                         typing.text + "\"");
            const QString before = box->text();
            const std::string storedBefore = stored(*page.object, input.id).toString();
            if (message()) message()->hide();
            type(*box, typing);
            if (typing.refused) {
                // The value before (a number the box showed may come back in the box's format).
                EXPECT_EQ(box->text(), before);
                EXPECT_DOUBLE_EQ(platform::automation::Val(stored(*page.object, input.id).toString()),
                                 platform::automation::Val(storedBefore));
                ASSERT_TRUE(message());
                EXPECT_TRUE(message()->isVisible());
                const std::string text = message()->text().toStdString();
                EXPECT_NE(text.find(label), std::string::npos) << text;
                EXPECT_NE(text.find(unit), std::string::npos) << text;
                // The message leaves every other input of the page in sight.
                const QRect shown(message()->mapToGlobal(QPoint(0, 0)), message()->size());
                for (QWidget* other : page.form->findChildren<QWidget*>()) {
                    if (other == box || !other->isVisible() || other->focusPolicy() == Qt::NoFocus ||
                        other->isAncestorOf(box))
                        continue;
                    EXPECT_FALSE(shown.intersects(QRect(other->mapToGlobal(QPoint(0, 0)), other->size())))
                        << "covers " << other->objectName().toStdString();
                }
            } else {
                EXPECT_EQ(stored(*page.object, input.id).toString(), typing.text);
                EXPECT_TRUE(!message() || message()->isHidden()) << message()->text().toStdString();
            }
        }
    }
    if (page.form) page.form->Unload();
    // The template's long-term strategy compares no early-age strategies yet: the first annual
    // ESALs typed cannot be turned into spectra, which the program says once.
    EXPECT_EQ(boxTexts, std::vector<std::string>{"ESAL to Spectra conversion could be not performed.\r\nPlease view "
                                                 "the Event Log for more information."});
}

// Begin and end station take a place along the road in station notation, a plain distance or
// nothing; any other text is refused where it is typed.
TEST_F(InputChecksTest, StationsTakeStationNotation) {
    Opened page = open(Page::ProjectInfo, kJPCP);
    ASSERT_TRUE(page.form);
    const std::vector<Typing> typings = {
        {"letters", "abc", false, true},         {"a negative in exponent form", "-5e99", true, true},
        {"feet", "125+00", false, false},        {"metres with a fraction", "1+250.5", true, false},
        {"one digit after the plus", "12+3", false, true}, {"a plain distance", "300", true, false},
        {"a negative", "-5", false, true},       {"nothing", "", true, false},
    };
    for (int32_t id : {sBeginStation, sEndStation}) {
        auto* box = page.form->control<TextBox>("txtGeneral", id - 1);
        const std::string label = application->clsLanguage()->sStringTable(record(*page.object, id).iStringID);
        for (const Typing& typing : typings) {
            SCOPED_TRACE(label + ": " + typing.what + " \"" + typing.text + "\"");
            const QString before = box->text();
            const std::string storedBefore = stored(*page.object, id).toString();
            if (message()) message()->hide();
            type(*box, typing);
            if (typing.refused) {
                EXPECT_EQ(box->text(), before);
                EXPECT_EQ(stored(*page.object, id).toString(), storedBefore);
                ASSERT_TRUE(message() && message()->isVisible());
                EXPECT_EQ(message()->text().toStdString(),
                          label + " must be a station such as 125+00 (1+250 in metres), a distance of 0 or more, or "
                                  "empty.");
            } else {
                EXPECT_EQ(stored(*page.object, id).toString(), typing.text);
                EXPECT_TRUE(!message() || message()->isHidden());
            }
        }
    }
    page.form->Unload();
}

// The message as the user sees it beside the box (looked at: the test folder's pictures, also
// with QT_FONT_DPI=144).
TEST_F(InputChecksTest, PictureOfARefusedValue) {
    Opened page = open(Page::Geometry, kJPCP);
    ASSERT_TRUE(page.form);
    auto* box = page.form->control<TextBox>("txtSlabThickness");
    type(*box, {"a negative", "-4", false, true});
    ASSERT_TRUE(message() && message()->isVisible());
    EXPECT_EQ(message()->text(), "New Slab Thickness must be between 4 and 20 in.");
    // Beside the box, clear of the "New Slab Width" box below it and the unit beside it.
    const QRect shown(message()->mapToGlobal(QPoint(0, 0)), message()->size());
    for (const char* other : {"txtLaneWidth", "txtTransverseJointSpacing"}) {
        EXPECT_FALSE(shown.intersects(QRect(page.form->control<TextBox>(other)->mapToGlobal(QPoint(0, 0)),
                                            page.form->control<TextBox>(other)->size())))
            << other;
    }
    const std::filesystem::path out = ovtest::tempRoot() / "pictures";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(hosts.main.client.grab().save(QString::fromStdString((out / "input-refused.png").string())));
    page.form->Unload();
}

}  // namespace
}  // namespace kestravo3
