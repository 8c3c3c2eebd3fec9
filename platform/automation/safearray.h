/* The array descriptor shared by C and C++ code: a fixed layout that exported C functions take
 * (usually as a pointer to a descriptor pointer) and that a C caller can fill in itself.
 *
 * Elements are stored contiguously, the first dimension varying fastest (column-major), so the
 * element at indices (i0, i1, ...) lies at offset
 *   ((i0 - bounds[0].lowerBound) + bounds[0].count * ((i1 - bounds[1].lowerBound) + ...)) * elementSize
 * from data. Element kinds use the automation type numbers (2 Integer, 3 Long, 4 Single, 5 Double,
 * 7 Date, 11 Boolean as a 16-bit 0 / -1, 17 Byte). Arrays of String (8) and Variant (12) hold C++
 * objects: C code may pass them on but must not read or write their elements. */
#ifndef OV_PLATFORM_AUTOMATION_SAFEARRAY_H
#define OV_PLATFORM_AUTOMATION_SAFEARRAY_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define OV_SAFEARRAY_MAX_DIMS 8

typedef struct ov_safearray_bound {
    int32_t lowerBound; /* index of the first element of this dimension */
    uint32_t count;     /* number of elements of this dimension */
} ov_safearray_bound;

typedef struct ov_safearray {
    uint16_t dims;        /* number of dimensions in use, 1 .. OV_SAFEARRAY_MAX_DIMS (0: no bounds yet) */
    uint16_t varType;     /* element kind (automation type number) */
    uint32_t elementSize; /* bytes per element */
    void* data;           /* first element; NULL when the array holds no elements */
    ov_safearray_bound bounds[OV_SAFEARRAY_MAX_DIMS]; /* bounds[0] is the first dimension */
} ov_safearray;

/* Total number of elements: the product of the dimensions' counts (0 without dimensions). */
static inline size_t ov_safearray_element_count(const ov_safearray* sa) {
    size_t n;
    uint16_t d;
    if (sa == NULL || sa->dims == 0) return 0;
    n = 1;
    for (d = 0; d < sa->dims; ++d) n *= sa->bounds[d].count;
    return n;
}

/* Upper bound of dimension d (0-based): lower bound + count - 1. */
static inline int32_t ov_safearray_upper_bound(const ov_safearray* sa, uint16_t d) {
    return (int32_t)((int64_t)sa->bounds[d].lowerBound + (int64_t)sa->bounds[d].count - 1);
}

/* Address of the element at the given indices (one per dimension), or NULL when an index is out
 * of its bounds. */
static inline void* ov_safearray_element_ptr(const ov_safearray* sa, const int32_t* indices) {
    size_t offset = 0, stride = 1;
    uint16_t d;
    if (sa == NULL || sa->data == NULL || sa->dims == 0) return NULL;
    for (d = 0; d < sa->dims; ++d) {
        int64_t rel = (int64_t)indices[d] - (int64_t)sa->bounds[d].lowerBound;
        if (rel < 0 || rel >= (int64_t)sa->bounds[d].count) return NULL;
        offset += (size_t)rel * stride;
        stride *= sa->bounds[d].count;
    }
    return (char*)sa->data + offset * sa->elementSize;
}

#ifdef __cplusplus
}
#endif

#endif /* OV_PLATFORM_AUTOMATION_SAFEARRAY_H */
