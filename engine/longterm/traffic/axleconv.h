/* The traffic conversion library libaxleconv.so: its three records and its five exports, for C
 * and C++ callers that load the library by its full path and bind the exports by name.
 *
 * Every record is passed by reference and is little-endian, packed, with 4-byte fields: integers
 * are 32-bit signed, reals 32-bit IEEE. The library computes in 64-bit reals and stores its
 * results back as 32-bit reals. Every export returns 1 for success and a negative value for a
 * rejected input, which leaves the records as they were. The library keeps nothing from one call
 * to the next; calls must not overlap. */
#ifndef OV_ENGINE_LONGTERM_TRAFFIC_AXLECONV_H
#define OV_ENGINE_LONGTERM_TRAFFIC_AXLECONV_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Surface types of esalcv_loading.iRIGIDFLEX. */
enum {
    idx_esalcvsurf_asph = 1, /* flexible (asphalt) surface */
    idx_esalcvsurf_pcc = 2   /* rigid concrete surface */
};

enum {
    esalcv_load_bins = 45,  /* bin k holds the axle loads from 2(k-1) to 2k kips */
    esalcv_axle_columns = 6 /* single, tandem, tridem axle, each with single then dual tyres */
};

#pragma pack(push, 4)

/* Traffic distributions (352 bytes). The library reads only the twelve monthly percentages;
 * the other fields belong to the caller. */
typedef struct esalcv_parameters {
    int32_t iReserved1;          /* +0 */
    float xHourlyPercent[24];    /* +4 hours 1 to 24 */
    float xHourlyPercentCV[24];  /* +100 */
    float xVehiclePercent[5];    /* +196 vehicles 1 to 5 */
    float xVehiclePercentCV[5];  /* +216 */
    float xMonthlyPercent[12];   /* +236 percent of the year's traffic in each month, January first */
    float xMonthlyPercentCV[12]; /* +284 */
    float xReserved2;            /* +332 */
    float xReserved2CV;          /* +336 */
    int32_t iReserved3;          /* +340 */
    float xReserved4;            /* +344 */
    float xReserved4CV;          /* +348 */
} esalcv_parameters;

/* Traffic volumes (32 bytes). */
typedef struct esalcv_volume {
    int32_t iADTAYTFlag;            /* +0 for ADTAYT: 1 derive the ADT from the AYT, 2 the AYT from the ADT */
    int32_t iMonth;                 /* +4 month of the ADT, 1 to 12 */
    int32_t iDirectionFlag;         /* +8 for I1OR2WAY: 1 two-way to one-way, 2 one-way to two-way */
    float xDirectionalDistribution; /* +12 percent of the two-way traffic in the design direction */
    float xReserved16;              /* +16 not read */
    float xADT;                     /* +20 average daily traffic in the month of iMonth */
    float xReserved24;              /* +24 not read */
    float xAYT;                     /* +28 annual traffic */
} esalcv_volume;

/* Axle loading of one pavement (2216 bytes). The spectra are stored bin after bin, the six axle
 * columns of one bin side by side: xLoadBins[k - 1][j - 1] is bin k, column j. */
typedef struct esalcv_loading {
    int32_t iReserved1;                                       /* +0 not read */
    int32_t iRIGIDFLEX;                                       /* +4 idx_esalcvsurf_asph or idx_esalcvsurf_pcc */
    float xStructuralNumber;                                  /* +8 SN of a flexible surface */
    float xStructuralNumberCV;                                /* +12 coefficient of variation (0.1 is 10 %) */
    float xSlabThickness;                                     /* +16 D in inches of a rigid surface */
    float xSlabThicknessCV;                                   /* +20 */
    float xTerminalPSI;                                       /* +24 terminal serviceability pt */
    float xTerminalPSICV;                                     /* +28 */
    int32_t iSpectraPeriod;                                   /* +32 1 daily counts of one month, 2 annual counts */
    int32_t iSpectraMonth;                                    /* +36 month of the daily counts, 1 to 12 */
    float xAnnualESALs;                                       /* +40 ESALs of the design lane per year */
    float xAnnualESALsCV;                                     /* +44 their coefficient of variation */
    float xLoadBins[esalcv_load_bins][esalcv_axle_columns];   /* +48 axle counts per bin and column */
    float xLoadBinsCV[esalcv_load_bins][esalcv_axle_columns]; /* +1128 their coefficients of variation */
    float xTirePressure;                                      /* +2208 not read */
    float xTirePressureCV;                                    /* +2212 not read */
} esalcv_loading;

/* One default vehicle's axle loads (2216 bytes): the document model passes a table of five back
 * to back as the vehicle argument of ESAL2SPECTRA2, which does not read it. */
