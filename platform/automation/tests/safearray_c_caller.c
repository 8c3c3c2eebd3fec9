/* A C caller that builds an array descriptor itself and reads one through the helpers. */
#include "platform/automation/safearray.h"

static float values[6] = {1, 2, 3, 4, 5, 6};

/* A 3 x 2 Single array over a static buffer, bounds (1 To 3, 0 To 1). */
ov_safearray c_caller_make_single_array(void) {
    ov_safearray sa = {0};
    sa.dims = 2;
    sa.varType = 4;
    sa.elementSize = sizeof(float);
    sa.data = values;
    sa.bounds[0].lowerBound = 1;
    sa.bounds[0].count = 3;
    sa.bounds[1].lowerBound = 0;
    sa.bounds[1].count = 2;
    return sa;
}

/* The sum of all elements of a Double array reached through a pointer to its descriptor pointer,
 * or -1 when it is no Double array. */
double c_caller_sum_doubles(ov_safearray** ref) {
    const ov_safearray* sa = *ref;
    size_t i, n;
    double sum = 0;
    if (sa == NULL || sa->varType != 5 || sa->elementSize != sizeof(double)) return -1;
    n = ov_safearray_element_count(sa);
    for (i = 0; i < n; ++i) sum += ((const double*)sa->data)[i];
    return sum;
}

/* Element (i, j) of a two-dimensional Single array, or -1 outside the bounds. */
float c_caller_single_at(const ov_safearray* sa, int32_t i, int32_t j) {
    int32_t idx[2];
    const float* p;
    idx[0] = i;
    idx[1] = j;
    p = (const float*)ov_safearray_element_ptr(sa, idx);
    return p ? *p : -1.0f;
}
