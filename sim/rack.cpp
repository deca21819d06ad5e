#include "rack.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "vx40.h"
#include "vx40_sim.h"

namespace vx40::sim {

const char *const kDemoRack = "ML11-16-24,ML12-16-24,ML13-24,ML14-5,ML15-8-24,ML15-16-24,MQ31,Vide;"
                              "MR21-20,MR22-05,MR23,MR27,MR24-10,MR25-20,MR26,MQ32";

namespace {

struct ModelEntry {
    std::string_view name;
    Identity identity;
};

constexpr ModelEntry kModels[] = {
    {"ML11-16-24", {VX40_TYPE_ML11, VX40_CHANNELS_16, VX40_RANGE_24V}},
    {"ML11-8-24", {VX40_TYPE_ML11, VX40_CHANNELS_8, VX40_RANGE_24V}},
    {"ML12-16-24", {VX40_TYPE_ML12, VX40_CHANNELS_16, VX40_RANGE_24V}},
    {"ML12-8-24", {VX40_TYPE_ML12, VX40_CHANNELS_8, VX40_RANGE_24V}},
    {"ML13-24", {VX40_TYPE_ML13, VX40_CHANNELS_NONE, VX40_RANGE_24V}},
    {"ML14-5", {VX40_TYPE_ML14, VX40_CHANNELS_NONE, VX40_RANGE_ML14}},
    {"ML15-8-24", {VX40_TYPE_ML15, VX40_CHANNELS_8, VX40_RANGE_24V}},
    {"ML15-16-24", {VX40_TYPE_ML15, VX40_CHANNELS_16, VX40_RANGE_24V}},
    {"MR21-20", {VX40_TYPE_MR21, VX40_CHANNELS_NONE, VX40_RANGE_MR21}},
    {"MR22-05", {VX40_TYPE_MR22, VX40_CHANNELS_NONE, VX40_RANGE_MR22}},
    {"MR23", {VX40_TYPE_MR23, VX40_CHANNELS_NONE, VX40_RANGE_NONE}},
    {"MR24-10", {VX40_TYPE_MR24, VX40_CHANNELS_NONE, VX40_RANGE_MR24}},
    {"MR25-20", {VX40_TYPE_MR25, VX40_CHANNELS_NONE, VX40_RANGE_MR25}},
    {"MR26", {VX40_TYPE_MR26, VX40_CHANNELS_NONE, VX40_RANGE_NONE}},
    {"MR27", {VX40_TYPE_MR27, VX40_CHANNELS_NONE, VX40_RANGE_MR27}},
    {"MQ31", {VX40_TYPE_MQ31, VX40_CHANNELS_NONE, VX40_RANGE_NONE}},
    {"MQ32", {VX40_TYPE_MQ32, VX40_CHANNELS_NONE, VX40_RANGE_NONE}},
    {"MQ33", {VX40_TYPE_MQ33, VX40_CHANNELS_NONE, VX40_RANGE_NONE}},
    {"MQ34", {VX40_TYPE_MQ34, VX40_CHANNELS_NONE, VX40_RANGE_NONE}},
};

std::string_view trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

bool parse_hex_byte(std::string_view text, uint8_t &value)
{
    if (text.size() != 2)
        return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

bool parse_identification_bytes(std::string_view text, Identity &identity)
{
    const auto bytes = split(text, ':');
    return bytes.size() == 3 && parse_hex_byte(bytes[0], identity.module_type) &&
           parse_hex_byte(bytes[1], identity.channel_code) &&
           parse_hex_byte(bytes[2], identity.range_code);
}

[[noreturn]] void refuse(std::size_t card, std::size_t slot, std::string_view entry,
                         std::string_view why)
{
    throw RackError("card " + std::to_string(card + 1) + ", slot " +
                    static_cast<char>('A' + slot) + ": " + std::string(why) + " '" +
                    std::string(entry) + "'");
}

Identity parse_slot(std::string_view entry, std::size_t card, std::size_t slot)
{
    if (entry.empty() || entry == "-" || equal_ignoring_case(entry, "Vide"))
        return kEmptySlot;
    for (const ModelEntry &model : kModels)
        if (equal_ignoring_case(entry, model.name))
            return model.identity;
    Identity identity;
    if (entry.find(':') != std::string_view::npos) {
        if (!parse_identification_bytes(entry, identity))
            refuse(card, slot, entry, "identification bytes must read like 01:16:24, not");
        return identity;
    }
    refuse(card, slot, entry, "unknown module");
}

} // namespace

std::vector<CardLayout> parse_rack(std::string_view text)
{
    text = trim(text);
    if (text.empty())
        text = kDemoRack;
    std::vector<CardLayout> rack;
    const auto cards = split(text, ';');
    if (cards.size() > kMaxDevices)
        throw RackError("a rack has at most " + std::to_string(kMaxDevices) +
                        " cards (driver devices Ezusb-0 to Ezusb-31)");
    for (std::size_t card = 0; card < cards.size(); ++card) {
        const auto slots = split(trim(cards[card]), ',');
        if (slots.size() > 8)
            refuse(card, 8, trim(slots[8]), "a card has eight slots A..H; no room for");
        CardLayout layout;
        layout.fill(kEmptySlot);
        for (std::size_t slot = 0; slot < slots.size(); ++slot)
            layout[slot] = parse_slot(trim(slots[slot]), card, slot);
        rack.push_back(layout);
    }
    return rack;
}

} // namespace vx40::sim
