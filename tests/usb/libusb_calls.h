// How often this test program started libusb and listed the bus: the
// program's own libusb_init and libusb_get_device_list stand in front of
// libusb's, count, and pass the call on.
#pragma once

namespace vx40::test {

struct LibusbCalls {
    int inits = 0;
    int listings = 0;
};

LibusbCalls libusb_calls();

} // namespace vx40::test
