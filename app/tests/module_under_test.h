// What every module test window is given by its opener before it runs.
#pragma once

#include <QString>

#include <cstdint>

namespace vx40::config {

struct ModuleUnderTest {
    uint8_t CardNumber = 0;
    uint8_t SlotNumber = 0;
    uint8_t ModuleType = 0;
    uint8_t ChannelCode = 0;
    QString ModelName;
    QString Description;
};

} // namespace vx40::config
