/*
 * Turns the description of a slab's support into one composite k-value. E2K_DRV looks up the base
 * type's row, copies the inputs into an e2k_input in psi and inches, and passes it to SUPPORT_E2K.
 * That routine first finds the k-value on top of the subgrade, then multiplies it by load and
 * curling ratios when the base is bound, and caps the result. Failures travel through the shared
 * error state: the failing step logs its name and callers append theirs. The base type table also
 * serves the friction defaults, and the soil class table the k-value prediction.
 */
#include "engine/models/sbsupport.h"

#include <algorithm>
#include <cmath>

#include "engine/models/ModelSupport.h"
#include "engine/models/UnitIds.h"
#include "numeric/errhandler/ORF_ERRHNDLER.h"
#include "numeric/unitconv/ORF_UNITCV_LIB.h"

namespace orfkv3 {

namespace {

using namespace models;

// Code of the failures found inside the k-value computation.
constexpr int32_t kSupportError = 102;

// Which Poisson's ratio a base takes: its own, or that of a soil entry.
enum class BasePoisson { Own, Subgrade, Subbase };

// One row per base type, found at index type - 1, so the row order is the type numbering. E2K_DRV
// reads the model and Poisson columns, SBFRICFLT the friction columns.
struct BaseType {
    int32_t model;  // 1 bound, 2 unbound
    BasePoisson poissonFrom;
    float poisson;         // when its own
    double frictionForce;  // psi
    double movement;       // in
};

// Base layer types 1 to 10.
constexpr BaseType kBaseTypes[10] = {
    {1, BasePoisson::Own, 0.45f, 10.0, 0.01},     // asphalt concrete, rough
    {1, BasePoisson::Own, 0.45f, 5.0, 0.02},      // asphalt concrete, smooth
    {1, BasePoisson::Own, 0.45f, 15.0, 0.02},     // asphalt-stabilised, rough
    {1, BasePoisson::Own, 0.45f, 6.0, 0.025},     // asphalt-stabilised, smooth
    {1, BasePoisson::Own, 0.2f, 15.0, 0.001},     // cement-stabilised
    {1, BasePoisson::Own, 0.2f, 1.5, 0.03},       // lime-treated clay
    {2, BasePoisson::Subgrade, 0.0f, 1.0, 0.04},  // untreated clay subgrade
    {2, BasePoisson::Subbase, 0.0f, 2.0, 0.02},   // unbound aggregate
    {2, BasePoisson::Subbase, 0.0f, 2.0, 0.02},  {2, BasePoisson::Subbase, 0.0f, 1.8, 0.03},
};

// Guards the table index, so it must pass before kBaseTypes[type - 1] is read.
bool is_base_type(int32_t type) { return type >= 1 && type <= 10; }

// USC class of the AASHTO classes 1 to 12.
constexpr int32_t kAashtoToUsc[12] = {4, 7, 20, 20, 24, 24, 17, 27, 30, 31, 35, 35};

// AASHTO class of the USC classes 1 to 41.
constexpr int32_t kUscToAashto[41] = {
    1,  1,  1,  1, 1, 1, 1, 1, 1, 1, 1, 1, 1,                              // 1 to 13
    7,  4,  7,  7, 4, 7, 7, 7, 7, 4, 4, 4, 4, 8, 8, 9, 9, 10, 11, 10, 10,  // 14 to 34
    11, 11, 11, 8, 9, 9, 8,                                                // 35 to 41
};

// Reference k-value (psi/in) by USC class: the first class of each range and its value.
struct ReferenceK {
    int32_t firstClass;
    float kref;
};
// Rows must stay in ascending order of firstClass, because the lookup keeps the last row that
// matches.
constexpr ReferenceK kReferenceK[] = {
    {1, 650.0f},  {4, 420.0f},  {7, 450.0f},  {11, 350.0f}, {17, 225.0f}, {20, 250.0f}, {24, 220.0f},
    {27, 180.0f}, {30, 150.0f}, {31, 180.0f}, {35, 125.0f}, {38, 150.0f}, {40, 125.0f},
};

// Scans the whole table without stopping early. Class 18 matches the rows starting at 1, 4, 7, 11
// and 17 and ends with 225. A class below 1 would give 0, which the caller's range check rules
// out.
float reference_k_of_usc(int32_t usc) {
    float kref = 0.0f;
    for (const ReferenceK& r : kReferenceK)
        if (usc >= r.firstClass) kref = r.kref;
    return kref;
}

// Failure of a step of the k-value computation: its name starts the trail.
void fail_step(const char* message, const char* step, int32_t code) {
    LOG_ORFERR(message, step, code, SeveritySomeFailure);
}

// Converts a single-precision value to unit `to` when its unit differs; false (trail extended
// by routine) when the conversion fails.
bool convert_single(int32_t from, int32_t to, float& value, const char* routine) {
    // Equal units skip both the library call and the look at the error state.
    if (from == to) return true;
    orf_unitcv::UNCV_DRVSP(from, to, value);
    return !failed_in(routine);
}

// Step "krefbyeq": the reference k-value by the plate equation.
bool reference_k_by_equation(const e2k_input& in, float& kref) {
    // Flexural rigidity of the slab, E h^3 / (12 (1 - nu^2)). For 4,000,000 psi, 10 in and 0.15 it
    // is about 3.41e8.
    const float d = in.x_mod_pcc * in.x_thick_pcc * in.x_thick_pcc * in.x_thick_pcc /
                    (12.0f * (1.0f - in.x_poisson_pcc * in.x_poisson_pcc));
    // The cube root of d is a divisor below, so a zero thickness or modulus must stop here.
    if (d <= 0.0f) {
        fail_step("x_mod_pcc * x_thick_pcc**3 / (12. * (1. - x_poisson_pcc**2)) is closed to zero", "krefbyeq",
                  kRoutineError);
        return false;
    }
    const float soil = in.x_mod_ref / (1.0f - in.x_poisson_soil * in.x_poisson_soil);
    // With the d of about 3.41e8, a reference modulus of 10000 psi and a soil ratio of 0.4, soil
    // is about 11905 and kref about 65 psi/in.
    kref = 0.1673f * std::pow(soil, 4.0f / 3.0f) / std::pow(d, 1.0f / 3.0f);
    return true;
}

// Step "krefbysoiltype": the reference k-value of the subgrade's USC class.
bool reference_k_by_soil(const e2k_input& in, float& kref) {
    constexpr const char* kStep = "krefbysoiltype";
    int32_t usc = 0;
    switch (in.i_soiltypeclass) {
    case 1: usc = AASHTO_2_USC(in.i_soiltypeidx); break;
    case 2: usc = in.i_soiltypeidx; break;
    case 3:
        fail_step("user-defined i_soiltypeidx is not supported for kref prediction", kStep, kSupportError);
        return false;
    default: fail_step("undefined i_soiltypeclass", kStep, kSupportError); return false;
    }
    // Also catches the 0 that AASHTO_2_USC returns for a class outside 1 to 12.
    if (usc < 1 || usc > 41) {
        fail_step("org aashto index is undefined", kStep, kRoutineError);
        return false;
    }
    kref = reference_k_of_usc(usc);
    return true;
}

// The k-value on top of the subgrade: given, or from the soil's modulus and reference k (by a
// method 1 or 2).
bool subgrade_k(const e2k_input& in, float& ksg) {
    if (in.ib_kgiven != 0) {
        ksg = in.x_kval_topsg;
        return true;
    }
    float kref = 0.0f;
    if (!(in.i_kref_method == 2 ? reference_k_by_equation(in, kref) : reference_k_by_soil(in, kref))) return false;
    // Step "ksoilcal".
    const float x = in.x_mod_soil / in.x_mod_ref - 10.96f / std::pow(kref, 0.7574f);
    // x is the modulus ratio less a threshold that falls as kref grows. For 8000 psi against 10000
    // psi and kref 220 it is 0.8 - 0.184 = 0.616, giving a ksg of about 175 psi/in. At or below
    // zero the k-value would not be positive.
    if (x <= 0.0f) {
        fail_step("soil is too soft and cause the x_kval_topsg to be negative", "ksoilcal", kSupportError);
        return false;
    }
    ksg = std::pow(kref, 0.7587f) * x / 0.21f;
    return true;
}

// Lower bound of the adjustment denominators.
constexpr float kRatioFloor = 1.0e-7f;

}  // namespace

// Computes the reciprocal r of the ratio first. For 1,000,000 psi, 6 in and l = 18.08 in, r is
// about 0.817 and the ratio 1.224.
int32_t KADJLOAD(float x_mod_stb, float x_thick_stb, float l, float& ratio) {
    const float logMod = std::log(x_mod_stb);
    const float r = 1.7f - 0.009f * logMod * logMod + 0.277f * l / x_thick_stb;
    if (r <= kRatioFloor) {
        fail_step("adjratioload is close to zero or negativecaused by the stiff sb (eg. x_mod_stb . 1,200,000 psi)",
                  "kadjload", kSupportError);
        return kFail;
    }
    // The lower limit of 1 keeps a bound base from reducing the k-value under load.
    ratio = std::max(1.0f, 1.0f / r);
    return kOk;
}

// Same scheme as KADJLOAD. The same base gives r of about 0.567 and a ratio of 1.76.
int32_t KADJCURL(float x_mod_stb, float x_thick_stb, float l, float& ratio) {
    const float r = 10.39f - 0.52f * std::log(x_mod_stb) - 4.58f * std::sqrt(x_thick_stb / l);
    if (r <= kRatioFloor) {
        fail_step(
            "adjratiocurl is close to zero or negativemay be caused by the soft soil (eg. x_mod_soil < 3000 psi) ",
            "kadjcurl", kSupportError);
        return kFail;
    }
    // SUPPORT_E2K reads a ratio of exactly 1.25, this lower limit, as no curling contribution.
    ratio = std::max(1.25f, 1.0f / r);
    return kOk;
}

void SUPPORT_E2K(const e2k_input& in, std::span<float, 2> out) {
    constexpr const char* kRoutine = "support_e2k";
    // Cleared first, so each failure return below leaves both outputs at 0.
    out[kOutKvalTopSubgrade] = 0.0f;
    out[kOutKvalComposite] = 0.0f;
    // The method matters only when k has to be predicted; a given k skips this check.
    if (in.ib_kgiven == 0 && in.i_kref_method != 1 && in.i_kref_method != 2) {
        fail_step("undefined i_kref_method", kRoutine, kSupportError);
        return;
    }
    float ksg = 0.0f;
    if (!subgrade_k(in, ksg)) {
        APPEND_TRAIL(kRoutine);
        return;
    }
    float k = ksg;
    if (in.i_basemodel == 1) {
        // Radius of relative stiffness of the base plate on the subgrade, the fourth root of its
        // rigidity over ksg. A base of 1,000,000 psi, 6 in and 0.2 on 175.5 psi/in gives about
        // 18.08 in.
        const float l = std::pow(in.x_mod_stb * in.x_thick_stb * in.x_thick_stb * in.x_thick_stb /
                                     (12.0f * (1.0f - in.x_poisson_stb * in.x_poisson_stb) * ksg),
                                 0.25f);
        float fL = 0.0f;
        float fC = 0.0f;
        if (KADJLOAD(in.x_mod_stb, in.x_thick_stb, l, fL) != kOk ||
            KADJCURL(in.x_mod_stb, in.x_thick_stb, l, fC) != kOk) {
            APPEND_TRAIL(kRoutine);
            return;
        }
        float s = fL;
        // Only the part of the curling ratio above 1 is added. With 1.224 and 1.762, s is 1.986
        // and 175.5 psi/in becomes about 349.
        if (fC > 1.25f) s += fC - 1.0f;
        k = ksg * s;
    }
    out[kOutKvalTopSubgrade] = ksg;
    // The cap applies to the composite value alone; the subgrade value is returned uncapped.
    out[kOutKvalComposite] = std::min(k, kMaxCompositeK);
}

void E2K_DRV(double x_thick_pcc, double x_mod_pcc, double x_poisson_pcc, std::span<const subbase_subgrade> t_sbsg,
             slab_support& t_suprt) {
    constexpr const char* kRoutine = "e2k_drv";
    e2k_input in;
    in.i_unused = 2;
    if (!is_base_type(t_suprt.i_layertype)) {
        fail("undefined t_suprt%i_layertype", kRoutine);
        return;
    }
    // t_sbsg must hold at least two entries, as both are bound here for every base type.
    const subbase_subgrade& subbase = t_sbsg[0];
    const subbase_subgrade& subgrade = t_sbsg[1];
    const BaseType& base = kBaseTypes[t_suprt.i_layertype - 1];
    in.i_basemodel = base.model;
    // Only a bound base uses this ratio later, and the bound types all carry their own.
    switch (base.poissonFrom) {
    case BasePoisson::Own: in.x_poisson_stb = base.poisson; break;
    case BasePoisson::Subgrade: in.x_poisson_stb = subgrade.x_sbsgpoisson; break;
    case BasePoisson::Subbase: in.x_poisson_stb = subbase.x_sbsgpoisson; break;
    }
    // Converted as copies, so the caller's record keeps its values and units.
    in.x_mod_stb = t_suprt.x_sbmodulus;
    in.x_thick_stb = t_suprt.x_sbthick;
    if (!convert_single(t_suprt.i_sbmodulusunit, units::kPsi, in.x_mod_stb, kRoutine) ||
        !convert_single(t_suprt.i_sbthickunit, units::kInch, in.x_thick_stb, kRoutine))
        return;
    in.x_thick_pcc = static_cast<float>(x_thick_pcc);
    in.x_mod_pcc = static_cast<float>(x_mod_pcc);
    in.x_poisson_pcc = static_cast<float>(x_poisson_pcc);

    switch (t_suprt.i_stiffnesstype) {
    case 1:
        in.ib_kgiven = -1;
        in.x_kval_topsg = t_suprt.x_kvalue;
        if (!convert_single(t_suprt.i_kvalueunit, units::kPsiPerInch, in.x_kval_topsg, kRoutine)) return;
        break;
    case 2: {
        in.ib_kgiven = 0;
        in.i_soiltypeclass = subgrade.i_classidx;
        switch (subgrade.i_classidx) {
        case 1: in.i_soiltypeidx = subgrade.i_aashtoidx; break;
        case 2: in.i_soiltypeidx = subgrade.i_uscidx; break;
        case 3: fail("unsupported option", kRoutine); return;
        default: fail("undefined t_sbsg(2)%i_classidxg", kRoutine); return;
        }
        in.x_mod_soil = subgrade.x_sbsgmod;
        // The modulus unit id is held as a real number; its integer part is the id.
        if (!convert_single(static_cast<int32_t>(subgrade.x_sbsgmodunit), units::kPsi, in.x_mod_soil, kRoutine)) return;
        // Set before the computation runs, so the unit stays changed even if SUPPORT_E2K then
        // fails.
        t_suprt.i_kvalueunit = units::kPsiPerInch;
        in.x_mod_ref = 10000.0f;
        in.x_poisson_soil = subgrade.x_sbsgpoisson;
        // Method 1 takes the reference k from the soil class, so the slab values filled in above
        // do not affect the result.
        in.i_kref_method = 1;
        break;
    }
    default: fail("undefined t_suprt%i_stiffnesstypeg", kRoutine); return;
    }

    float out[2] = {0.0f, 0.0f};
    SUPPORT_E2K(in, out);
    // Returning here keeps the zeros of a failed run out of t_suprt.
    if (failed_in(kRoutine)) return;
    t_suprt.x_kcomposite = out[kOutKvalComposite];
}

int32_t SBFRICFLT(int32_t i_basetype, double& force, double& movement) {
    if (!is_base_type(i_basetype)) return fail("undefined i_basetype", "sbfricflt");
    force = kBaseTypes[i_basetype - 1].frictionForce;
    movement = kBaseTypes[i_basetype - 1].movement;
    return kOk;
}

int32_t AASHTO_2_USC(int32_t i_aashto) {
    if (i_aashto < 1 || i_aashto > 12) {
        fail("aashto index is not correct", "aashto_2_usc");
        return 0;
    }
    return kAashtoToUsc[i_aashto - 1];
}

// Not the inverse of AASHTO_2_USC, since several classes share a target: AASHTO 3 maps to USC 20,
// which maps back to 7.
int32_t USC_2_AASHTO(int32_t i_usc) {
    if (i_usc < 1 || i_usc > 41) {
        fail("usc index is not correct", "usc_2_aashto");
        return 0;
    }
    return kUscToAashto[i_usc - 1];
}

}  // namespace orfkv3
