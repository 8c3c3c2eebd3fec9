/*
 * Names the numeric unit ids that the fill steps use twice: to ask for an input in a given unit
 * and to state that unit in the record beside the value. The numbers have gaps and are not in
 * strict order, so a new one has to come from the model's enumeration, not from counting on.
 */
#pragma once
// The unit ids (eUnitTypes of the document model) in which the engine takes its inputs.
#include <cstdint>

namespace KV3WrapperZEHA::units {

inline constexpr int32_t UnitInches = 1;
inline constexpr int32_t UnitFeet = 2;
inline constexpr int32_t UnitMillimeters = 5;
inline constexpr int32_t UnitKGPerCUM = 13;
inline constexpr int32_t UnitPSI = 16;
inline constexpr int32_t UnitPoundsForce = 21;
inline constexpr int32_t UnitMeterPerSecond = 27;
inline constexpr int32_t UnitDegreesC = 33;
inline constexpr int32_t UnitDegreesF = 35;
inline constexpr int32_t UnitSeconds = 36;
inline constexpr int32_t UnitHours = 38;
inline constexpr int32_t UnitMicrostrainsPerF = 50;
// A coefficient per °C is 1.8 times the one per °F: 9 per °C is 5 per °F.
inline constexpr int32_t UnitMicrostrainsPerC = 51;
inline constexpr int32_t UnitInchesPerMile = 56;
inline constexpr int32_t UnitKSI = 60;
// Differs from UnitWattPerMDegC by a factor: 1 W/(m·°C) is 3.6 kJ/(h·m·°C).
inline constexpr int32_t UnitKJPerHrMDegC = 75;
inline constexpr int32_t UnitWattPerMDegC = 76;
inline constexpr int32_t UnitJoulPerKgDegC = 78;
inline constexpr int32_t UnitJoulePerKg = 84;
inline constexpr int32_t UnitJoulePerMole = 85;
inline constexpr int32_t UnitSQMetersPerKg = 92;
inline constexpr int32_t UnitWattPerSqM = 81;
inline constexpr int32_t UnitMillibar = 88;
inline constexpr int32_t UnitDegreeCHours = 95;
inline constexpr int32_t UnitPercent = 98;
inline constexpr int32_t UnitMicrostrains = 99;
inline constexpr int32_t UnitSpcWtPsiPerInch = 161;

}  // namespace KV3WrapperZEHA::units
