// The USB ids under which the cards are looked for: the built-in list and
// the ids a program adds at run time (VX40_AddUsbId).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vx40::platform {

// Room for the ids added at run time, besides the built-in ones.
inline constexpr std::size_t kMaxAddedUsbIds = 16;

bool is_card_usb_id(uint16_t vendor, uint16_t product);

// Test hook: forgets the ids added at run time.
void forget_added_usb_ids();

} // namespace vx40::platform
