#pragma once
// The top-to-bottom temperature difference of the linear profile equivalent to a nodal
// temperature profile taken relative to a reference profile (for example the set temperatures).
// Node 1 is the top surface at depth 0 and node n the bottom at depth h, the nodes equally
// spaced; a positive difference means the top is warmer than the bottom.
#include <cstdint>
#include <span>

namespace orfkv3 {

// Curl temperature-gradient methods of TEMPGRAD.
inline constexpr int32_t kTempGradCurveFit = 1;
inline constexpr int32_t kTempGradEquilibrium = 2;
// Mode of TEMPGRAD: the difference between two profiles; any other value takes one profile.
inline constexpr int32_t kTempGradTwoProfiles = 1;

// The equilibrium method: dT = -12 M / h^2, M the moment about mid-depth of the excess T - Tr
// over the depth, integrated exactly for the piecewise-linear excess, so a linear excess gives
// its own top-to-bottom difference whatever the node count. n = T.size() must be odd ("i_totalnods
// must be odd numbers for this routine", 101, severity 2, dT not written); one node gives 0. A
// thickness below epsilon records "d_thick < epsilon(1.d0)" (101, severity 2) and writes 0.
void EQLINEARTMPDIFF(std::span<const double> d_temp, std::span<const double> d_reftemp, double d_thick,
                     double& d_tempdiff);

// The difference by method 1 (straight-line fit) or 2 (equilibrium): in two-profile mode the
// difference between profiles 1 and 2, each relative to the reference T0, into
// d_tempdiff_two; otherwise that of profile 1 into d_tempdiff_one. Each mode writes only its own
// result. The curve fit reads and fits T2 in both modes. Returns 1, or 3 after an error (a
// method flag other than 1 and 2: "i_curltmpgrdflg is not within range", 101, severity 2).
int32_t TEMPGRAD(int32_t i_curltmpgrdflg, int32_t i_mode, double d_thick, std::span<const double> d_temp0,
                 std::span<const double> d_temp1, std::span<const double> d_temp2, double& d_tempdiff_one,
                 double& d_tempdiff_two);

}  // namespace orfkv3
