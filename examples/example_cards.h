/* What the examples share: opening the cards, on a simulated rack unless
   the first argument is --usb, and a pause. Include it first. */
#ifndef EXAMPLE_CARDS_H
#define EXAMPLE_CARDS_H

#if !defined(_WIN32) && !defined(_POSIX_C_SOURCE)
#define _POSIX_C_SOURCE 200809L /* nanosleep */
#endif

#include <stdio.h>
#include <string.h>
#include <time.h>
#if defined(_WIN32)
#include <windows.h>
#endif

#include "vx40.h"
#include "vx40_sim.h"

/* The library's error code as a text: its name, or the system code. */
static void print_failure(const char *what)
{
    const uint32_t code = VX40_errors();
    const char *name = VX40_ErrorName(code);
    fprintf(stderr, "%s failed: %s (0x%08X)\n", what, name ? name : "system error",
            (unsigned)code);
}

/* Opens the cards: those on USB with --usb as first argument, otherwise a
   simulated rack, the one given as first argument or the example's own.
   Returns the number of cards, 0 after a message. */
static int open_cards(int argc, char **argv, const char *example_rack)
{
    if (argc < 2 || strcmp(argv[1], "--usb") != 0) {
        char message[200];
        if (!VX40_Sim_Install(argc > 1 ? argv[1] : example_rack, message, sizeof message)) {
            fprintf(stderr, "rack: %s\n", message);
            return 0;
        }
    }
    uint8_t count = 0;
    if (!VX40_OpenDevices(&count)) {
        print_failure("VX40_OpenDevices");
        return 0;
    }
    return count;
}

static void pause_ms(unsigned milliseconds)
{
#if defined(_WIN32)
    Sleep(milliseconds);
#else
    const struct timespec wait = {(time_t)(milliseconds / 1000),
                                  (long)(milliseconds % 1000) * 1000000L};
    nanosleep(&wait, NULL);
#endif
}

#endif
