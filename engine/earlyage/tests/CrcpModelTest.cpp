#include <gtest/gtest.h>

#include "engine/earlyage/orf_crcpmc.h"

namespace orfkv3::crcpmc {
namespace {

TEST(CrcpCrack, ANewCrackGoesToTheWeakestStationOnceAndNeverToAnEnd) {
    crack_state cracks;
    cracks.restart();
    std::vector<double> strength(kStations, 100.0), stress(kStations, 0.0), margin(kStations);
    stress[1499] = 150.0;  // station 1500
    EXPECT_EQ(CRACK(100.0, 0.0, 1.0, cracks, strength, stress, margin), -1);
    EXPECT_EQ(cracks.crkpos, (std::vector<int32_t>{1, 1500, kStations}));
    EXPECT_EQ(CRACK(100.0, 0.0, 1.0, cracks, strength, stress, margin), -2);  // already cracked
    std::fill(stress.begin(), stress.end(), 0.0);
    stress[0] = stress[kStations - 1] = 500.0;  // the ends are never cracked
    EXPECT_EQ(CRACK(100.0, 0.0, 1.0, cracks, strength, stress, margin), -2);
}

TEST(CrcpSpacing, EqualLengthsWithoutScatterAndCrackDistancesWithIt) {
    crack_state cracks;
    cracks.restart();
    cracks.crkpos = {1, 1001, kStations};
    cracks.numcrk = 2;
    SPACING(0.0, cracks);
    EXPECT_DOUBLE_EQ(cracks.z[0], 1500.0);
    EXPECT_DOUBLE_EQ(cracks.z[1], 1500.0);
    SPACING(10.0, cracks);
    EXPECT_DOUBLE_EQ(cracks.z[0], 1000.0);
    EXPECT_DOUBLE_EQ(cracks.z[1], 2000.0);
}

TEST(CrcpFriction, NegativeMovementsKeepTheirSignUnderANonIntegerCurvature) {
    EXPECT_DOUBLE_EQ(friction_stress(15.0, -0.001, 0.5, 0.004), -30.0);
    EXPECT_DOUBLE_EQ(friction_stress(15.0, -0.001, 0.5, -0.004), 30.0);
    EXPECT_DOUBLE_EQ(friction_stress(0.0, -0.001, 0.5, -0.004), 0.0);
}

TEST(CrcpBounds, IndicesOutsideTheExtentAreReported) {
    const std::vector<double> a(3);
    EXPECT_TRUE(OUTOFBND1D(a, 0));
    EXPECT_FALSE(OUTOFBND1D(a, 3));
    EXPECT_TRUE(OUTOFBND1D(a, 4));
    EXPECT_TRUE(OUTOFBND3D(2, -1, 5, 1, 2));  // a negative extent counts as 0
}

}  // namespace
}  // namespace orfkv3::crcpmc
