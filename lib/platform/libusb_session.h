// The backend's libusb context: made on the first open of a card and given
// back when the last card handle is closed, so that a program with no card
// open holds no USB resources.
#pragma once

struct libusb_context;

namespace vx40::platform {

// The context with one more user, or nullptr when libusb cannot start on
// this machine (no USB at all).
libusb_context *acquire_usb_context();
// One user less; the last one ends the context.
void release_usb_context();

} // namespace vx40::platform
