#pragma once
// Module ORF_THERM: thermal properties that change during a temperature run (conductivity and
// specific heat of early-age concrete, density, conductivity and specific heat of subbase and
// subgrade soils) and the evaporative cooling of fresh concrete. Each property has a core
// routine taking any unit and an SI entry (`_DRVSI`). Every routine returns 1 on success and 3
// after a failure left in the error state with its name in the trail.
#include <cstdint>
#include <span>

#include "engine/frame/records/MaterialRecords.h"

namespace orfkv3 {

// Conductivity k = k_ult (a - b alpha) of concrete at degree of hydration alpha, by the flag:
// 1 constant, 2 the layer's factors coef, 3 (2, 1), 4 (1.5, 0.5), 5 (1.33, 0.33) on the default
// conductivity of the aggregate type. k in W/(m degC), k_unit 76.
int32_t THRMCNDT_ADJ_PCC(int32_t i_thrmcndut_flg, int32_t i_aggtype, double alpha, double k_in, int32_t k_in_unit,
                         std::span<const double, 2> coef, double& k, int32_t& k_unit);
int32_t THRMCNDTADJ_PCC_DRVSI(int32_t i_thrmcndut_flg, int32_t i_aggtype, double alpha, double k_in,
                              std::span<const double, 2> coef, double& k);

// Specific heat of concrete (J/(kg degC), c_unit 78): 1 the input, 3 the hydrating mix of
// van Breugel from the mix contents, density rho and temperature T.
int32_t SPCHEAT_ADJ_PCC(int32_t i_spcheat_flg, int32_t i_aggtype, double rho, int32_t rho_unit, double T,
                        int32_t T_unit, double alpha, double c_in, int32_t c_in_unit,
                        const pcc_mixproportion& t_mixprprtn, double& c, int32_t& c_unit);
int32_t SPCHEATADJ_PCC_DRVSI(int32_t i_spcheat_flg, int32_t i_aggtype, double rho, double T, double alpha, double c_in,
                             const pcc_mixproportion& t_mixprprtn, double& c);

// Density (lb/ft**3), conductivity (Btu/hr/ft/DegF) and specific heat (Btu/lb/DegF) of a soil
// of AASHTO class 1..12 at moisture content w (percent); with the switch on, fixed values of a
// granular base. The SI entry gives kg/m**3, W/(m degC) and J/(kg degC).
int32_t THRMPROP_ADJ_SBSG(bool granularBase, int32_t i_class, double w, double& rho, int32_t& rho_unit, double& k,
                          int32_t& k_unit, double& c, int32_t& c_unit);
int32_t THRMADJ_SBSG_DRVSI(bool granularBase, int32_t i_class, double w, double& rho, double& k, double& c);

// Heat flux (W/m**2, negative for cooling) of the evaporation from the surface of fresh concrete
// at age t (h) up to 24 h: method 1 default parameters with the curing factor of the cure type
// between t_on and t_off, 2 the parameters p1 (factor), p2 (tc, h), p3 (n); another method
// takes over those of the previous call of the run (none yet: no flux). Tair and Ts in degC, RH
// in percent, V in m/s.
int32_t EVAPCOOL(int32_t method, int32_t i_curetype, double t, double t_on, double t_off, double Tair, double Ts,
                 double RH, double V, double p1, double p2, double p3, double& q);

}  // namespace orfkv3
