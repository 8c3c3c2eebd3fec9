#ifndef OV_ENGINE_LONGTERM_TRAFFIC_TESTS_RECORDS_BY_OFFSET_H
#define OV_ENGINE_LONGTERM_TRAFFIC_TESTS_RECORDS_BY_OFFSET_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The document model's distribution and loading records for a conversion of the given ESALs on
 * a 10-inch concrete slab, pt 2.5, annual spectra. */
void fill_by_offset(unsigned char* parameters, unsigned char* loading, float esal);
/* The 32-bit real at a byte offset of a record. */
float float_at(const unsigned char* record, size_t offset);

#ifdef __cplusplus
}
#endif

#endif
