// The rack text: which simulated cards exist and what sits in their slots.
//
// Cards are separated by ';', the slots A..H of a card by ','. A slot is a
// model name ("ML11-16-24", "MQ31", ...), '-' or "Vide" for an empty slot, or
// three hexadecimal identification bytes such as "01:10:24". Missing slots
// are empty; a card with nothing in it stands between two ';', and nothing
// after the last ';' is refused. An empty text means the demo rack.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "modules.h"
#include "vx40_sim.h"

namespace vx40::sim {

using CardLayout = std::array<Identity, 8>;

// The driver devices "\\.\Ezusb-0" .. "\\.\Ezusb-31": one card each at most.
inline constexpr std::size_t kMaxDevices = 32;

// The rack, card by card, of at most `max_cards` cards; throws RackError
// with the first fault, its English message naming the card and slot.
std::vector<CardLayout> parse_rack(std::string_view text, std::size_t max_cards = kMaxDevices);

// The model names a slot may hold, in catalogue order; nullptr after the last.
const char *model_name(std::size_t index);

// A byte inside a UTF-8 character, after its first: no place to cut a text.
inline bool continues_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Two cards that between them hold every family of module.
extern const char *const kDemoRack;

} // namespace vx40::sim
