#pragma once
// The traffic module: volume conversions, load equivalency, ESALs from axle load spectra and
// spectra from ESALs on the default axle distributions. The traffic conversion library wraps
// these routines in its exports; failures that carry a message go to the error state of the
// library that links the module.
#include <cstdint>

#include "engine/longterm/traffic/axleconv.h"

namespace orfkv3::traffic {

inline constexpr int kBins = esalcv_load_bins;
inline constexpr int kColumns = esalcv_axle_columns;
inline constexpr int kAxleGroups = 3;  // single, tandem, tridem: columns 2a-1 and 2a

// Percentages, distributions, pt and D below this are refused by the volume conversions and by
// SPECTRA2ESAL.
inline constexpr double kSmallestAccepted = 1.0e-8;

// The conversions of the exports, with their results: 1 success, a negative code a rejected
// input (the records are then unchanged).
int32_t I1OR2WAY(esalcv_volume& volume);
int32_t ADTAYT(esalcv_volume& volume, const esalcv_parameters& parameters);
int32_t DYspectra(const esalcv_parameters& parameters, esalcv_loading& loading);
int32_t SPECTRA2ESAL(const esalcv_parameters& parameters, esalcv_loading& loading);
int32_t ESAL2SPECTRA2(const esalcv_parameters& parameters, const void* vehicleAxleLoads, esalcv_loading& loading);

// Result codes beyond those of each conversion's own list: a month outside 1 to 12 (ADTAYT,
// DYspectra), and for daily spectra in SPECTRA2ESAL a month outside 1 to 12 or a month
// without traffic.
inline constexpr int32_t kMonthOutOfRange = -4;
inline constexpr int32_t kSpectraMonthOutOfRange = -5;
inline constexpr int32_t kSpectraMonthWithoutTraffic = -6;
// ESAL2SPECTRA2's failures, in the order of its tests.
inline constexpr int32_t kNoTerminalServiceability = -1;
inline constexpr int32_t kNoSlabThickness = -2;
inline constexpr int32_t kUnknownSurface = -3;

// Load equivalency factor of an axle group (1 single, 2 tandem, 3 tridem) under a group load in
// pounds, on a flexible (1) or rigid (2) surface. Any other surface logs code 101 under
// "CONVERT2ESAL" and gives 0.
double CONVERT2ESAL(int32_t iRIGIDFLEX, int32_t axleGroup, double pt, double SN, double D, double loadPounds);
// Its flexible-surface part.
double CONVERT2EASL_FLEX(int32_t axleGroup, double pt, double SN, double loadPounds);

// The default axle mix: the share of all axles in each column (adding up to 1.01), and per
// column the share of its axles in each load bin, distr[k - 1][j - 1] for bin k, column j.
void DEFAULT_AXLEDISTR(double (&shares)[kColumns], double (&distr)[kBins][kColumns]);

}  // namespace orfkv3::traffic
