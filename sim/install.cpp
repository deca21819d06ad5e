// The C interface: a simulated rack installed for the rest of the process.
#include <cstdio>
#include <memory>

#include "installed.h"
#include "rack.h"
#include "vx40_sim.h"

namespace {

// Lives until uninstalled; left alive at exit so that the library's own
// unload can still reset and close the simulated cards.
vx40::sim::Simulator *installed_rack = nullptr;

void put_message(char *message, size_t size, const char *text)
{
    if (message && size > 0)
        std::snprintf(message, size, "%s", text);
}

} // namespace

vx40::sim::Simulator *vx40::sim::installed_by_c_interface() { return installed_rack; }

extern "C" VX40SIM_API int VX40_Sim_Install(const char *rack, char *message, size_t message_size)
{
    std::unique_ptr<vx40::sim::Simulator> simulator;
    try {
        simulator = std::make_unique<vx40::sim::Simulator>(rack ? rack : "");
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
