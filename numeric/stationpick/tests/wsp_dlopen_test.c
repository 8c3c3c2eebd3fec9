/* Binds Wspickn_Wrapper by name, as a C caller would, with the record and the station array's
 * descriptor built here. Prints "N passed, N failed". */
#include <dlfcn.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "numeric/stationpick/orf_wsp.h"

typedef int32_t (*pick_fn)(tStationPick*, ov_safearray**, int32_t);

static int passed, failed;

static void check(int ok, const char* what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        printf("FAILED: %s\n", what);
    }
}

/* Degrees of latitude north of the equator for a distance in km. */
static float north(double km) { return (float)(km / 6378.0 * 180.0 / 3.141592654); }

int main(void) {
    void* lib = dlopen(ORF_WSP_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        printf("cannot load %s: %s\n0 passed, 1 failed\n", ORF_WSP_PATH, dlerror());
        return 1;
    }
    pick_fn pick = (pick_fn)dlsym(lib, "Wspickn_Wrapper");
    check(pick != NULL, "Wspickn_Wrapper is exported");
    if (!pick) {
        printf("%d passed, %d failed\n", passed, failed);
        return 1;
    }

    /* Four rows of eight floats: 10, 20, 30 and 100 km north of a site at 0 N 0 E. */
    float rows[4][8];
    const double km[4] = {10, 20, 30, 100};
    memset(rows, 0, sizeof rows);
    for (int i = 0; i < 4; ++i) {
        rows[i][0] = north(km[i]);
        rows[i][6] = 100.0f * (float)(i + 1);
    }
    ov_safearray sa;
    memset(&sa, 0, sizeof sa);
    sa.dims = 2;
    sa.varType = 4;
    sa.elementSize = 4;
    sa.data = rows;
    sa.bounds[0].lowerBound = 1;
    sa.bounds[0].count = 8;
    sa.bounds[1].lowerBound = 1;
    sa.bounds[1].count = 4;
    ov_safearray* ref = &sa;

    /* The record by its byte offsets. */
    unsigned char raw[144];
    memset(raw, 0, sizeof raw);
    int32_t distUnit = 4, elevUnit = 7, usecv = 1, maxCount = 10;
    float tolerance = 0.2f;
    memcpy(raw + 4, &distUnit, 4);
    memcpy(raw + 8, &elevUnit, 4);
    memcpy(raw + 12, &usecv, 4);
    memcpy(raw + 16, &tolerance, 4);
    memcpy(raw + 20, &maxCount, 4);

    check(pick((tStationPick*)raw, &ref, 4) == 1, "the pick succeeds");
    int32_t count, first, errorRef;
    float weight0, elevation;
    memcpy(&count, raw + 24, 4);
    memcpy(&first, raw + 28, 4);
    memcpy(&weight0, raw + 68, 4);
    memcpy(&elevation, raw + 132, 4);
    memcpy(&errorRef, raw + 140, 4);
    check(count == 3, "three stations picked");
    check(first == 1, "nearest station first");
    check(fabsf(weight0 - (1.0f / 100) / (1.0f / 100 + 1.0f / 400 + 1.0f / 900)) < 1e-4f, "weight of the nearest");
    check(elevation > 100.0f && elevation < 200.0f, "weighted elevation");
    check(errorRef == 0, "no error reference on success");
    check(fabsf(rows[3][7] - (float)(100 * 0.6213712)) < 1e-3f, "distances in miles in the last slot");

    /* An undefined spread measure fails and hands back a reference to the event record. */
    usecv = 3;
    memcpy(raw + 12, &usecv, 4);
    memset(raw + 24, 0x7f, 4);
    check(pick((tStationPick*)raw, &ref, 4) == 3, "i_usecv 3 fails");
    memcpy(&count, raw + 24, 4);
    memcpy(&errorRef, raw + 140, 4);
    check(count == 0x7f7f7f7f, "the picked count is left as it was");
    check(errorRef >= 1000, "the error reference is a handle");

    check(pick(NULL, &ref, 4) == 3, "no record fails");

    dlclose(lib);
    printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
