/* Binds ui_doevent by name, as a C caller would. Prints "N passed, N failed". */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>

typedef int32_t (*pump_fn)(void);

int main(void) {
    int passed = 0, failed = 0;
    void* lib = dlopen(OVPUMPLIB_PATH, RTLD_NOW | RTLD_LOCAL);
    /* Without the library no check can run, so this path prints its own tally and ends. */
    if (!lib) {
        printf("cannot load %s: %s\n0 passed, 1 failed\n", OVPUMPLIB_PATH, dlerror());
        return 1;
    }
    pump_fn pump = (pump_fn)dlsym(lib, "ui_doevent");
    if (pump != NULL) ++passed;
    else {
        ++failed;
        printf("FAILED: ui_doevent is exported\n");
    }
    /* A missing symbol counts as one failure and skips the call. This program sets no yield hook,
       so the pump is expected to return 0. */
    if (pump != NULL) {
        if (pump() == 0) ++passed;
        else {
            ++failed;
            printf("FAILED: no hook gives 0\n");
        }
    }
    dlclose(lib);
    printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
