// The layouts of the simulator's demo rack, as identification reports them.
#pragma once

#include "rack.h"
#include "vx40.h"

namespace vx40::gateway::testing {

// Card 1: ML11-16, ML12-16, ML13, ML14, ML15-8, ML15-16, MQ31, empty.
// Card 2: MR21, MR22, MR23, MR27, MR24, MR25, MR26, MQ32.
inline CardLayout demo_layout(int card)
{
    static const uint8_t types[2][8] = {{0x01, 0x02, 0x03, 0x04, 0x05, 0x05, 0x21, 0x00},
                                        {0x11, 0x12, 0x13, 0x17, 0x14, 0x15, 0x16, 0x22}};
    static const uint8_t channels[2][8] = {{0x16, 0x16, 0x00, 0x00, 0x08, 0x16, 0x00, 0xFF},
                                           {0, 0, 0, 0, 0, 0, 0, 0}};
    ModuleInfo info{};
    info.ModuleCount = 8;
    for (int s = 0; s < 8; ++s) {
        info.ModuleType[s] = types[card - 1][s];
        info.ChannelCode[s] = channels[card - 1][s];
        info.RangeCode[s] = 0x24;
    }
    return layout_of(info);
}

} // namespace vx40::gateway::testing
