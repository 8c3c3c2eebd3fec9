/*
 * Checks the static unit table that the conversions read: ids as row indexes, type numbers, names,
 * factors and classes. Rows that refer to a substitute are compared with the row they point to,
 * and selected factors are worked out again from their definitions. Nothing here changes the
 * table, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "numeric/unitconv/UnitTable.h"

namespace orf_unitcv {
namespace {

TEST(UnitTable, RowsAreIndexedByIdWithTypesInRange) {
    const auto& rows = unit_table();
    // This has to be an ASSERT: the loop below indexes rows by id and would run past the end of a
    // shorter table.
    ASSERT_EQ(rows.size(), 177u);
    std::set<int32_t> usedTypes;
    for (int32_t id = 0; id < kUnitCount; ++id) {
        EXPECT_EQ(rows[id].id, id);
        EXPECT_GE(rows[id].type, 1);
        EXPECT_LE(rows[id].type, 39);
        EXPECT_LE(rows[id].name.size(), kUnitNameLength) << id;
        usedTypes.insert(rows[id].type);
    }
    // Every type but 9, 24 and 29 has ids.
    for (const auto& t : unit_type_table()) {
        const bool unused = t.type == 9 || t.type == 24 || t.type == 29;
        // The check works both ways: it fails when a used type loses its last id and when one of
        // the three unused types gains one.
        EXPECT_EQ(usedTypes.count(t.type) == 0, unused) << "type " << t.type;
    }
    EXPECT_EQ(unit_type_table().size(), 39u);
}

TEST(UnitTable, IdRangeIsZeroTo176) {
    EXPECT_TRUE(is_unit_id(0));
    EXPECT_TRUE(is_unit_id(176));
    EXPECT_FALSE(is_unit_id(177));
    EXPECT_FALSE(is_unit_id(-1));
    EXPECT_EQ(UNITTYPE_INDEX(176), 39);
}

TEST(UnitTable, NamesAreTwentyBlankPaddedWindows1252Characters) {
    const auto name = unit_name20(33);
    // The literal is split after \xB0 because the C that follows is a hex digit and would be read
    // as part of the escape.
    EXPECT_EQ(std::string(name.begin(), name.end()), std::string("\xB0"
                                                                 "C TempCV           "));
    const auto kip = unit_name20(55);
    EXPECT_EQ(std::string(kip.begin(), kip.end()), "kip  TBT            ");
    EXPECT_EQ(unit_row(12).name, "ton/yd\xB3 TBT");
    // This name fills all 20 characters, so its padded form has no blanks at the end.
    EXPECT_EQ(unit_row(167).name.size(), 20u);
}

// A transformed id's factor is its fixed factor in units of its substitute.
TEST(UnitTable, TransformedFactorsAgreeWithTheirSubstitutes) {
    int transformed = 0;
    for (const auto& row : unit_table()) {
        if (row.cls != Transformed) continue;
        ++transformed;
        const UnitRow& sub = unit_row(row.substitute);
        EXPECT_EQ(sub.type, row.type) << row.id;
        EXPECT_NEAR(row.factor, row.transformFactor * sub.factor, 1e-6f * row.factor) << row.id;
    }
    // The count keeps the loop from passing because it found no transformed rows; it has to change
    // when such a row is added or removed.
    EXPECT_EQ(transformed, 13);
    // A Substituted row also points to a substitute but is skipped by the loop above, so one is
    // checked by hand.
    EXPECT_EQ(unit_row(63).cls, Substituted);
    EXPECT_EQ(unit_row(63).substitute, 90);
}

TEST(UnitTable, FactorsFollowTheUnitDefinitions) {
    // inch, mile, pound, pound-force, BTU, acre, day, year.
    EXPECT_FLOAT_EQ(unit_row(1).factor, 0.0254f);
    EXPECT_FLOAT_EQ(unit_row(4).factor, 1609.344f);
    EXPECT_FLOAT_EQ(unit_row(91).factor, 0.45359237f);
    EXPECT_FLOAT_EQ(unit_row(21).factor, 0.45359237f * 9.80665f);
    EXPECT_FLOAT_EQ(unit_row(83).factor, 1054.35f);
    EXPECT_FLOAT_EQ(unit_row(69).factor, 43560.0f * 0.3048f * 0.3048f);
    EXPECT_FLOAT_EQ(unit_row(39).factor, 86400.0f);
    EXPECT_FLOAT_EQ(unit_row(42).factor, 365.0f * 86400.0f);
    // Pound-force per cubic inch in N/m**3: 4.4482216 / 0.000016387064 is about 271447.
    EXPECT_FLOAT_EQ(unit_row(161).factor, 0.45359237f * 9.80665f / (0.0254f * 0.0254f * 0.0254f));
}

TEST(UnitTable, ClassesOfTheSpecialIds) {
    for (int32_t id : {0, 70, 71}) EXPECT_EQ(unit_row(id).cls, Unconvertible) << id;
    for (int32_t id : {33, 35, 86, 87}) EXPECT_EQ(unit_row(id).cls, Temperature) << id;
    // Ordinary does not imply a factor, so code that divides by one has to ask has_factor first.
    // Converting 52 to 58 fails with 203, while 94 and 50 are converted by formulas of their own.
    for (int32_t id : {52, 53, 100, 94, 50}) {
        EXPECT_EQ(unit_row(id).cls, Ordinary) << id;
        EXPECT_FALSE(has_factor(unit_row(id))) << id;
    }
    // The flag separates weight density from mass density, a pair the ordinary step reports as a
    // failure, as for 13 to 162.
    for (int32_t id = 161; id <= 167; ++id) EXPECT_TRUE(unit_row(id).weightDensity) << id;
    for (int32_t id = 9; id <= 15; ++id) EXPECT_FALSE(unit_row(id).weightDensity) << id;
}

}  // namespace
}  // namespace orf_unitcv
