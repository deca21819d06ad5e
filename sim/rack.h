// The rack text: which simulated cards exist and what sits in their slots.
//
// Cards are separated by ';', the slots A..H of a card by ','. A slot is a
// model name ("ML11-16-24", "MQ31", ...), '-' or "Vide" for an empty slot, or
// three hexadecimal identification bytes such as "01:10:24". Missing slots
// are empty. An empty text means the demo rack.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "modules.h"

namespace vx40::sim {

using CardLayout = std::array<Identity, 8>;

// The driver devices "\\.\Ezusb-0" .. "\\.\Ezusb-31": one card each at most.
inline constexpr std::size_t kMaxDevices = 32;

// The rack, card by card; throws RackError with a message that names the
// card and slot of the first bad entry.
std::vector<CardLayout> parse_rack(std::string_view text);

// Two cards that between them hold every family of module.
extern const char *const kDemoRack;

} // namespace vx40::sim
