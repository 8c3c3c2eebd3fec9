/* The records as a C caller fills them, field by field at their byte offsets. Compiled as C, so
 * that the library's header and its layout asserts are also checked by a C compiler. */
#include <string.h>

#include "engine/longterm/traffic/axleconv.h"
#include "engine/longterm/traffic/tests/records_by_offset.h"

static void put_int(unsigned char* record, size_t offset, int32_t value) { memcpy(record + offset, &value, 4); }
static void put_float(unsigned char* record, size_t offset, float value) { memcpy(record + offset, &value, 4); }

float float_at(const unsigned char* record, size_t offset) {
    float value;
    memcpy(&value, record + offset, 4);
    return value;
}

void fill_by_offset(unsigned char* parameters, unsigned char* loading, float esal) {
    memset(parameters, 0, sizeof(esalcv_parameters));
    memset(loading, 0, sizeof(esalcv_loading));
    for (size_t m = 0; m < 12; ++m) put_float(parameters, 236 + 4 * m, 8.33f);
    put_int(loading, 0, 2);
    put_int(loading, 4, 2);        /* concrete surface */
    put_float(loading, 8, 3.0f);   /* SN */
    put_float(loading, 16, 10.0f); /* D */
    put_float(loading, 24, 2.5f);  /* pt */
    put_int(loading, 32, 2);       /* annual spectra */
    put_int(loading, 36, 2);
    put_float(loading, 40, esal);
    put_float(loading, 2208, 100.0f); /* tyre pressure */
}
