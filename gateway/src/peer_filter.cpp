#include "peer_filter.h"

#include <charconv>

namespace vx40::gateway {

namespace {

std::optional<unsigned> parse_number(std::string_view text, unsigned max)
{
    unsigned value = 0;
    // Three digits are enough for 255 and cannot overflow.
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "4x" stops early and is refused.
    if (error != std::errc() || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<uint32_t> parse_ipv4(std::string_view text)
{
    uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        // The last part takes all that remains, so "1.2.3.4.5" fails on "4.5".
        const std::size_t dot = part < 3 ? text.find('.') : text.size();
        if (dot == std::string_view::npos)
            return std::nullopt;
        const auto byte = parse_number(text.substr(0, dot), 255);
        if (!byte)
            return std::nullopt;
        address = address << 8 | *byte;
        text.remove_prefix(part < 3 ? dot + 1 : dot);
    }
    return address;
}

std::optional<Network> parse_network(std::string_view text)
{
    Network network;
    const std::size_t slash = text.find('/');
    if (slash != std::string_view::npos) {
        const auto prefix = parse_number(text.substr(slash + 1), 32);
        if (!prefix)
            return std::nullopt;
        network.prefix = static_cast<int>(*prefix);
        text = text.substr(0, slash);
    }
    const auto address = parse_ipv4(text);
    if (!address)
        return std::nullopt;
    network.address = *address;
    return network;
}

bool PeerFilter::allows(uint32_t address) const
{
    if (networks_.empty())
        return true;
    for (const Network &network : networks_) {
        // Prefix 0 is handled apart because shifting a 32-bit value by 32 is undefined. Prefix 24
        // gives 0xFFFFFF00.
        const uint32_t mask = network.prefix == 0 ? 0 : ~0u << (32 - network.prefix);
        if ((address & mask) == (network.address & mask))
            return true;
    }
    return false;
}

} // namespace vx40::gateway
