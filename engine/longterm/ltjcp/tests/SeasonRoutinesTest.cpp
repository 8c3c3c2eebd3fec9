/*
 * Checks the season lookups against days and counts worked out by hand. Two tests fill the season
 * table of an environment record and ask for a day or a season, while the third maps bare counts
 * and needs no table. The last table of the construction test leaves days uncovered on purpose, to
 * provoke the recorded error.
 */
#include "engine/longterm/ltjcp/SeasonRoutines.h"

#include "engine/longterm/types/tests/LongTermFixture.h"

namespace orfkv3 {
namespace {

using SeasonRoutines = testing::LongTermTest;

void seasons(enviroment_info& env, std::initializer_list<std::pair<int32_t, int32_t>> bounds) {
    int s = 0;
    for (auto [b, e] : bounds) {
        env.i_seasonbgn[s] = b;
        env.i_seasonend[s] = e;
        // Both end days count, so 1 to 90 is 90 days; 335 to 60 runs over the year end and gives
        // 365 - 335 + 1 + 60 = 91.
        env.i_seasonlen[s] = e >= b ? e - b + 1 : 365 - b + 1 + e;
        ++s;
    }
}

TEST_F(SeasonRoutines, MiddleDayOfASeason) {
    enviroment_info env{};
    env.i_seasonbgn[0] = 335;
    env.i_seasonlen[0] = 91;
    env.i_seasonbgn[1] = 1;
    env.i_seasonlen[1] = 90;
    // Begin plus half the length: 335 + 45 = 380, which wraps past 365 to day 15. Season 2 needs
    // no wrap: 1 + 45 = 46.
    EXPECT_EQ(GET_MID_SEASONDAY(env, 1), 15);
    EXPECT_EQ(GET_MID_SEASONDAY(env, 2), 46);
}

TEST_F(SeasonRoutines, ConstructionSeason) {
    enviroment_info env{};
    seasons(env, {{1, 90}, {91, 181}, {182, 273}, {274, 365}});
    construction c{};
    struct Case {
        int32_t hour, season;
    };
    // Hour 12 is day 0.5, rounded up to 1; hour 11 rounds to 0 and is raised to 1; 2200 is day 92.
    for (const Case& k : {Case{12, 1}, Case{11, 1}, Case{2200, 2}, Case{24 * 273, 3}, Case{24 * 400, 4}}) {
        c.i_cnstrhouryr = k.hour;
        // Day 400 expects season 4; wrapped into the next year it would be day 35, in season 1.
        EXPECT_EQ(CONSTRUCTIONSEASON(env, c), k.season) << k.hour;
    }
    seasons(env, {{61, 150}, {151, 240}, {241, 334}, {335, 60}});
    c.i_cnstrhouryr = 240;  // day 10
    EXPECT_EQ(CONSTRUCTIONSEASON(env, c), 4);
    // A season whose end is its begin holds every day; the highest season that holds it wins.
    seasons(env, {{100, 100}, {151, 240}, {241, 334}, {335, 60}});
    c.i_cnstrhouryr = 24 * 200;
    EXPECT_EQ(CONSTRUCTIONSEASON(env, c), 2);
    c.i_cnstrhouryr = 24 * 120;
    EXPECT_EQ(CONSTRUCTIONSEASON(env, c), 1);
    EXPECT_FALSE(ORF_ERR());

    seasons(env, {{1, 10}, {11, 20}, {21, 30}, {31, 40}});
    c.i_cnstrhouryr = 24 * 100;
    EXPECT_EQ(CONSTRUCTIONSEASON(env, c), 0);
    expect_failure("i_constrseason cal result is not correct", 101, "constructionseason");
}

TEST_F(SeasonRoutines, SeasonIndexOfACount) {
    // The results match the remainder by 4 with 0 replaced by 4: 11 gives 3, 8 and 0 give 4, and
    // -1 keeps its sign.
    const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {4, 4}, {5, 1}, {8, 4}, {11, 3}, {-1, -1}, {0, 4}};
    for (auto [n, index] : cases) EXPECT_EQ(SEASONCOUNT_2_SEASONINDEX(n), index) << n;
}

}  // namespace
}  // namespace orfkv3
