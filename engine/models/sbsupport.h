#pragma once
// Module ORF_SBSUPPORT: the support under the slab. The composite modulus of subgrade reaction
// (k-value) from a given k on top of the subgrade or from the subgrade soil, adjusted for a
// bound base under load and curling and capped at 1000 psi/in; the default base friction by
// base type; the conversions between the AASHTO and USC soil class numbers. US customary units
// (psi, inches, psi per inch); the model computes in single precision.
#include <cstdint>
#include <span>

#include "engine/frame/records/MaterialRecords.h"
#include "engine/frame/records/SupportRecords.h"

namespace orfkv3 {

// The largest composite k-value, psi/in.
inline constexpr float kMaxCompositeK = 1000.0f;

// Input of SUPPORT_E2K, filled by E2K_DRV.
struct e2k_input {
    std::int32_t ib_kgiven = 0;        // logical: the k-value on top of the subgrade is given
    std::int32_t i_soiltypeclass = 0;  // 1 AASHTO, 2 USC, 3 user-defined
    std::int32_t i_soiltypeidx = 0;    // class number in that classification
    std::int32_t i_basemodel = 0;      // 1 bound base (adjusted), 2 unbound base
    std::int32_t i_unused = 0;         // set to 2, not read
    std::int32_t i_kref_method = 0;    // reference k: 1 by soil class, 2 by the plate equation
    float x_mod_soil = 0.0f;           // subgrade modulus, psi
    float x_mod_ref = 0.0f;            // reference modulus, psi
    float x_poisson_soil = 0.0f;
    float x_mod_stb = 0.0f;    // base modulus, psi
    float x_thick_stb = 0.0f;  // base thickness, in
    float x_poisson_stb = 0.0f;
    float x_mod_pcc = 0.0f;    // concrete modulus, psi
    float x_thick_pcc = 0.0f;  // slab thickness, in
    float x_poisson_pcc = 0.0f;
    float x_kval_topsg = 0.0f;  // the given k on top of the subgrade, psi/in
};

// Outputs of SUPPORT_E2K.
inline constexpr int kOutKvalTopSubgrade = 0;
inline constexpr int kOutKvalComposite = 1;

// Composite k-value of the slab (thickness in, modulus psi, Poisson's ratio) on its support,
// written into t_suprt.x_kcomposite (psi/in); stiffness type 2 also sets t_suprt.i_kvalueunit
// to 161. t_sbsg holds the subbase (entry 1) and the subgrade (entry 2). On a failure the
// composite k-value stays as it was.
void E2K_DRV(double x_thick_pcc, double x_mod_pcc, double x_poisson_pcc, std::span<const subbase_subgrade> t_sbsg,
             slab_support& t_suprt);

// Default base friction force (psi) and movement at sliding (in) of base type 1 to 10.
// 1, or 3 with both outputs unset.
int32_t SBFRICFLT(int32_t i_basetype, double& force, double& movement);

// USC class of an AASHTO class 1 to 12, and AASHTO class of a USC class 1 to 41; 0 after an error.
int32_t AASHTO_2_USC(int32_t i_aashto);
int32_t USC_2_AASHTO(int32_t i_usc);

// The k-value computation: out[0] the k-value on top of the subgrade, out[1] the composite
// k-value (both 0 until computed). Failures through the error state.
void SUPPORT_E2K(const e2k_input& in, std::span<float, 2> out);

// Load and curl adjustment ratios of a bound base of modulus (psi) and thickness (in) whose
// radius of relative stiffness on the subgrade is l (in). 1, or 3 with the ratio unset.
int32_t KADJLOAD(float x_mod_stb, float x_thick_stb, float l, float& ratio);
int32_t KADJCURL(float x_mod_stb, float x_thick_stb, float l, float& ratio);

}  // namespace orfkv3
