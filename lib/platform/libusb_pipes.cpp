/*
 * Picks one alternate setting out of a configuration descriptor and copies its endpoints into a
 * list whose index is the pipe number.
 */
#include "libusb_pipes.h"

#include <libusb.h>

namespace vx40::platform {

// The result points into config and is valid only until the caller frees that descriptor; pipes_of
// copies what it needs.
const libusb_interface_descriptor *find_setting(const libusb_config_descriptor &config,
                                                uint8_t interface_number, uint8_t alternate)
{
    for (int i = 0; i < config.bNumInterfaces; ++i) {
        const libusb_interface &interface = config.interface[i];
        for (int s = 0; s < interface.num_altsetting; ++s) {
            // The match uses the numbers in the descriptor, not the positions i and s.
            const libusb_interface_descriptor &setting = interface.altsetting[s];
            if (setting.bInterfaceNumber == interface_number &&
                setting.bAlternateSetting == alternate)
                return &setting;
        }
    }
    return nullptr;
}

std::vector<Pipe> pipes_of(const libusb_interface_descriptor &setting)
{
    std::vector<Pipe> pipes;
    for (int e = 0; e < setting.bNumEndpoints; ++e)
        pipes.push_back({setting.endpoint[e].bEndpointAddress, setting.endpoint[e].bmAttributes});
    return pipes;
}

} // namespace vx40::platform
