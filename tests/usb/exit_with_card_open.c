/* Opens the cards through the platform's own driver, identifies card 1 and
   ends the process with the cards still open: the library's unload must
   reset and close them. Exit code 0 when the card was opened. */
#include <stdio.h>

#include "vx40.h"

int main(void)
{
    uint8_t count = 0;
    ModuleInfo info;
    if (!VX40_OpenDevices(&count) || !VX40_GetInfosModule(1, 0, &info)) {
        fprintf(stderr, "exit_with_card_open: error 0x%08X\n", (unsigned)VX40_errors());
        return 1;
    }
    return 0;
}
