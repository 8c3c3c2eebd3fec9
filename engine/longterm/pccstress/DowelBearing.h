#pragma once
// Bearing stress of the dowel bars of a joint when the slabs curl: the dowel is a beam on an
// elastic foundation (the concrete), and the joint carries shear through the dowels and through
// aggregate interlock below the saw cut. Inch-pound units throughout; only the slab length of
// DOWELBEAR and DOWELBEAR_DRV is in feet.
#include <cstdint>
#include <span>

namespace orfkv3 {

// The joint as JOINT_PARAM reads it.
struct joint_record {
    int32_t i_dowelflg = 0;      // 1: the dowel stiffness counts in the total
    int32_t i_interlockflg = 0;  // 1: the aggregate-interlock stiffness counts in the total
    double d_thick = 0;          // slab thickness h
    double d_sawcut = 0;         // saw-cut depth hs
    double d_kvalue = 0;         // modulus of subgrade reaction k
    double d_dowdiam = 0;        // dowel diameter d
    double d_dowmod = 0;         // elastic modulus of the dowel Es
    double d_dowpoisson = 0;     // Poisson's ratio of the dowel
    double d_dowsupport = 0;     // modulus of dowel support K
    float x_dowspacing = 0;      // dowel spacing s, held in single precision
    double d_jntopening = 0;     // joint opening z
    double d_radrelstiff = 0;    // radius of relative stiffness l
    double d_traffic = 0;        // traffic term N of the interlock degradation
};

// What JOINT_PARAM computes, in this order.
struct joint_properties {
    double d_inertia = 0;  // I, moment of inertia of the dowel
    double d_beta = 0;     // relative stiffness of dowel and support
    double d_c1 = 0;       // compliance terms
    double d_c2 = 0;
    double d_c3 = 0;
    double d_dowstiff = 0;    // D
    double d_dowstiffpl = 0;  // D / s
    double d_interlock = 0;   // J, aggregate-interlock stiffness per unit length
    double d_totalstiff = 0;  // total joint stiffness per unit length
};

// The joint record of a doweled joint as DOWELBEAR_DRV fills it: both stiffnesses count, the
// spacing held in single precision, no traffic.
joint_record doweled_joint(double d_thick, double d_sawcut, double d_kvalue, double d_dowdiam, double d_dowmod,
                           double d_dowpoisson, double d_dowsupport, double d_dowspacing, double d_jntopening,
                           double d_radrelstiff);

// The two bearing stresses (psi): sigma(1) from the shear carried across the joint, sigma(2)
// from the rotation of the curled slab end. l comes from JCP_RELTSTIFF; on an error of any step
// the trail is extended by "/dowelbear_drv" and sigma keeps what it held.
void DOWELBEAR_DRV(double d_pccmod, double d_poisson, double d_thick, double d_sawcut, double d_slablen_ft,
                   double d_cte, double d_kvalue, double d_dowdiam, double d_dowmod, double d_dowpoisson,
                   double d_dowspacing, double d_dowsupport, double d_jntopening, double d_tempgrad,
                   std::span<double, 2> d_bearstress);

// Dowel section, compliance and stiffness, interlock stiffness and total joint stiffness per
// unit length. Returns 1.
int32_t JOINT_PARAM(const joint_record& t_joint, joint_properties& t_props);

// The two bearing stresses from the curl of a slab of length L (feet) under the temperature
// gradient g and the joint stiffness.
void DOWELBEAR(double d_slablen_ft, double d_poisson, double d_cte, double d_kvalue, double d_dowmod,
               double d_dowspacing, double d_dowsupport, double d_jntopening, double d_tempgrad, double d_radrelstiff,
               double d_inertia, double d_totalstiff, double d_c1, double d_beta, std::span<double, 2> d_bearstress);

// The rotation-bearing stress alone for a slab of length L in inches, the curl gradient given
// as two factors (alpha and g). Equal to sigma(2) of DOWELBEAR for the same slab. sigma is 0
// after an error of JCP_RELTSTIFF, with the trail extended by "/dowel_brstrs".
void DOWEL_BRSTRS(double d_slablen_in, double d_thick, double d_pccmod, double d_poisson, double d_kvalue,
                  double d_jntopening, double d_curlfactor1, double d_curlfactor2, double d_dowdiam, double d_dowmod,
                  double d_dowsupport, double& d_bearstress);

namespace dowel {

// Aggregate-interlock coefficients A1 and A2 of the interlock depth h - hs (power laws up to and
// including 7, straight lines above).
struct interlock_coefficients {
    double a1, a2;
};
interlock_coefficients interlock_coefficients_of(double d_depth);

}  // namespace dowel

}  // namespace orfkv3
