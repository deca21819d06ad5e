// The module test behind "Test &A" .. "Test &H": the test window that fits
// the slot's type code, run modally with the card, the slot and the
// module's identification.
#pragma once

#include <cstdint>

#include "dialog.h"
#include "module_under_test.h"
#include "vx40.h"

namespace vx40::config {

enum class TestWindow {
    Digital,      // 0x01..0x10
    AnalogInput,  // 0x11..0x13, 0x17
    AnalogOutput, // 0x14..0x16
    Counter,      // 0x21..0x30
    TypeProblem,  // 0x00 and above 0x30: the type message
    None,         // 0x18..0x20: nothing at all
};

TestWindow test_window_for(uint8_t module_type);

// The slot's entry of `info` (slot 1..8), as its test window is given it.
ModuleUnderTest module_under_test(uint8_t card, uint8_t slot, const ModuleInfo &info);

// Reads the slot's entry of `info` and runs its test window with `opener`
// as parent.
void run_module_test(Dialog &opener, uint8_t card, uint8_t slot, const ModuleInfo &info);

} // namespace vx40::config
