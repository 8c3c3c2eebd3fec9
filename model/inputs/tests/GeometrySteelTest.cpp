/*
 * Checks how the slab geometry and the steel of one CRCP strategy act on each other and on the
 * results' limits. A change on either object travels through the strategy: it recomputes the
 * percent steel held by the steel object, or writes a crack or grade limit into the fake results,
 * which record each write. Tables are loaded without causing such writes, so the recorded list
 * starts empty and its entries stem from the SetPropValue and SetUnit calls of the test. The
 * expected percentages fit 100 x mats x bar area / (spacing x thickness) in inches, with 0.4418
 * square inches for size 3.
 */
#include <gtest/gtest.h>

#include "InputsTestSupport.h"
#include "model/inputs/clsGeometry.h"
#include "model/inputs/clsSteel.h"

namespace kv3dom {
namespace {

using namespace platform::automation;
using testing::child;
using testing::InputsTest;
using testing::longProp;
using testing::prop;
using testing::textProp;
using SC = StrategyChild;

// The numbers a property table holds in iUnit. textProp takes 0 to mean no unit, so none of these
// may be 0.
constexpr int kInches = 1, kFeet = 2, kMillimetres = 5, kMetres = 7, kPsi = 16, kMPa = 20;

class GeometrySteel : public InputsTest {
protected:
    // The limits are loaded with units but without values: a mirrored value has to be turned into
    // the unit of its limit, so the limit's unit must be known before the first write.
    void SetUp() override {
        InputsTest::SetUp();
        s = addStrategy(EA_CRCP);
        // The CRCP results' limits: spacings in feet, width in inches, grade in psi.
        load(*s->analysisEACRCP(),
             textProp(10, "", kFeet) + textProp(11, "", kInches) + textProp(12, "", kPsi) + textProp(13, "", kFeet));
    }
    // Reloads the whole steel table, with an empty text for property 9, so that a percentage from
    // an earlier step cannot pass for a new result.
    void loadSteel(const std::string& spacing, int spacingUnit, const std::string& mats, const std::string& size) {
        load(*s->steel(), textProp(1, spacing, spacingUnit) + longProp(2, size, UnitUSCS) + textProp(3, mats) +
                              longProp(5, "1", UnitUSCS) + textProp(6, "60000", kPsi) + textProp(9, ""));
    }
    std::string percent() const { return s->steel()->GetPropValue(sPercentSteel).toString(); }
    // The id and value of each write in the order they were made. The record belongs to the slot,
    // not to the strategy, so a second strategy would add to the same list.
    const std::vector<std::pair<int32_t, Variant>>& limitWrites() const {
        return calls.at(SC::AnalysisEACRCP)->written;
    }
    std::shared_ptr<clsStrategy> s;
};

// One slab in two unit systems: 254 mm is 10 inches and 152.4 mm is 6 inches, so both give 100 x
// 0.4418 / 60 = 0.736. The inputs must be brought to inches before the division.
TEST_F(GeometrySteel, PercentSteelInInchesAndInMillimetres) {
    load(*s->geometry(), textProp(2, "10", kInches));
    loadSteel("6", kInches, "1", "3");
    s->steel()->CalcPercentSteel();
    EXPECT_EQ(percent(), "0.736");

    load(*s->geometry(), textProp(2, "254", kMillimetres));
    loadSteel("152.4", kMillimetres, "1", "3");
    s->steel()->CalcPercentSteel();
    EXPECT_EQ(percent(), "0.736");
    EXPECT_EQ(s->GetPropValue(iStatus).toLong(), StatusModified);  // relayed as a change
}

// Each case spoils one input and keeps the other three good, so no case can hide behind another. A
// negative spacing counts as unusable too and gives N/A, not a negative percentage.
TEST_F(GeometrySteel, AnyInputZeroEmptyOrNotANumberGivesNA) {
    struct Case {
        const char* thickness;
        const char* spacing;
        const char* mats;
        const char* size;
    };
    const Case cases[] = {{"0", "6", "1", "3"},  {"10", "", "1", "3"}, {"10", "6", "abc", "3"},
                          {"10", "6", "1", "0"}, {"x", "6", "1", "3"}, {"10", "-6", "1", "3"}};
    for (const Case& c : cases) {
        load(*s->geometry(), textProp(2, c.thickness, kInches));
        loadSteel(c.spacing, kInches, c.mats, c.size);
        s->steel()->CalcPercentSteel();
        EXPECT_EQ(percent(), "N/A") << c.thickness << " " << c.spacing << " " << c.mats << " " << c.size;
    }
    // The arguments are thickness, spacing, mats and size; two mats double the steel: 100 x 2 x
    // 0.4418 / 60 = 1.473.
    EXPECT_EQ(PercentSteelText(10, 6, 2, 3), "1.473");
}

TEST_F(GeometrySteel, ChangesOfThicknessSpacingMatsAndSizeRecompute) {
    load(*s->geometry(), textProp(2, "10", kInches));
    loadSteel("6", kInches, "1", "3");
    s->geometry()->SetPropValue(sSlabThicknessNew, Variant("12"));
    EXPECT_EQ(percent(), "0.614");
    s->steel()->SetPropValue(sNumLongBarMats, Variant("2"));
    EXPECT_EQ(percent(), "1.227");
    s->steel()->SetPropValue(iLongBarSize, Variant(int32_t{1}));
    EXPECT_EQ(percent(), "0.545");
    // Spacing read as millimetres after a unit change without conversion.
    s->steel()->SetUnit(sLongBarSpacing, kMillimetres, false);
    // The text stays "6" but now means 6 mm, or 0.2362 inches: 100 x 2 x 0.1963 / (0.2362 x 12) =
    // 13.854.
    EXPECT_EQ(percent(), "13.854");
}

// The steel table is never loaded here. A thickness change must then skip the recomputation,
// neither failing on the absent properties nor creating any.
TEST_F(GeometrySteel, AnEmptySteelTableIsLeftAlone) {
    load(*s->geometry(), textProp(2, "10", kInches));
    s->geometry()->SetPropValue(sSlabThicknessNew, Variant("12"));
    EXPECT_EQ(s->steel()->iNumProperties(), 0);
}

TEST_F(GeometrySteel, CrackLimitsAreMirroredInTheLimitsUnit) {
    load(*s->geometry(), textProp(5, "3", kFeet) + textProp(7, "8", kMetres) + textProp(15, "0.04", kInches));
    s->geometry()->SetPropValue(sCrackSpacingMin, Variant("3.5"));
    ASSERT_EQ(limitWrites().size(), 1u);
    EXPECT_EQ(limitWrites()[0].first, crcpLimits::sLimitCrackSpacingMin);
    EXPECT_EQ(limitWrites()[0].second.type(), VarType::String);  // same unit: the text as it stands
    EXPECT_EQ(limitWrites()[0].second.toString(), "3.5");

    // Mended: a spacing in metres reaches a limit held in feet as feet.
    s->geometry()->SetPropValue(sCrackSpacingMax, Variant("2"));
    ASSERT_EQ(limitWrites().size(), 2u);
    EXPECT_EQ(limitWrites()[1].first, crcpLimits::sLimitCrackSpacingMax);
    // 2 m / 0.3048 = 6.56168 feet.
    EXPECT_NEAR(limitWrites()[1].second.toDouble(), 6.56168, 1e-4);

    s->geometry()->SetPropValue(sCrackWidthMax, Variant("0.05"));
    EXPECT_EQ(limitWrites().back().first, crcpLimits::sLimitCrackWidth);
    EXPECT_EQ(limitWrites().back().second.toString(), "0.05");

    // A unit change with conversion writes the converted number in the limit's unit.
    s->geometry()->SetUnit(sCrackSpacingMax, kFeet, true);
    EXPECT_NEAR(Val(s->geometry()->GetPropValue(sCrackSpacingMax).toString()), 6.56168, 1e-4);
    EXPECT_EQ(limitWrites().back().first, crcpLimits::sLimitCrackSpacingMax);
    // The property itself now holds feet, as the limit does, so the number must arrive unchanged.
    // Treating it as metres once more would give 21.53.
    EXPECT_NEAR(limitWrites().back().second.toDouble(), 6.56168, 1e-4);
}

// A bar size is an entry in a list, so a unit change swaps the list and leaves the number alone,
// whether or not conversion is asked for. Converting the 3 as if it were a length would pick
// another bar.
TEST_F(GeometrySteel, SizeListsFollowTheUnitSystem) {
    load(*s->geometry(), longProp(10, "3", UnitMetric));
    s->geometry()->SetUnit(iEADowelSize, UnitUSCS, false);
    EXPECT_EQ(s->geometry()->GetPropUDT(iEADowelSize).iLookupID, sDowelSizesEnglish);
    s->geometry()->SetUnit(iEADowelSize, UnitMetric, true);
    EXPECT_EQ(s->geometry()->GetPropUDT(iEADowelSize).iLookupID, sDowelSizesMetric);
    EXPECT_EQ(s->geometry()->GetPropValue(iEADowelSize).toLong(), 3);

    load(*s->geometry(), textProp(2, "10", kInches));
    loadSteel("6", kInches, "1", "3");
    s->steel()->SetUnit(iLongBarSize, UnitMetric, true);
    EXPECT_EQ(s->steel()->GetPropUDT(iLongBarSize).iLookupID, sCRCPLongBarSizesMetric);
    // The transverse bars share the lists of the longitudinal bars. Their unit is already USCS
    // from loadSteel, and setting it again must still select the list.
    s->steel()->SetUnit(iTransverseBarSize, UnitUSCS, true);
    EXPECT_EQ(s->steel()->GetPropUDT(iTransverseBarSize).iLookupID, sCRCPLongBarSizesEnglish);
    // Without conversion too: the size keeps its number and is named from the new system's list.
    const Variant size = s->steel()->GetPropValue(iLongBarSize);
    s->steel()->SetUnit(iLongBarSize, UnitUSCS, false);
    EXPECT_EQ(s->steel()->GetPropUDT(iLongBarSize).iLookupID, sCRCPLongBarSizesEnglish);
    s->steel()->SetUnit(iLongBarSize, UnitMetric, false);
    EXPECT_EQ(s->steel()->GetPropUDT(iLongBarSize).iLookupID, sCRCPLongBarSizesMetric);
    EXPECT_EQ(s->steel()->GetPropUDT(iLongBarSize).iUnit, UnitMetric);
    // Compared as a whole Variant with the copy taken before both unit changes.
    EXPECT_EQ(s->steel()->GetPropValue(iLongBarSize), size);
    s->steel()->SetUnit(iTransverseBarSize, UnitMetric, false);
    EXPECT_EQ(s->steel()->GetPropUDT(iTransverseBarSize).iLookupID, sCRCPLongBarSizesMetric);
}

TEST_F(GeometrySteel, TheSteelGradeIsMirroredIntoTheGradeLimit) {
    load(*s->geometry(), textProp(2, "10", kInches));
    loadSteel("6", kInches, "1", "3");
    s->steel()->SetPropValue(sSteelGrade, Variant("70000"));
    EXPECT_EQ(limitWrites().back().first, crcpLimits::sLimitGrade);
    EXPECT_EQ(limitWrites().back().second.toString(), "70000");
    s->steel()->SetUnit(sSteelGrade, kMPa, true);
    EXPECT_NEAR(Val(s->steel()->GetPropValue(sSteelGrade).toString()), 482.633, 1e-2);
    // The property turns to 482.633 MPa, but the limit stays in psi and must get about 70000
    // again, not the MPa number.
    EXPECT_NEAR(limitWrites().back().second.toDouble(), 70000, 1);
}

}  // namespace
}  // namespace kv3dom
