/* Exports of the unit library liborf_unitcv.so, for C and C++ callers that bind them by name.
 * Both return 1 for success and 3 for failure. */
#ifndef OV_NUMERIC_ORF_UNITCV_H
#define OV_NUMERIC_ORF_UNITCV_H

#include <stdint.h>

#include "platform/automation/safearray.h"

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)
/* One value to convert; little-endian, 20 bytes. */
typedef struct tUnitConversion {
    int32_t iOldUnit;  /* +0 unit id of the given value */
    int32_t iNewUnit;  /* +4 unit id wanted */
    int32_t iReserved; /* +8 not read; callers pass 0 */
    float xOldValue;   /* +12 the value */
    float xNewValue;   /* +16 the converted value; written only on success */
} tUnitConversion;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(tUnitConversion) == 20, "tUnitConversion is 20 bytes");
#else
_Static_assert(sizeof(tUnitConversion) == 20, "tUnitConversion is 20 bytes");
#endif

/* Converts xOldValue from iOldUnit to iNewUnit into xNewValue. */
int32_t unit_conv_wrapper(tUnitConversion* record);

/* Converts iCount single-precision elements from iOldUnit to iNewUnit: iMode 1 writes them into
 * the target array, any other mode converts the source array in place. iEventLog is accepted
 * and not used. */
int32_t unit_conv_arrwrapper(int32_t iMode, int32_t iOldUnit, int32_t iNewUnit, int32_t iCount, int32_t iEventLog,
                             ov_safearray** ptrOldValArr, ov_safearray** ptrNewValArr);

#ifdef __cplusplus
}
#endif

#endif /* OV_NUMERIC_ORF_UNITCV_H */
