/* Frame mode: several module operations in one USB transfer each way. Each
   cycle sets the ML12's outputs, asks for the ML11's inputs and for channels
   1 and 2 of the MR21, sends the frame, reads the answer and takes out the
   values. The card answers 4 bytes per read request and places each answer
   by slot, so the modules read stand in the first slots.
   frame_cycle [--usb | RACK]
   (default: a simulated "ML11-16-24,MR21-20,ML12-16-24", slots A, B and C) */
#include "example_cards.h"

static int cycle(uint16_t outputs, uint16_t *inputs, uint16_t *codes)
{
    /* Queue: nothing is sent before VX40_Transmit. */
    return VX40_ResetWriteTrame(1) && VX40_ResetReadTrame(1) &&
           VX40_ML12_Set16Sorties(1, 3, outputs) && VX40_ML11_SetRecover(1, 1) &&
           VX40_MR21_SetRecover(1, 2, 1, 2) &&
           /* One transfer out, one back. */
           VX40_Transmit(1) && VX40_Receive(1) &&
           /* The answers, by slot. Frame-mode digital inputs come as the card
              sends them: 0 = active. */
           VX40_ML11_Get16Entrees(1, 1, inputs) && VX40_MR21_GetEntrees(1, 2, codes);
}

int main(int argc, char **argv)
{
    if (!open_cards(argc, argv, "ML11-16-24,MR21-20,ML12-16-24"))
        return 1;
    ModuleInfo info;
    if (!VX40_GetInfosModule(1, 0, &info) || info.ModuleType[0] != VX40_TYPE_ML11 ||
        info.ModuleType[1] != VX40_TYPE_MR21 || info.ModuleType[2] != VX40_TYPE_ML12) {
        fprintf(stderr, "card 1 holds no ML11, MR21 and ML12 in slots A, B and C\n");
        VX40_CloseAll();
        return 1;
    }
    for (int n = 0; n < 8; ++n) {
        uint16_t inputs = 0, codes[2] = {0, 0};
        const uint16_t outputs = (uint16_t)(0x0101u << n);
        if (!cycle(outputs, &inputs, codes)) {
            print_failure("frame cycle");
            VX40_CloseAll();
            return 1;
        }
        printf("cycle %d: outputs 0x%04X, inputs 0x%04X (active 0x%04X), MR21 E1 %u, E2 %u\n", n,
               outputs, inputs, (uint16_t)~inputs, codes[0], codes[1]);
        pause_ms(20);
    }
    VX40_CloseAll();
    return 0;
}
