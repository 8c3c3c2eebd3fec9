#pragma once
// Load geometry and the factors that turn the Westergaard stresses of one wheel on an unlimited
// slab into those of an axle group on a finite slab: the contact radius, the wheel load, the
// finite-length and finite-width factors and the axle-group factor with its three regressions.
#include <cstdint>

namespace orfkv3 {

// Radius of the circular contact area of a wheel load P at tire pressure p: sqrt(P / p / pi).
double GETLOADRADIUS(double d_wheelload, double d_tirepressure);

// Load of one wheel of an axle group of load W. An axle type outside 1 to 6 records
// "undefined i_axletype" (101, severity 2, trail "getwheelload") and gives 0.
double GETWHEELLOAD(int32_t i_axletype, double d_axleload);

// Finite-slab factors of the slab dimension L taken as length and as width. Where the factor is
// not defined (the regression's base X or Y not above 0, l = 0, or no finite result) the routine
// records error 101 (severity 2) with its name in the trail and gives 0.
double STRESSADJ_FINITELENGTH(double d_length, double d_loadradius, double d_radrelstiff);
double STRESSADJ_FINITEWIDTH(double d_width, double d_loadradius, double d_radrelstiff);

// Axle-group factor R: 1 for a single axle with single wheels, R_dual, R_tandem, R_tandem R_dual,
// R_tridem and R_tridem R_dual for types 2 to 6, from the dual-wheel spacing s_d, the axle
// spacing s_t, the contact radius a and l. R is first set to 0; an axle type outside 1 to 6
// records "undefined i_axletype" (101, severity 2, trail "stress_axleadj") and leaves it 0.
void STRESS_AXLEADJ(int32_t i_axletype, double d_dualspacing, double d_axlespacing, double d_loadradius,
                    double d_radrelstiff, double& d_factor);

// The regressions of the axle-group factor and the piecewise maps they are built from. Each
// breakpoint belongs to the lower piece.
namespace axleadj {

double SNGLAXLE_DUALWHEEL(double d_dualspacing, double d_loadradius, double d_radrelstiff);
double TANDEMAXLE_SNGLWHEEL(double d_axlespacing, double d_loadradius, double d_radrelstiff);
double TRIDEMAXLE_SNGLWHEEL(double d_axlespacing, double d_loadradius, double d_radrelstiff);

double dual_f2(double x2);    // quadratic up to -1.5
double dual_f1(double x1);    // the quartic with 18645.37 up to 0
double tandem_g2(double y2);  // quadratic up to -0.3
double tandem_g1(double y1);  // one linear piece
double tridem_h2(double z2);  // quadratic up to -0.4
double tridem_h1(double z1);  // quadratic up to -0.2

}  // namespace axleadj

}  // namespace orfkv3
