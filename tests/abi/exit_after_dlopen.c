/* A program that loads the library at run time (as plug-in hosts and
   interpreters do) and ends while a card's polling thread runs: by returning
   from main ("main") or by calling exit() from the polling callback
   ("callback"). It must end at once with its own exit code, and no callback
   may run once the process has begun to exit.

   The exit handler registered first runs last: from then on a callback is
   a fault. Arguments: MODE LIBRARY SIMULATOR_LIBRARY. */
#define _POSIX_C_SOURCE 200809L
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "vx40.h"

enum { kExitCode = 7, kLateCallback = 3, kSetUpFailed = 2 };

static atomic_int polls;
static atomic_int exiting;
static int exit_in_callback;

static void at_exit_end(void) { atomic_store(&exiting, 1); }

static void VX40_CALL on_poll(VX40_PollRecord record)
{
    (void)record;
    if (atomic_load(&exiting)) {
        static const char message[] = "exit_after_dlopen: a callback ran during exit\n";
        (void)!write(2, message, sizeof message - 1);
        _exit(kLateCallback);
    }
    if (atomic_fetch_add(&polls, 1) >= 2 && exit_in_callback)
        exit(kExitCode);
}

/* Sets the function pointer at `function` to the library's symbol. */
static void bind(void *library, const char *name, void *function, size_t size)
{
    void *found = dlsym(library, name);
    if (!found || size != sizeof found) {
        fprintf(stderr, "exit_after_dlopen: %s: %s\n", name, dlerror());
        exit(kSetUpFailed);
    }
    memcpy(function, &found, size);
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: exit_after_dlopen main|callback LIBRARY SIMULATOR\n");
        return kSetUpFailed;
    }
    exit_in_callback = strcmp(argv[1], "callback") == 0;
    atexit(at_exit_end);
    void *library = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
    void *simulator = dlopen(argv[3], RTLD_NOW | RTLD_LOCAL);
    if (!library || !simulator) {
        fprintf(stderr, "exit_after_dlopen: %s\n", dlerror());
        return kSetUpFailed;
    }
    int (*install)(const char *, char *, size_t);
    int (VX40_CALL *open_devices)(uint8_t *);
    int (VX40_CALL *timer)(uint8_t, VX40_PollCallback, uint32_t);
    uint32_t (VX40_CALL *errors)(void);
    bind(simulator, "VX40_Sim_Install", &install, sizeof install);
    bind(library, "VX40_OpenDevices", &open_devices, sizeof open_devices);
    bind(library, "VX40_Timer", &timer, sizeof timer);
    bind(library, "VX40_errors", &errors, sizeof errors);

    char message[200];
    uint8_t count = 0;
    if (!install("ML11-16-24", message, sizeof message) || !open_devices(&count) ||
        !timer(1, on_poll, 20)) {
        fprintf(stderr, "exit_after_dlopen: set-up failed (0x%08X)\n", (unsigned)errors());
        return kSetUpFailed;
    }
    const struct timespec pause = {0, 1000000};
    while (atomic_load(&polls) < 3 || exit_in_callback)
        nanosleep(&pause, NULL);
    return kExitCode;
}
