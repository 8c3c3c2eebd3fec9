/*
 * Pins the byte offsets of season_record, the element order of the tables and the address
 * top_pcc_layer gives for 1-based group and layer indices, with the error it records when one is
 * out of range.
 */
#include "engine/longterm/types/LongTermTypes.h"

#include <cstddef>
#include <cstring>

#include "engine/longterm/types/tests/LongTermFixture.h"

namespace orfkv3 {
namespace {

using LongTermTypes = testing::LongTermTest;

TEST_F(LongTermTypes, SeasonRecordHoldsNineSinglesInOrder) {
    EXPECT_EQ(offsetof(season_record, x_traffact), 0u);
    EXPECT_EQ(offsetof(season_record, shrnk), 12u);
    EXPECT_EQ(offsetof(season_record, x_damage_jcpmidslab), 16u);
    // At four bytes a single, the seventh field starts at 6 x 4 = 24.
    EXPECT_EQ(offsetof(season_record, x_damage_jcpcorner), 24u);
    EXPECT_EQ(offsetof(season_record, x_lastfault), 32u);
}

TEST_F(LongTermTypes, TablesRunTheirFirstIndexFastest) {
    stress_table t;
    const double* base = &t(1, 1, 1);
    EXPECT_EQ(&t(2, 1, 1) - base, 1);
    EXPECT_EQ(&t(1, 2, 1) - base, 6);
    EXPECT_EQ(&t(1, 1, 2) - base, 6 * 45);
    // The last element lies at 5 + 44 x 6 + 2 x 270 = 809, so there is no gap between columns or
    // planes.
    EXPECT_EQ(&t(6, 45, 3) - base, 6 * 45 * 3 - 1);

    tempdiff_table d;
    EXPECT_EQ(&d(2, 1) - &d(1, 1), 1);
    EXPECT_EQ(&d(1, 2) - &d(1, 1), 4);

    distress_vector v;
    v(distress::x_psi) = 4.5;
    EXPECT_EQ(v.value[6], 4.5);
}

TEST_F(LongTermTypes, TheTopLayerIsLocatedByItsIndicesWithinTheArrays) {
    r.top.i_topgrpidx = 3;
    r.top.i_toplyridx = 5;
    EXPECT_EQ(top_pcc_layer(r.groups, r.top, "caller"), &r.groups[2].t_geolyr[4]);
    EXPECT_FALSE(ORF_ERR());
    for (auto [group, layer] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 6}}) {
        // Clears the failure of the pair before, so that expect_failure sees the one this pair
        // causes.
        ERRHNDLR_INI();
        r.top.i_topgrpidx = group;
        r.top.i_toplyridx = layer;
        EXPECT_EQ(top_pcc_layer(r.groups, r.top, "caller"), nullptr);
        expect_failure("toplayer group or layer index is not within range", 101, "caller");
    }
}

}  // namespace
}  // namespace orfkv3
