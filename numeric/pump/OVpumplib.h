/* Export of the message-pump library libOVpumplib.so. */
#ifndef OV_NUMERIC_OVPUMPLIB_H
#define OV_NUMERIC_OVPUMPLIB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Lets the events waiting for the calling (user-interface) thread run, through the process's
 * yield hook. Returns non-zero when the hook stopped at a request to quit, which stays pending
 * for the program's own event loop; 0 otherwise, and at once when no hook is set. */
int32_t ui_doevent(void);

#ifdef __cplusplus
}
#endif

#endif /* OV_NUMERIC_OVPUMPLIB_H */
