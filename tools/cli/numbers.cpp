#include "numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "failures.h"

namespace vx40::tool {

std::optional<uint64_t> parse_unsigned(std::string_view text, uint64_t max)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
        base = 2;
        text.remove_prefix(2);
    }
    // from_chars would take a sign; the digits alone are wanted.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return std::nullopt;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc{} || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

std::optional<Quantity> parse_quantity(std::string_view text)
{
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc{} || !std::isfinite(value))
        return std::nullopt;
    std::string_view unit = text.substr(static_cast<std::size_t>(end - text.data()));
    if (!unit.empty() && unit[0] == ' ')
        unit.remove_prefix(1);
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    if (unit.empty() || !std::ranges::all_of(unit, letter))
        return std::nullopt;
    return Quantity{value, std::string(unit)};
}

uint8_t parse_card(std::string_view text)
{
    const auto card = parse_unsigned(text, 4);
    if (!card || *card == 0)
        throw UsageError("CARD must be 1 to 4, not '" + std::string(text) + "'");
    return static_cast<uint8_t>(*card);
}

uint8_t parse_slot(std::string_view text)
{
    if (text.size() == 1) {
        const char c = text[0];
        if (c >= 'A' && c <= 'H')
            return static_cast<uint8_t>(c - 'A' + 1);
        if (c >= 'a' && c <= 'h')
            return static_cast<uint8_t>(c - 'a' + 1);
        if (c >= '1' && c <= '8')
            return static_cast<uint8_t>(c - '0');
    }
    throw UsageError("SLOT must be A to H or 1 to 8, not '" + std::string(text) + "'");
}

char slot_letter(uint8_t slot) { return static_cast<char>('A' + slot - 1); }

} // namespace vx40::tool
