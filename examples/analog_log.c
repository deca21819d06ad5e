/* An analog log: the eight inputs of the MR21 in slot A of card 1, read ten
   times 100 ms apart, as codes and volts (-10..10 V).
   analog_log [--usb | RACK]   (default: a simulated "MR21-20") */
#include "example_cards.h"

int main(int argc, char **argv)
{
    if (!open_cards(argc, argv, "MR21-20"))
        return 1;
    ModuleInfo info;
    if (!VX40_GetInfosModule(1, 0, &info) || info.ModuleType[0] != VX40_TYPE_MR21) {
        fprintf(stderr, "slot A of card 1 holds no MR21\n");
        VX40_CloseAll();
        return 1;
    }
    printf("reading;channel;code;volts\n");
    for (int reading = 1; reading <= 10; ++reading) {
        uint16_t codes[8];
        if (!VX40_MR21_Entrees(1, 1, codes)) {
            print_failure("VX40_MR21_Entrees");
            VX40_CloseAll();
            return 1;
        }
        for (int channel = 0; channel < 8; ++channel)
            printf("%d;%d;%u;%.3f\n", reading, channel + 1, codes[channel],
                   codes[channel] * 20.0 / 4095.0 - 10.0);
        pause_ms(100);
    }
    VX40_CloseAll();
    return 0;
}
