/*
 * Checks the table of default aggregate properties and the 28-day concrete modulus derived from
 * it. The modulus takes the specific gravity of the aggregate type from the table, so a failed
 * lookup surfaces in both routines. Both leave their outputs untouched on failure, and the error
 * state is reset before each test.
 */
#include <gtest/gtest.h>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/models/mech_prop.h"

namespace orfkv3 {
namespace {

class MechProp : public testing::Test {
protected:
    void SetUp() override { ERRHNDLR_INI(); }
};

TEST_F(MechProp, DefaultAggregatePropertiesByTypeAndIndex) {
    struct Case {
        int32_t type, property, unit;
        double value;
    };
    // Property 1 is the specific gravity, a pure number with unit 0; the other properties carry a
    // unit code that callers get back with the value.
    const Case cases[] = {
        {1, 1, 0, 2.6},   {2, 1, 0, 2.8},  {3, 1, 0, 2.85},  {4, 1, 0, 2.9},   {5, 1, 0, 2.7},  {6, 1, 0, 2.37},
        {7, 1, 0, 2.6},   {1, 2, 78, 910}, {3, 2, 78, 780},  {6, 2, 78, 775},  {7, 2, 78, 910}, {4, 5, 76, 3.6},
        {5, 5, 76, 1.95}, {7, 5, 76, 2.7}, {6, 3, 76, 9.44}, {2, 4, 51, 13.7},
    };
    for (const Case& c : cases) {
        int32_t unit = -1;
        double value = -1;
        EXPECT_EQ(AGGPROP_DFLT(c.type, c.property, unit, value), 1) << c.type << "/" << c.property;
        EXPECT_EQ(unit, c.unit) << c.type << "/" << c.property;
        EXPECT_DOUBLE_EQ(value, c.value) << c.type << "/" << c.property;
    }
    EXPECT_FALSE(ORF_ERR());
}

TEST_F(MechProp, TypeOrPropertyOutOfRangeFails) {
    // One step outside types 1 to 7 and properties 1 to 5, plus a negative type. A bad property is
    // reported with the same message and code as a bad type.
    const int32_t bad[][2] = {{0, 1}, {8, 1}, {-1, 2}, {1, 0}, {1, 6}};
    for (const auto& b : bad) {
        ERRHNDLR_INI();
        // Values the table does not hold, so any write to the outputs before the failure would
        // show.
        int32_t unit = -7;
        double value = -7;
        EXPECT_EQ(AGGPROP_DFLT(b[0], b[1], unit, value), 3);
        EXPECT_TRUE(ORF_ERR());
        EXPECT_EQ(trimmed(orf_err_state().message), "i_aggtype is not within range");
        EXPECT_EQ(trimmed(orf_err_state().trail), "aggprop_dflt");
        EXPECT_EQ(orf_err_state().code, 101);
        EXPECT_EQ(orf_err_state().severity, 2);
        EXPECT_EQ(unit, -7);
        EXPECT_EQ(value, -7);
    }
}

TEST_F(MechProp, ModulusFromCompressiveStrength) {
    double e28 = 0;
    ASSERT_EQ(PCCMOD28D_FROM_STRNG28D(1, 4000.0, e28), 1);
    // w = 33 + 42.6 x 2.6 = 143.76; e28 = 33 x 143.76^1.5 x sqrt(4000)
    EXPECT_NEAR(e28, 3597501.9, 0.5);
    double e7 = 0;
    ASSERT_EQ(PCCMOD28D_FROM_STRNG28D(7, 4000.0, e7), 1);
    // Types 1 and 7 share the specific gravity 2.6, hence an identical modulus.
    EXPECT_EQ(e7, e28);
    double e6 = 0;
    ASSERT_EQ(PCCMOD28D_FROM_STRNG28D(6, 4000.0, e6), 1);  // G 2.37: w = 133.962
    // The tolerance covers the rounded factors: 133.962^1.5 is about 1550.501, giving roughly
    // 3.236 million.
    EXPECT_NEAR(e6, 33.0 * 1550.501 * 63.245553, 20.0);
}

TEST_F(MechProp, ModulusWithUnknownAggregateTypeFailsAndKeepsTheResult) {
    double e28 = 123.0;
    EXPECT_EQ(PCCMOD28D_FROM_STRNG28D(8, 4000.0, e28), 3);
    EXPECT_EQ(e28, 123.0);
    // The lookup's name comes first and the caller's is appended as the failure passes up.
    EXPECT_EQ(trimmed(orf_err_state().trail), "aggprop_dflt/pccmod28d_from_strng28d");
    EXPECT_EQ(trimmed(orf_err_state().message), "i_aggtype is not within range");
}

}  // namespace
}  // namespace orfkv3
