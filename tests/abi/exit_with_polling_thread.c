/* A program that ends while a card's polling thread runs: by returning from
   main ("main"), or by calling exit() from the polling callback ("callback").
   The library's unload must neither crash nor hang; the exit code is 0. */
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "vx40.h"
#include "vx40_sim.h"

static atomic_int polls;
static int exit_in_callback;

static void VX40_CALL on_poll(VX40_PollRecord record)
{
    (void)record;
    if (atomic_fetch_add(&polls, 1) >= 2 && exit_in_callback)
        exit(0);
}

int main(int argc, char **argv)
{
    exit_in_callback = argc > 1 && strcmp(argv[1], "callback") == 0;
    char message[200];
    uint8_t count = 0;
    if (!VX40_Sim_Install("ML11-16-24", message, sizeof message) || !VX40_OpenDevices(&count) ||
        !VX40_Timer(1, on_poll, 1)) {
        fprintf(stderr, "exit_with_polling_thread: set-up failed (0x%08X)\n",
                (unsigned)VX40_errors());
        return 2;
    }
    const struct timespec pause = {0, 1000000};
    while (atomic_load(&polls) < 3 || exit_in_callback)
        nanosleep(&pause, NULL);
    return 0;
}