typedef struct esalcv_vehicle_axleloads {
    float xAxleCount;                                         /* +0 */
    float xAxleCountCV;                                       /* +4 */
    float xGroupPercent[esalcv_axle_columns];                 /* +8 groups 1 to 6 */
    float xGroupPercentCV[esalcv_axle_columns];               /* +32 */
    float xLoadBins[esalcv_load_bins][esalcv_axle_columns];   /* +56 share of the group's loads per bin */
    float xLoadBinsCV[esalcv_load_bins][esalcv_axle_columns]; /* +1136 */
} esalcv_vehicle_axleloads;

#pragma pack(pop)

#ifdef __cplusplus
#define AXLECONV_ASSERT(condition, text) static_assert(condition, text)
#else
#define AXLECONV_ASSERT(condition, text) _Static_assert(condition, text)
#endif
AXLECONV_ASSERT(sizeof(esalcv_parameters) == 352, "esalcv_parameters is 352 bytes");
AXLECONV_ASSERT(offsetof(esalcv_parameters, xMonthlyPercent) == 236, "monthly percentages at 236");
AXLECONV_ASSERT(sizeof(esalcv_volume) == 32, "esalcv_volume is 32 bytes");
AXLECONV_ASSERT(offsetof(esalcv_volume, xDirectionalDistribution) == 12, "directional distribution at 12");
AXLECONV_ASSERT(offsetof(esalcv_volume, xADT) == 20, "ADT at 20");
AXLECONV_ASSERT(offsetof(esalcv_volume, xAYT) == 28, "AYT at 28");
AXLECONV_ASSERT(sizeof(esalcv_loading) == 2216, "esalcv_loading is 2216 bytes");
AXLECONV_ASSERT(offsetof(esalcv_loading, iSpectraPeriod) == 32, "spectra index at 32");
AXLECONV_ASSERT(offsetof(esalcv_loading, xAnnualESALs) == 40, "ESALs at 40");
AXLECONV_ASSERT(offsetof(esalcv_loading, xLoadBins) == 48, "load bins at 48");
AXLECONV_ASSERT(offsetof(esalcv_loading, xLoadBinsCV) == 1128, "their variations at 1128");
AXLECONV_ASSERT(offsetof(esalcv_loading, xTirePressure) == 2208, "tail at 2208");
AXLECONV_ASSERT(sizeof(esalcv_vehicle_axleloads) == 2216, "esalcv_vehicle_axleloads is 2216 bytes");
AXLECONV_ASSERT(offsetof(esalcv_vehicle_axleloads, xLoadBins) == 56, "vehicle load bins at 56");
AXLECONV_ASSERT(offsetof(esalcv_vehicle_axleloads, xLoadBinsCV) == 1136, "vehicle bin variations at 1136");
#undef AXLECONV_ASSERT

/* Two-way traffic to the one-way traffic of the design direction (flag 1), or back (flag 2):
 * converts the ADT and the AYT together. 1; -1 directional distribution below 1e-8; -2 direction
 * flag neither 1 nor 2. */
int32_t I1OR2WAY(esalcv_volume* volume);

/* Average daily traffic of a month from the annual traffic (flag 1), or the annual traffic from
 * it (flag 2); writes only the derived value. 1; -4 month outside 1 to 12; -1 percentage of the
 * month below 1e-8; -2 days of the month below 1e-8; -3 flag neither 1 nor 2. */
int32_t ADTAYT(esalcv_volume* volume, const esalcv_parameters* parameters);

/* Annual counts to daily counts of the month at byte 36 (spectra index 1), or back (index 2);
 * the index names the form the counts take afterwards and is not changed. 1; -4 month outside
 * 1 to 12; -1 percentage of the month below 1e-8; -2 days of the month below 1e-8; -3 spectra
 * index neither 1 nor 2. */
int32_t DYspectra(const esalcv_parameters* parameters, esalcv_loading* loading);

/* The yearly ESALs of the spectra and their coefficient of variation (bytes 40 and 44). 1;
 * -1 pt below 1e-8; -2 rigid surface with D below 1e-8; -3 surface neither 1 nor 2; -4 spectra
 * index neither 1 nor 2; with daily spectra -5 month outside 1 to 12 and -6 its percentage
 * below 1e-8. */
int32_t SPECTRA2ESAL(const esalcv_parameters* parameters, esalcv_loading* loading);

/* Annual spectra on the default axle mix and load distributions that give the ESALs of byte 40;
 * every coefficient of variation becomes 1.0. The first two records are not read. 1; -1 pt
 * below the 64-bit machine epsilon; -2 rigid surface with D below it; -3 surface neither 1
 * nor 2. */
int32_t ESAL2SPECTRA2(const esalcv_parameters* parameters, const void* vehicleAxleLoads, esalcv_loading* loading);

#ifdef __cplusplus
}
#endif

#endif /* OV_ENGINE_LONGTERM_TRAFFIC_AXLECONV_H */
