// The C interface: a simulated rack installed for the rest of the process.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "installed.h"
#include "rack.h"
#include "vx40_sim.h"

namespace {

// Lives until uninstalled; left alive at exit so that the library's own
// unload can still reset and close the simulated cards.
vx40::sim::Simulator *installed_rack = nullptr;

// Copies as much of `text` as fits, ending before a whole UTF-8 character.
void put_message(char *message, size_t size, std::string_view text)
{
    if (!message || size == 0)
        return;
    std::size_t length = std::min(text.size(), size - 1);
    if (length < text.size())
        while (length > 0 && vx40::sim::continues_character(text[length]))
            --length;
    std::memcpy(message, text.data(), length);
    message[length] = '\0';
}

} // namespace

extern "C" VX40SIM_API int VX40_Sim_CheckRack(const char *rack, VX40_SimRackFault *fault)
{
    if (fault)
        *fault = VX40_SimRackFault{};
    try {
        vx40::sim::parse_rack(rack ? rack : "", VX40_SIM_MAX_CARDS);
        return 1;
    } catch (const vx40::sim::RackError &error) {
        if (fault)
            *fault = error.fault();
        return 0;
    }
}

extern "C" VX40SIM_API const char *VX40_Sim_ModelName(size_t index) { return vx40::sim::model_name(index); }

vx40::sim::Simulator *vx40::sim::installed_by_c_interface() { return installed_rack; }

extern "C" VX40SIM_API int VX40_Sim_Install(const char *rack, char *message, size_t message_size)
{
    const char *text = rack ? rack : "";
    std::unique_ptr<vx40::sim::Simulator> simulator;
    try {
        vx40::sim::parse_rack(text, VX40_SIM_MAX_CARDS); // a program's rack: the library's cards at most
        simulator = std::make_unique<vx40::sim::Simulator>(text);
    } catch (const vx40::sim::RackError &error) {
        put_message(message, message_size, error.what());
        return 0;
    }
    simulator->set_recording(false); // a demonstration may run for hours
    if (!simulator->try_install()) {
        put_message(message, message_size, vx40::sim::Simulator::kBusyMessage);
        return 0;
    }
    delete installed_rack;
    installed_rack = simulator.release();
    put_message(message, message_size, "");
    return 1;
}

extern "C" VX40SIM_API int VX40_Sim_Uninstall(void)
{
    if (!installed_rack)
        return 0;
    delete installed_rack; // uninstalls itself
    installed_rack = nullptr;
    return 1;
}

extern "C" VX40SIM_API const char *VX40_Sim_DemoRack(void) { return vx40::sim::kDemoRack; }
