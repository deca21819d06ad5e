// The peers allowed to connect: IPv4 networks in CIDR form ("10.0.0.0/8",
// "192.168.1.20" for one host). No network given allows every peer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vx40::gateway {

struct Network {
    uint32_t address = 0; // host order
    int prefix = 32;
};

// Nothing for a text that is not ADDR or ADDR/0..32.
std::optional<Network> parse_network(std::string_view text);
// An IPv4 address in dotted form; nothing for anything else.
std::optional<uint32_t> parse_ipv4(std::string_view text);

class PeerFilter {
public:
    void allow(const Network &network) { networks_.push_back(network); }
    bool allows(uint32_t address) const;

private:
    std::vector<Network> networks_;
};

} // namespace vx40::gateway
