// The records' layouts, from the one field table, and the views over the caller's arrays.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mix/engine/VantoRecords.h"

namespace orf_vanto {
namespace {

// The caller shares these records as raw memory, so sizes and offsets are part of the interface. A
// t_mix has 37 words of 4 bytes, which makes 148.
TEST(VantoRecords, SizesAndTheWordsOfAMix) {
    EXPECT_EQ(sizeof(t_constituent), 8u);
    EXPECT_EQ(sizeof(t_propfactor), 44u);
    EXPECT_EQ(sizeof(t_desirability), 84u);
    EXPECT_EQ(sizeof(t_mix), 148u);
    // The words of t_mix, in order, as the caller writes and reads them.
    const std::vector<std::pair<std::string, int>> words = {
        {"mix_id", 0},       {"wcratio", 1},        {"pctcoagg", 2},     {"cmnticnt", 3},     {"pctcmntma1", 4},
        {"x_volumetric", 5}, {"x_gravimetric", 10}, {"x_regressor", 15}, {"cost", 30},        {"strngea", 31},
        {"strng28d", 32},    {"x_desirecost", 33},  {"x_desireea", 34},  {"x_desire28d", 35}, {"overall", 36},
    };
    std::vector<std::pair<std::string, int>> table;
    int total = 0;
    for (const FieldInfo& f : kFieldTable) {
        if (f.record != "t_mix") continue;
        table.emplace_back(std::string(f.field), static_cast<int>(f.offset / 4));
        // The counts must add up to 37, the full size in words. Together with the offsets this
        // shows that no word lacks a field: x_regressor starts at 15 and has 15 words, so cost
        // follows at 30.
        total += f.count;
    }
    EXPECT_EQ(table, words);
    EXPECT_EQ(total, 37);
    EXPECT_EQ(offsetof(t_desirability, x_desire), 44u);
    // Ten levels of 4 bytes come before the weight, and its own 4 bytes bring the record to 44.
    EXPECT_EQ(offsetof(t_propfactor, x_weight), 40u);
}

TEST(VantoRecords, ViewsCountFromOneOverFixedExtents) {
    EXPECT_EQ(ConstituentView::extent, 4);
    EXPECT_EQ(PropFactorView::extent, 4);
    EXPECT_EQ(DesirabilityView::extent, 3);
    EXPECT_EQ(MixView::extent, 100);
    EXPECT_EQ(MixView::element_size, 148u);
    std::vector<t_mix> mixes(100);
    const MixView view(mixes.data());
    // Writes through the view land in the caller's array, shifted by one: view(1) is mixes[0] and
    // view(100) is mixes[99].
    view(1).mix_id = 7;
    view(100).overall = 0.5f;
    EXPECT_EQ(mixes[0].mix_id, 7);
    EXPECT_EQ(mixes[99].overall, 0.5f);
}

TEST(VantoRecords, ClearingCoversTheWholeExtent) {
    // One record more than the view covers, so that clearing too far would be noticed.
    std::vector<t_mix> mixes(101);
    // Filling with 0x7f makes every word nonzero, so each zero found later was written by the
    // clearing.
    std::memset(mixes.data(), 0x7f, mixes.size() * sizeof(t_mix));
    clear_mixes(MixView(mixes.data()));
    for (int i = 0; i < 100; ++i) {
        // Reading the record as plain words checks the float fields as well, since 0.0f has all
        // its bits zero.
        const auto* words = reinterpret_cast<const int32_t*>(&mixes[i]);
        for (int w = 0; w < 37; ++w) ASSERT_EQ(words[w], 0) << "mix " << i + 1 << " word " << w;
    }
    EXPECT_NE(mixes[100].mix_id, 0);  // the record past the extent is not the view's

    t_propfactor factors[5];
    std::memset(factors, 0x7f, sizeof factors);
    clear_propfactors(PropFactorView(factors));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(factors[i].x_level[9], 0.0f);
        EXPECT_EQ(factors[i].x_weight, 0.0f);
    }
    EXPECT_NE(factors[4].x_weight, 0.0f);
}

}  // namespace
}  // namespace orf_vanto
