// The C interface's faults, module state and clock: the Simulator methods on
// the installed rack, with a result instead of an exception.
#include <algorithm>
#include <array>
#include <stdexcept>

#include "installed.h"
#include "vx40_sim.h"

namespace {

// Runs `action` on the installed rack: 1, or 0 when none is installed or it
// names a card or slot that is not there.
template <typename Action> int on_installed(Action action)
{
    vx40::sim::Simulator *simulator = vx40::sim::installed_by_c_interface();
    // Without a rack the action never runs, so a result pointer captured in it keeps its old
    // contents.
    if (!simulator)
        return 0;
    try {
        action(*simulator);
    } catch (const std::out_of_range &) {
        return 0;
    }
    return 1;
}

} // namespace

extern "C" VX40SIM_API int VX40_Sim_Unplug(int card)
{
    // Capturing by reference is sound here and below, because on_installed runs the action before
    // it returns and stores it nowhere.
    return on_installed([&](vx40::sim::Simulator &rack) { rack.unplug(card); });
}

extern "C" VX40SIM_API int VX40_Sim_Plug(int card)
{
    return on_installed([&](vx40::sim::Simulator &rack) { rack.plug(card); });
}

extern "C" VX40SIM_API int VX40_Sim_FailNextTransfer(int card, uint32_t system_code)
{
    return on_installed(
        [&](vx40::sim::Simulator &rack) { rack.fail_next_transfer(card, system_code); });
}

extern "C" VX40SIM_API int VX40_Sim_FailNextRead(int card, uint32_t system_code)
{
    return on_installed(
        [&](vx40::sim::Simulator &rack) { rack.fail_next_read(card, system_code); });
}

extern "C" VX40SIM_API int VX40_Sim_HoldInputs(int card, int slot, uint32_t levels)
{
    // The levels are handed on as they stand. Nothing is complemented here, so the caller gives
    // the word already in the form the card sends.
    return on_installed([&](vx40::sim::Simulator &rack) { rack.hold_inputs(card, slot, levels); });
}

extern "C" VX40SIM_API int VX40_Sim_HoldAnalogInputs(int card, int slot, const uint16_t codes[8])
{
    if (!codes)
        return 0;
    std::array<uint16_t, 8> held{};
    // Eight codes are read whatever the slot holds, and before the rack is looked up, so the
    // caller's array must have all eight.
    std::copy_n(codes, held.size(), held.begin());
    return on_installed(
        [&](vx40::sim::Simulator &rack) { rack.hold_analog_inputs(card, slot, held); });
}

extern "C" VX40SIM_API int VX40_Sim_OutputWord(int card, int slot, uint32_t *word)
{
    if (!word)
        return 0;
    // The assignment comes after output_word returns; if that throws for a bad card or slot, the
    // caller's word is unchanged.
    return on_installed([&](vx40::sim::Simulator &rack) { *word = rack.output_word(card, slot); });
}

extern "C" VX40SIM_API int VX40_Sim_AnalogOutputs(int card, int slot, uint16_t codes[4])
{
    if (!codes)
        return 0;
    return on_installed([&](vx40::sim::Simulator &rack) {
        // Fetched whole before the copy, so a throw leaves the caller's array untouched. On
        // success four codes are written, and the array needs room for them.
        const auto outputs = rack.analog_outputs(card, slot);
        std::copy(outputs.begin(), outputs.end(), codes);
    });
}

extern "C" VX40SIM_API int VX40_Sim_Configuration(int card, int slot, uint8_t *configuration)
{
    if (!configuration)
        return 0;
    return on_installed(
        [&](vx40::sim::Simulator &rack) { *configuration = rack.configuration(card, slot); });
}

extern "C" VX40SIM_API int VX40_Sim_SetTime(double seconds)
{
    // Time belongs to the rack as a whole, so no card is named.
    return on_installed([&](vx40::sim::Simulator &rack) { rack.set_time(seconds); });
}
