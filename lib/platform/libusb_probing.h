// The cards on the bus as the current probing saw them.
#pragma once

#include <optional>

struct libusb_device;

namespace vx40::platform {

// Nothing when no probing is under way on this thread. Otherwise the
// index-th card of the probing's one listing of the bus (made at its first
// call), with a reference for the caller, or nullptr when there is no such
// card or no USB at all.
std::optional<libusb_device *> card_from_probing(int index);

} // namespace vx40::platform
