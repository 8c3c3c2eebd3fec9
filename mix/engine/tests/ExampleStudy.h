#pragma once
// The example mix study of the tests: w/cm 0.35 to 0.45, coarse aggregate factor 0.55 to 0.65,
// cementitious content 500 to 700 lb/yd3, pozzolan share 0.1 to 0.3 (levels 1 to 3: low,
// midpoint, high), four constituents and three desirability curves.
#include "mix/engine/VantoRecords.h"

namespace orf_vanto::testing_support {

inline void fill_example_factors(t_propfactor (&factors)[kPropFactors]) {
    const float limits[kPropFactors][3] = {
        {0.35f, 0.40f, 0.45f}, {0.55f, 0.60f, 0.65f}, {500.0f, 600.0f, 700.0f}, {0.1f, 0.2f, 0.3f}};
    for (int f = 0; f < kPropFactors; ++f) {
        factors[f] = {};
        for (int l = 0; l < 3; ++l) factors[f].x_level[l] = limits[f][l];
        factors[f].x_weight = 1.0f;
    }
}

inline void fill_example_constituents(t_constituent (&constituents)[kConstituents]) {
    const float gravity[kConstituents] = {3.15f, 2.5f, 2.7f, 2.65f};
    const float cost[kConstituents] = {0.05f, 0.03f, 0.005f, 0.004f};
    for (int c = 0; c < kConstituents; ++c) constituents[c] = {gravity[c], cost[c]};
}

// Cheaper is better; stronger is better.
inline void fill_example_curves(t_desirability (&curves)[kResponses]) {
    const float response[kResponses][2] = {{35.0f, 50.0f}, {1000.0f, 2500.0f}, {3500.0f, 6500.0f}};
    const float desire[kResponses][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}};
    for (int r = 0; r < kResponses; ++r) {
        curves[r] = {};
        curves[r].i_npoints = 2;
        for (int p = 0; p < 2; ++p) {
            curves[r].x_response[p] = response[r][p];
            curves[r].x_desire[p] = desire[r][p];
        }
    }
}

}  // namespace orf_vanto::testing_support
