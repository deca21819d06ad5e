/* A digital output loop: one lit output walks across the 16 outputs of the
   ML12 in slot A of card 1, three rounds.
   digital_outputs [--usb | RACK]   (default: a simulated "ML12-16-24") */
#include "example_cards.h"

int main(int argc, char **argv)
{
    if (!open_cards(argc, argv, "ML12-16-24"))
        return 1;
    ModuleInfo info;
    if (!VX40_GetInfosModule(1, 0, &info)) {
        print_failure("VX40_GetInfosModule");
        return 1;
    }
    const uint8_t slot = 1;
    if (info.ModuleType[slot - 1] != VX40_TYPE_ML12 ||
        info.ChannelCode[slot - 1] != VX40_CHANNELS_16) {
        fprintf(stderr, "slot A of card 1 holds no ML12 with 16 outputs\n");
        VX40_CloseAll();
        return 1;
    }
    for (int round = 0; round < 3; ++round) {
        for (int line = 0; line < 16; ++line) {
            const uint16_t word = (uint16_t)(1u << line);
            if (!VX40_ML12_16Sorties(1, slot, word)) {
                print_failure("VX40_ML12_16Sorties");
                VX40_CloseAll();
                return 1;
            }
            printf("outputs 0x%04X\n", word);
            pause_ms(20);
        }
    }
    VX40_ML12_16Sorties(1, slot, 0); /* all off again */
    VX40_CloseAll();
    return 0;
}
