// Opening a module test window on a module of the simulated rack.
#pragma once

#include "config_support.h"
#include "module_under_test.h"

namespace vx40::config::test {

// Opens and identifies every card of the rack, as the main window does.
inline void open_cards()
{
    uint8_t count = 0;
    QVERIFY(VX40_OpenDevices(&count) != 0);
    ModuleInfo info{};
    for (uint8_t card = 1; card <= count; ++card)
        QVERIFY(VX40_GetInfosModule(card, 0, &info) != 0);
}

inline ModuleUnderTest module_at(uint8_t card, uint8_t slot, uint8_t type, uint8_t channels,
                                 const char *model = "", const char *description = "")
{
    return {card, slot, type, channels, QString::fromUtf8(model), QString::fromUtf8(description)};
}

// The bulk writes on the command pipe since the log was last cleared.
inline std::vector<std::vector<uint8_t>> commands_sent(const SimulatedRack &rack)
{
    std::vector<std::vector<uint8_t>> sent;
    for (const sim::Exchange &exchange : rack.exchanges_of(sim::Exchange::Kind::BulkWrite))
        if (exchange.pipe == VX40_PIPE_COMMANDS)
            sent.push_back(exchange.bytes);
    return sent;
}

// An immediate write record of slot 1..8: header, then the word least significant byte first.
inline std::vector<uint8_t> write_record(uint8_t slot, uint32_t word)
{
    return {static_cast<uint8_t>(0x80 | (slot - 1) << 4), static_cast<uint8_t>(word),
            static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
}

} // namespace vx40::config::test
