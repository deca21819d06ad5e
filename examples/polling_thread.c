/* A polling thread: the library calls back every 50 ms on a thread of its
   own; the callback reads the inputs of the ML11 in slot A of card 1. The
   main thread leaves the card to the callback until ten readings are done,
   then stops the thread.
   polling_thread [--usb | RACK]   (default: a simulated "ML11-16-24") */
#include "example_cards.h"

#include <stdatomic.h>

static atomic_int readings;
static atomic_int failures;

/* Runs on the polling thread; Record.Bytes[0] is the card number. */
static void VX40_CALL on_period(VX40_PollRecord record)
{
    uint16_t inputs = 0;
    if (atomic_load(&readings) >= 10)
        return;
    if (!VX40_ML11_16Entrees(record.Bytes[0], 1, &inputs)) {
        atomic_fetch_add(&failures, 1);
        return;
    }
    printf("reading %d: inputs 0x%04X\n", atomic_load(&readings) + 1, inputs);
    fflush(stdout);
    atomic_fetch_add(&readings, 1);
}

int main(int argc, char **argv)
{
    if (!open_cards(argc, argv, "ML11-16-24"))
        return 1;
    ModuleInfo info;
    if (!VX40_GetInfosModule(1, 0, &info) || info.ModuleType[0] != VX40_TYPE_ML11 ||
        info.ChannelCode[0] != VX40_CHANNELS_16) {
        fprintf(stderr, "slot A of card 1 holds no ML11 with 16 inputs\n");
        VX40_CloseAll();
        return 1;
    }
    if (!VX40_Timer(1, on_period, 50)) {
        print_failure("VX40_Timer");
        VX40_CloseAll();
        return 1;
    }
    /* Ten seconds at most for ten periods of 50 ms: room for a busy machine. */
    for (int wait = 0; wait < 1000 && atomic_load(&readings) < 10 && atomic_load(&failures) == 0;
         ++wait)
        pause_ms(10);
    if (!VX40_Stop_Timer(1))
        print_failure("VX40_Stop_Timer");
    VX40_CloseAll();
    if (atomic_load(&failures) != 0 || atomic_load(&readings) < 10) {
        fprintf(stderr, "%d readings, %d failures\n", atomic_load(&readings),
                atomic_load(&failures));
        return 1;
    }
    return 0;
}
