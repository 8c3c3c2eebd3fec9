/* Binds the unit library's exports by name, as a C caller would, with records and array
 * descriptors built here. Prints "N passed, N failed". */
#include <dlfcn.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "numeric/unitconv/orf_unitcv.h"

/* Returns 1 on success and 3 on failure; the new value comes back in the record. */
typedef int32_t (*wrapper_fn)(tUnitConversion*);
/* The arguments are mode, old unit, new unit, element count, a value passed here as 0, then source
   and target. */
typedef int32_t (*arrwrapper_fn)(int32_t, int32_t, int32_t, int32_t, int32_t, ov_safearray**, ov_safearray**);

static int passed, failed;

/* A failed check is counted and printed but does not stop the run, so one run reports them all. */
static void check(int ok, const char* what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        printf("FAILED: %s\n", what);
    }
}

/* The descriptor borrows data, which must outlive it; fields not set here are zero. Type 4 with
   4-byte elements describes float. */
static ov_safearray floats(float* data, uint32_t count) {
    ov_safearray sa;
    memset(&sa, 0, sizeof sa);
    sa.dims = 1;
    sa.varType = 4;
    sa.elementSize = 4;
    sa.data = data;
    sa.bounds[0].lowerBound = 0;
    sa.bounds[0].count = count;
    return sa;
}

int main(void) {
    /* RTLD_NOW resolves the library's functions here, so a missing one shows up as a load error
       and not in the middle of a check. */
    void* lib = dlopen(ORF_UNITCV_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        printf("cannot load %s: %s\n0 passed, 1 failed\n", ORF_UNITCV_PATH, dlerror());
        return 1;
    }
    wrapper_fn wrapper = (wrapper_fn)dlsym(lib, "unit_conv_wrapper");
    arrwrapper_fn arrwrapper = (arrwrapper_fn)dlsym(lib, "unit_conv_arrwrapper");
    check(wrapper != NULL, "unit_conv_wrapper is exported");
    check(arrwrapper != NULL, "unit_conv_arrwrapper is exported");
    check(dlsym(lib, "UNIT_CONV_CAL") == NULL, "module routines stay hidden");
    /* Calling through a null pointer would crash before the summary line is printed. */
    if (!wrapper || !arrwrapper) {
        printf("%d passed, %d failed\n", passed, failed);
        return 1;
    }

    /* The record by its byte offsets. */
    unsigned char raw[20];
    int32_t from = 16, to = 19, reserved = 0;
    float value = 1.0f, untouched = -1.0f, result;
    /* The offsets are written out by hand so that a moved or resized field in the header's record
       makes this check fail. */
    memcpy(raw + 0, &from, 4);
    memcpy(raw + 4, &to, 4);
    memcpy(raw + 8, &reserved, 4);
    memcpy(raw + 12, &value, 4);
    memcpy(raw + 16, &untouched, 4);
    check(wrapper((tUnitConversion*)raw) == 1, "psi to kPa succeeds");
    memcpy(&result, raw + 16, 4);
    check(fabsf(result - 6.894757f) < 1e-5f, "psi to kPa gives 6.894757");

    tUnitConversion bad = {66, 67, 0, 1.0f, -1.0f};
    check(wrapper(&bad) == 3, "stoke to ft/ft fails");
    check(bad.xNewValue == -1.0f, "a failed conversion leaves xNewValue");

    /* Arrays: mode 1 into a target, with a failure at the third element. */
    float src[4] = {1.0f, 2.0f, NAN, 4.0f};
    float dst[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    ov_safearray a = floats(src, 4), b = floats(dst, 4);
    /* The export takes the address of a descriptor pointer, hence these two variables. */
    ov_safearray *pa = &a, *pb = &b;
    check(arrwrapper(1, 1, 6, 4, 0, &pa, &pb) == 3, "array with a bad element fails");
    check(fabsf(dst[0] - 2.54f) < 1e-6f && fabsf(dst[1] - 5.08f) < 1e-6f, "elements before it converted");
    /* The array drivers leave NaN in a failed element; here the target keeps its old 0. */
    check(dst[2] == 0.0f && dst[3] == 0.0f, "the failing element and those after it untouched");

    /* Mode 2 in place. */
    float temps[2] = {212.0f, 32.0f};
    ov_safearray t = floats(temps, 2);
    ov_safearray* pt = &t;
    /* Source and target are the same descriptor, so each result overwrites its input: 212 becomes
       100 and 32 becomes 0. */
    check(arrwrapper(2, 35, 33, 2, 0, &pt, &pt) == 1, "in-place conversion succeeds");
    check(fabsf(temps[0] - 100.0f) < 1e-4f && fabsf(temps[1]) < 1e-5f, "in-place values converted");

    /* Both function pointers are invalid from here on. */
    dlclose(lib);
    printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
