/*
 * Turns a rack text into eight module identities per card, or throws a RackError that says where
 * the text went wrong. parse_rack puts the demo rack in place of a blank text and hands over to
 * RackParser, which cuts the text at ';' and then at ',' and looks up the trimmed entries. The
 * pieces are views into the text handed in, not copies, because the position of a fault is worked
 * out from the address of the faulty piece. Parsing stops at the first fault, and no partial rack
 * is returned.
 */
#include "rack.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "vx40.h"
#include "vx40_sim.h"

namespace vx40::sim {

// Goes through the same parser as a user's text, so its names must stay in step with kModels: one
// dropped there would make a blank text throw.
const char *const kDemoRack = "ML11-16-24,ML12-16-24,ML13-24,ML14-5,ML15-8-24,ML15-16-24,MQ31,Vide;"
                              "MR21-20,MR22-05,MR23,MR27,MR24-10,MR25-20,MR26,MQ32";

namespace {

struct ModelEntry {
    const char *name;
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

// Only moves the ends of the view, so the result still points into the caller's text, as refuse
// needs. The casts matter because std::isspace is undefined for negative char values.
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

// Gives one part more than there are separators: "a,,b" yields "a", "" and "b", and an empty text
// yields one empty part, so an empty card still parses as one empty slot.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        // Must come before the cut: npos + 1 wraps to 0, so nothing would be removed and the loop
        // would not end.
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

bool parse_hex_byte(std::string_view text, uint8_t &value)
{
    if (text.size() != 2)
        return false;
    // from_chars reports success even when it stops early: "1G" reads as 1. Comparing the end
    // pointer refuses such a text.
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

// The quoted entry of a message: its first kQuotedLength characters, then
// "..." if there is more, so that a message always fits
// VX40_SIM_MESSAGE_SIZE. Counts UTF-8 characters, not bytes.
constexpr std::size_t kQuotedLength = 40;

std::string quoted(std::string_view entry)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < entry.size(); ++at) {
        if (continues_character(entry[at]))
            continue;
        // Reached at the first byte of a 41st character, so an entry of exactly 40 is quoted whole
        // and the cut falls between characters.
        if (characters == kQuotedLength)
            return "'" + std::string(entry.substr(0, at)) + "...'";
        ++characters;
    }
    return "'" + std::string(entry) + "'";
}

std::string card_and_slot(const VX40_SimRackFault &fault)
{
    std::string place = "card " + std::to_string(fault.card);
    // Slot 0 marks a fault of the card as a whole. A ninth entry arrives as slot 9 and reads "slot
    // I".
    if (fault.slot > 0)
        place += std::string(", slot ") + static_cast<char>('A' + fault.slot - 1);
    return place;
}

std::string rack_fault_message(std::string_view text, const VX40_SimRackFault &fault, std::size_t max_cards)
{
    const std::string entry =
        fault.entry_offset <= text.size() ? quoted(text.substr(fault.entry_offset, fault.entry_length)) : "''";
    const std::string place = card_and_slot(fault);
    switch (fault.kind) {
    case VX40_SIM_RACK_UNKNOWN_MODEL:
        return place + ": unknown module " + entry;
    case VX40_SIM_RACK_BAD_BYTES:
        return place + ": identification bytes must read like 01:16:24, not " + entry;
    case VX40_SIM_RACK_TOO_MANY_SLOTS:
        return place + ": a card has eight slots A..H; no room for " + entry;
    case VX40_SIM_RACK_TOO_MANY_CARDS:
        return place + ": a rack has at most " + std::to_string(max_cards) + " cards, no room for " + entry;
    case VX40_SIM_RACK_TRAILING_SEPARATOR:
        return place + ": nothing after the last ';' (an empty card stands between two ';')";
    default:
        return "a good rack text";
    }
}

class RackParser {
public:
    RackParser(std::string_view text, std::size_t max_cards) : text_(text), max_cards_(max_cards) {}

    std::vector<CardLayout> parse() const
    {
        std::vector<CardLayout> rack;
        const auto cards = split(trim(text_), ';');
        // A single part has no separator before it, hence the size test. The last part is passed
        // on untrimmed, so the byte before it is the ';' itself.
        if (cards.size() > 1 && trim(cards.back()).empty())
            refuse(VX40_SIM_RACK_TRAILING_SEPARATOR, cards.size(), 0,
                   {cards.back().data() - 1, 1}); // the last ';'
        if (cards.size() > max_cards_)
            refuse(VX40_SIM_RACK_TOO_MANY_CARDS, max_cards_ + 1, 0, trim(cards[max_cards_]));
        for (std::size_t card = 0; card < cards.size(); ++card) {
            const auto slots = split(trim(cards[card]), ',');
            // A comma after the eighth entry counts too: it makes a ninth, empty part.
            if (slots.size() > 8)
                refuse(VX40_SIM_RACK_TOO_MANY_SLOTS, card + 1, 9, trim(slots[8]));
            CardLayout layout;
            layout.fill(kEmptySlot);
            for (std::size_t slot = 0; slot < slots.size(); ++slot)
                layout[slot] = parse_slot(trim(slots[slot]), card + 1, slot + 1);
            rack.push_back(layout);
        }
        return rack;
    }

private:
    Identity parse_slot(std::string_view entry, std::size_t card, std::size_t slot) const
    {
        if (entry.empty() || entry == "-" || equal_ignoring_case(entry, "Vide"))
            return kEmptySlot;
        for (const ModelEntry &model : kModels)
            if (equal_ignoring_case(entry, model.name))
                return model.identity;
        Identity identity;
        // The colon only decides which fault is reported: "ML99" is an unknown model, "01:16" bad
        // bytes. Three well-formed bytes are accepted even if no entry of kModels has them.
        if (entry.find(':') == std::string_view::npos)
            refuse(VX40_SIM_RACK_UNKNOWN_MODEL, card, slot, entry);
        if (!parse_identification_bytes(entry, identity))
            refuse(VX40_SIM_RACK_BAD_BYTES, card, slot, entry);
        return identity;
    }

    // `entry` is a part of the text.
    [[noreturn]] void refuse(int kind, std::size_t card, std::size_t slot, std::string_view entry) const
    {
        // The offset counts bytes from the start of the untrimmed text. In "ML13-24; XX" the
        // faulty entry "XX" has offset 9 and length 2.
        const VX40_SimRackFault fault{kind, static_cast<int>(card), static_cast<int>(slot),
                                      static_cast<std::size_t>(entry.data() - text_.data()), entry.size()};
        throw RackError(rack_fault_message(text_, fault, max_cards_), fault);
    }

    std::string_view text_;
    std::size_t max_cards_;
};

} // namespace

const char *model_name(std::size_t index) { return index < std::size(kModels) ? kModels[index].name : nullptr; }

std::vector<CardLayout> parse_rack(std::string_view text, std::size_t max_cards)
{
    if (trim(text).empty())
        text = kDemoRack;
    return RackParser(text, max_cards).parse();
}

} // namespace vx40::sim
