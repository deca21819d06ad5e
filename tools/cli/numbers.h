// Numbers on the command line: card and slot numbers, words, quantities.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx40::tool {

// An unsigned integer in decimal, hexadecimal (0x...) or binary (0b...);
// nullopt when the text is not one or exceeds `max`.
std::optional<uint64_t> parse_unsigned(std::string_view text, uint64_t max);

// A finite decimal number followed by a unit ("5V", "-2.5 V", "12mA").
struct Quantity {
    double value;
    std::string unit; // letters as written, never empty
};
std::optional<Quantity> parse_quantity(std::string_view text);

// CARD: 1..4. Throws UsageError.
uint8_t parse_card(std::string_view text);
// SLOT: A..H (either case) or 1..8. Throws UsageError.
uint8_t parse_slot(std::string_view text);

char slot_letter(uint8_t slot);

} // namespace vx40::tool
