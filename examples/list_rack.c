/* Opens the cards of the simulated demo rack (or of the rack text given as
   the first argument) and prints, per card, the module in each slot. With
   --usb, the cards connected to this computer instead. */
#include <stdio.h>
#include <string.h>

#include "cp1252_utf8.h"
#include "vx40.h"
#include "vx40_sim.h"

static void print_cp1252(const char *text)
{
    for (const unsigned char *c = (const unsigned char *)text; *c; ++c) {
        char utf8[3];
        fwrite(utf8, 1, (size_t)utf8_of_cp1252(*c, utf8), stdout);
    }
}

int main(int argc, char **argv)
{
    char message[200];
    const int real_cards = argc > 1 && strcmp(argv[1], "--usb") == 0;
    if (!real_cards && !VX40_Sim_Install(argc > 1 ? argv[1] : "", message, sizeof message)) {
        fprintf(stderr, "list_rack: %s\n", message);
        return 2;
    }
    uint8_t count = 0;
    if (!VX40_OpenDevices(&count)) {
        fprintf(stderr, "list_rack: no card opened (error 0x%08X)\n", (unsigned)VX40_errors());
        char device[64];
        const uint32_t reason = VX40_LastOpenFailure(device, sizeof device);
        if (reason != 0)
            fprintf(stderr, "list_rack: a card at %s could not be opened: %s\n", device,
                    strerror((int)reason));
        return 1;
    }
    for (uint8_t card = 1; card <= count; ++card) {
        ModuleInfo info;
        printf("VX40 - %u\n", card);
        if (!VX40_GetInfosModule(card, 0, &info)) {
            printf("  identification failed (error 0x%08X)\n", (unsigned)VX40_errors());
            continue;
        }
        for (int slot = 0; slot < info.ModuleCount; ++slot) {
            printf("  Module %c  %-11s ", 'A' + slot, info.ModelName[slot]);
            print_cp1252(info.Description[slot]);
            putchar('\n');
        }
    }
    VX40_CloseAll();
    return 0;
}
