/* Export of the station-picking library liborf_wsp.so and its two records, for C and C++
 * callers that bind it by name. */
#ifndef OV_NUMERIC_ORF_WSP_H
#define OV_NUMERIC_ORF_WSP_H

#include <stdint.h>

#include "platform/automation/safearray.h"

#ifdef __cplusplus
extern "C" {
#endif

#define WSP_MAX_SELECTED 10

#pragma pack(push, 1)
/* One station row of the station array; little-endian, 32 bytes. */
typedef struct tStationLocation {
    float x_lat_deg;   /* +0 latitude: degrees (their sign is the coordinate's), minutes, seconds */
    float x_lat_min;   /* +4 */
    float x_lat_sec;   /* +8 */
    float x_lon_deg;   /* +12 longitude, likewise; western longitudes negative */
    float x_lon_min;   /* +16 */
    float x_lon_sec;   /* +20 */
    float x_elevation; /* +24 station elevation */
    float x_spare;     /* +28 receives the station's distance to the site */
} tStationLocation;

/* The picking record; little-endian, 144 bytes. */
typedef struct tStationPick {
    int32_t i_num_stations;                       /* +0 not read: the count travels as the export's argument */
    int32_t i_dist_unit;                          /* +4 4 (mile) writes miles, anything else kilometres */
    int32_t i_elev_unit;                          /* +8 2 (feet) converts the elevations from metres */
    int32_t i_usecv;                              /* +12 spread measure: 1 deviation, 2 deviation / mean */
    float x_tolerance;                            /* +16 tolerance of the spread criterion */
    int32_t i_max_stations;                       /* +20 maximum count of the spread loop */
    int32_t i_num_selected;                       /* +24 out: picked count */
    int32_t i_selected_indexes[WSP_MAX_SELECTED]; /* +28 out: 1-based station numbers, nearest first */
    float x_weights[WSP_MAX_SELECTED];            /* +68 out: weights of the picked stations */
    float x_site_lat[3];                          /* +108 site latitude: degrees, minutes, seconds */
    float x_site_lon[3];                          /* +120 site longitude: degrees, minutes, seconds */
    float x_elevation;                            /* +132 out: weighted elevation */
    float x_elevation_range;                      /* +136 out: highest minus lowest picked elevation */
    int32_t ptr_error_record;                     /* +140 out, on failure: handle of the library's event record */
} tStationPick;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(tStationLocation) == 32, "tStationLocation is 32 bytes");
static_assert(sizeof(tStationPick) == 144, "tStationPick is 144 bytes");
#else
_Static_assert(sizeof(tStationLocation) == 32, "tStationLocation is 32 bytes");
_Static_assert(sizeof(tStationPick) == 144, "tStationPick is 144 bytes");
#endif

/* Picks and weights the stations nearest the record's site. stations: an array of at least
 * station_count rows of eight 32-bit floats (element size 4 or 32). Returns 1 or 3. */
int32_t Wspickn_Wrapper(tStationPick* ptr_ws_gen, ov_safearray** stations, int32_t station_count);

#ifdef __cplusplus
}
#endif

#endif /* OV_NUMERIC_ORF_WSP_H */
