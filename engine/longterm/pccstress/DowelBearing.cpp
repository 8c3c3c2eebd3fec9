/*
 * Computes the stiffness of a doweled slab joint and the bearing stresses that curling puts on its
 * dowels. DOWELBEAR_DRV takes l from JCP_RELTSTIFF, packs it with the inputs into a joint record,
 * has JOINT_PARAM turn that into section, compliance and stiffness values, and passes four of
 * these to DOWELBEAR. DOWEL_BRSTRS bypasses the joint stiffness and gives the rotation stress
 * alone. The routines share curl_shape and the two dowel section helpers, and the drivers learn of
 * a failed step only by asking ORF_ERR after it.
 */
#include "engine/longterm/pccstress/DowelBearing.h"

#include <cmath>

#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "engine/longterm/pccstress/SlabConstants.h"
#include "engine/longterm/pccstress/Westergaard.h"

namespace orfkv3 {

namespace {

// Moment of inertia of a dowel of diameter d: d^4 pi / 64.
double dowel_inertia(double d) { return d * d * d * d * kPi * 0.015625; }

// Relative stiffness of the dowel and its support: (d K / 4 / Es / I)^0.25.
double dowel_beta(double d, double support, double modulus, double inertia) {
    // The diameter must be above 0: at d = 0 the inertia is 0 too, and 0 / 0 would spread into
    // each compliance term.
    return std::pow(d * support * 0.25 / modulus / inertia, 0.25);
}

// The smaller of two values; a value that is not a number is never the smaller.
double smaller(double a, double b) { return a < b ? a : b; }

// The shape terms of the curled slab end, for lam = L / (l 2 sqrt 2) and x = -lam:
// R1 = cos(lam) cosh(lam) / (sin(2 lam) - sinh(2 lam)) and W = Sp R3 + Sm R2.
struct CurlShape {
    double r1, w;
};

// lam must be above 0, because both terms of the R1 denominator vanish at 0. For lam above 0 the
// denominator is negative, since sinh(2 lam) exceeds sin(2 lam). Near lam = pi / 2 the tangents in
// r2 and r3 grow without bound while cos(lam) in r1 goes to 0, so only the product of r1 and w is
// meaningful there.
CurlShape curl_shape(double lam, double x) {
    const double r1 = std::cos(lam) * std::cosh(lam) / (std::sin(2.0 * lam) - std::sinh(2.0 * lam));
    const double r2 = std::tanh(lam) - std::tan(lam);
    const double r3 = std::tan(lam) + std::tanh(lam);
    const double sm = std::sinh(x) * std::cos(x) - std::sin(x) * std::cosh(x);
    const double sp = std::sinh(x) * std::cos(x) + std::sin(x) * std::cosh(x);
    return {r1, sp * r3 + sm * r2};
}

}  // namespace

namespace dowel {

interlock_coefficients interlock_coefficients_of(double d_depth) {
    // The two pieces nearly meet at 7, where A1 is about 122.1 by the power law and 122.2 by the
    // line. The exponents are single-precision literals, so writing them as doubles would change
    // the last digits.
    if (d_depth <= 7.0)
        return {0.1267 * std::pow(d_depth, widened(3.5309f)), 1.935e-08 * std::pow(d_depth, widened(6.9814f))};
    return {61.6 * d_depth - 309.0, 0.01533 * d_depth - 0.092};
}

}  // namespace dowel

int32_t JOINT_PARAM(const joint_record& t_joint, joint_properties& t_props) {
    const double d = t_joint.d_dowdiam;
    const double es = t_joint.d_dowmod;
    const double z = t_joint.d_jntopening;
    const double s = t_joint.x_dowspacing;

    const double inertia = dowel_inertia(d);
    // 0.9 of the circular section pi d^2 / 4 counts as shear area.
    const double shearArea = d * d * 0.7853981633974483 * 0.9;
    // G = Es / (2 (1 + nu)); a Poisson's ratio of 0.3 gives Es / 2.6.
    const double shearModulus = es * 0.5 / (t_joint.d_dowpoisson + 1.0);
    const double beta = dowel_beta(d, t_joint.d_dowsupport, es, inertia);
    // phi sets shear against bending flexibility over the opening. It grows as 1 / z^2 and is read
    // only by c3, which handles z = 0 separately.
    const double phi = es * 12.0 * inertia / shearModulus / shearArea / (z * z);
    const double c1 = (beta * z + 2.0) * 0.25 / (beta * beta * beta) / es / inertia;
    const double c2 = z * 0.5 * (1.0 + beta * z) * 0.5 / (beta * beta) / es / inertia;
    // A closed joint (z = 0, as at the first early-age point after set) takes the limit 0 of
    // z^3 (1 + phi), instead of 0 times an infinite phi.
    const double c3 = z == 0.0 ? 0.0 : z * z * z * (1.0 + phi) / 12.0 / es / inertia;
    // The compliances add in series, c1 and c2 once for each side of the joint and c3 once for the
    // span across the opening; the inverse is the stiffness of one dowel.
    const double dowelStiffness = 1.0 / (2.0 * c1 + 2.0 * c2 + c3);
    const double perLength = dowelStiffness / s;

    // Aggregate interlock over the depth below the saw cut, degraded by traffic.
    const double depth = t_joint.d_thick - t_joint.d_sawcut;
    double interlock = 0.0;
    // A cut as deep as the slab leaves no interlock. The test also keeps a negative depth away
    // from the fractional powers, which would give no number.
    if (depth > 0.0) {
        const dowel::interlock_coefficients a = dowel::interlock_coefficients_of(depth);
        // Interlock falls quickly as the joint opens: at z = 0.05 the factor is exp(-1.9), about
        // 0.15.
        const double b = std::exp(-38.0 * z) * a.a1;
        // At z = 0 the exponential is infinite, and the cap brings c back to b.
        const double c = smaller(std::exp(0.14285714285714285 / z) * a.a2, b);
        // m runs from b without traffic down towards the floor c as N grows. At N = 0 the sum c +
        // b is capped to b; at N = 70000 it is c + 0.37 b, again at most b.
        const double m = smaller(c + b * std::exp(-t_joint.d_traffic / 70000.0), b);
        interlock = m * t_joint.d_kvalue * t_joint.d_radrelstiff;
    }

    const bool dowels = t_joint.i_dowelflg == 1;
    const bool aggregate = t_joint.i_interlockflg == 1;
    const double total = dowels && aggregate ? perLength + interlock : dowels ? perLength : aggregate ? interlock : 0.0;

    // The values are matched to the fields by position and all are doubles, so a changed order
    // would still compile and mix them up.
    t_props = {inertia, beta, c1, c2, c3, dowelStiffness, perLength, interlock, total};
    return 1;
}

void DOWELBEAR(double d_slablen_ft, double d_poisson, double d_cte, double d_kvalue, double d_dowmod,
               double d_dowspacing, double d_dowsupport, double d_jntopening, double d_tempgrad, double d_radrelstiff,
               double d_inertia, double d_totalstiff, double d_c1, double d_beta, std::span<double, 2> d_bearstress) {
    const double l = d_radrelstiff;
    const double dt = d_totalstiff;
    const double length = d_slablen_ft * 12.0;

    const double delta0 = std::abs(l * l * (1.0 + d_poisson) * d_cte * d_tempgrad);
    // The bracket is the deflection difference left between the slabs once the joint carries load;
    // times stiffness and spacing it is the shear on one dowel, and c1 K turns that into bearing
    // stress. Zero stiffness gives 0, and a very stiff joint tends to a shear of delta0 k l s /
    // sqrt 2, not to infinity.
    const double sigma1 =
        (delta0 - 2.0 * delta0 * dt / (2.0 * dt + kSqrt2 * d_kvalue * l)) * dt * d_dowspacing * d_c1 * d_dowsupport;

    const double lam = length / l / kSqrt8;
    const double theta0 = 1.0 / l / kSqrt2 * delta0 * 2.0;
    const CurlShape shape = curl_shape(lam, -(length * 0.5 / l) / kSqrt2);
    const double theta = std::abs(shape.r1 * theta0 * shape.w);
    const double moment = theta * 2.0 * d_dowmod * d_inertia / (2.0 / d_beta + d_jntopening) * 0.5;
    const double sigma2 = std::abs(moment / (d_beta * d_beta) / d_dowmod / d_inertia * d_dowsupport);

    d_bearstress[0] = sigma1;
    d_bearstress[1] = sigma2;
}

joint_record doweled_joint(double d_thick, double d_sawcut, double d_kvalue, double d_dowdiam, double d_dowmod,
                           double d_dowpoisson, double d_dowsupport, double d_dowspacing, double d_jntopening,
                           double d_radrelstiff) {
    joint_record joint;
    joint.i_dowelflg = 1;
    joint.i_interlockflg = 1;
    joint.d_thick = d_thick;
    joint.d_sawcut = d_sawcut;
    joint.d_kvalue = d_kvalue;
    joint.d_dowdiam = d_dowdiam;
    joint.d_dowmod = d_dowmod;
    joint.d_dowpoisson = d_dowpoisson;
    joint.d_dowsupport = d_dowsupport;
    // Rounding to float affects only the D / s of JOINT_PARAM; DOWELBEAR gets the spacing as the
    // unrounded double.
    joint.x_dowspacing = static_cast<float>(d_dowspacing);
    joint.d_jntopening = d_jntopening;
    joint.d_radrelstiff = d_radrelstiff;
    // With N = 0 the interlock keeps its undegraded value b.
    joint.d_traffic = 0.0;
    return joint;
}

void DOWELBEAR_DRV(double d_pccmod, double d_poisson, double d_thick, double d_sawcut, double d_slablen_ft,
                   double d_cte, double d_kvalue, double d_dowdiam, double d_dowmod, double d_dowpoisson,
                   double d_dowspacing, double d_dowsupport, double d_jntopening, double d_tempgrad,
                   std::span<double, 2> d_bearstress) {
    constexpr const char* kRoutine = "dowelbear_drv";
    auto failed = [&] {
        if (!ORF_ERR()) return false;
        APPEND_TRAIL(kRoutine);
        return true;
    };
    double l = 0.0;
    JCP_RELTSTIFF(d_pccmod, d_thick, d_poisson, d_kvalue, l);
    if (failed()) return;

    const joint_record joint = doweled_joint(d_thick, d_sawcut, d_kvalue, d_dowdiam, d_dowmod, d_dowpoisson,
                                             d_dowsupport, d_dowspacing, d_jntopening, l);
    joint_properties props;
    JOINT_PARAM(joint, props);
    if (failed()) return;

    // A local pair holds the result until the last error check, so a failure leaves the caller's
    // values alone.
    double stress[2] = {0.0, 0.0};
    DOWELBEAR(d_slablen_ft, d_poisson, d_cte, d_kvalue, d_dowmod, d_dowspacing, d_dowsupport, d_jntopening, d_tempgrad,
              l, props.d_inertia, props.d_totalstiff, props.d_c1, props.d_beta, stress);
    if (failed()) return;
    d_bearstress[0] = stress[0];
    d_bearstress[1] = stress[1];
}

void DOWEL_BRSTRS(double d_slablen_in, double d_thick, double d_pccmod, double d_poisson, double d_kvalue,
                  double d_jntopening, double d_curlfactor1, double d_curlfactor2, double d_dowdiam, double d_dowmod,
                  double d_dowsupport, double& d_bearstress) {
    d_bearstress = 0.0;
    double l = 0.0;
    JCP_RELTSTIFF(d_pccmod, d_thick, d_poisson, d_kvalue, l);
    if (ORF_ERR()) {
        APPEND_TRAIL("dowel_brstrs");
        return;
    }
    const double es = d_dowmod;
    const double inertia = dowel_inertia(d_dowdiam);
    const double beta = dowel_beta(d_dowdiam, d_dowsupport, es, inertia);
    const double lam = d_slablen_in / l / kSqrt8;
    // The two curl factors enter only as their product, and its sign is dropped by the absolute
    // value below, so upward and downward curl give the same stress.
    const double delta0 = (1.0 + d_poisson) * (d_curlfactor1 * d_curlfactor2) * (l * l);
    const double theta0 = 1.0 / l / kSqrt2 * delta0 * 2.0;
    const CurlShape shape = curl_shape(lam, -(d_slablen_in * 0.5) / l / kSqrt2);
    const double theta = -shape.r1 * theta0 * shape.w;
    d_bearstress =
        std::abs(-2.0 * es * inertia * theta / (2.0 / beta + d_jntopening) / (2.0 * beta * beta * es * inertia)) *
        d_dowsupport;
}

}  // namespace orfkv3
