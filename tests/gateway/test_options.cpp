/*
 * Feeds argument lists to the gateway's command-line parser and checks the settings that come out:
 * first the defaults, then a full command line, then lines that must throw. The parser fills a
 * server part, which holds the peer filter, and a rack part. The last test drives that filter
 * directly with networks parsed from text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failures.h"
#include "options.h"

namespace vx40::gateway {
namespace {

Options parse(std::vector<std::string> arguments) { return parse_options(arguments); }

TEST(Options, Defaults)
{
    const Options options = parse({});
    EXPECT_EQ(0x7F000001u, options.server.address);
    EXPECT_EQ(1502, options.server.port);
    EXPECT_EQ(16, options.server.max_clients);
    EXPECT_FALSE(options.server.policy.read_only);
    EXPECT_EQ(20, options.rack.scan_period.count());
    EXPECT_EQ(0, options.rack.watchdog.count());
    EXPECT_FALSE(options.simulate);
    // Without --allow the filter lets in a public address.
    EXPECT_TRUE(options.server.peers.allows(0x08080808));
}

TEST(Options, EveryOption)
{
    const Options options =
        parse({"--listen", "0.0.0.0:502", "--read-only", "--allow=10.0.0.0/8", "--allow",
               "192.168.1.7", "--max-clients", "4", "--scan=5", "--watchdog", "1500",
               "--timeout", "250", "--simulate=MQ31", "--fault-card", "1"});
    EXPECT_EQ(0u, options.server.address);
    EXPECT_EQ(502, options.server.port);
    EXPECT_TRUE(options.server.policy.read_only);
    // The first peer lies inside the /8 network. A network given without a prefix length admits
    // that one host, so its neighbour is refused, and so is loopback once a list exists.
    EXPECT_TRUE(options.server.peers.allows(0x0A010203));
    EXPECT_TRUE(options.server.peers.allows(0xC0A80107));
    EXPECT_FALSE(options.server.peers.allows(0xC0A80108));
    EXPECT_FALSE(options.server.peers.allows(0x7F000001));
    EXPECT_EQ(4, options.server.max_clients);
    EXPECT_EQ(5, options.rack.scan_period.count());
    EXPECT_EQ(1500, options.rack.watchdog.count());
    EXPECT_EQ(250, options.server.timeout.count());
    EXPECT_EQ("MQ31", options.simulate.value());
    EXPECT_EQ(1, options.fault_card);
    // A bare --simulate gives an optional that holds an empty string, which differs from the
    // option being absent.
    EXPECT_EQ("", parse({"--simulate"}).simulate.value());
}

TEST(Options, BadCommandLines)
{
    // 65536 is one past the last port and /33 one past the longest prefix. --fault-card 1 passes
    // above beside --simulate but is refused alone.
    const std::vector<std::vector<std::string>> cases = {
        {"--listen", "localhost:1502"}, {"--listen", "127.0.0.1"}, {"--listen", "127.0.0.1:65536"},
        {"--listen", "127.0.0.1:"},     {"--allow", "10.0.0.0/33"}, {"--allow", "10.0.0/8"},
        {"--allow", "1.2.3.4/"},        {"--scan", "0"},            {"--scan", "fast"},
        {"--max-clients", "0"},         {"--timeout"},              {"--read-only=yes"},
        {"--fault-card", "1"},          {"--simulate", "--fault-card", "5"},
        {"--port", "1502"},
    };
    for (const auto &arguments : cases)
        EXPECT_THROW(parse(arguments), tool::UsageError) << ::testing::PrintToString(arguments);
}

TEST(PeerFilter, Networks)
{
    EXPECT_FALSE(parse_network("256.0.0.1"));
    EXPECT_FALSE(parse_network("1.2.3.4.5"));
    EXPECT_FALSE(parse_network(" 1.2.3.4"));
    PeerFilter everyone;
    // A /0 network compares no address bits. Its mask has to be 0, which a shift of a 32-bit value
    // by 32 cannot give, as that is undefined.
    everyone.allow(*parse_network("0.0.0.0/0"));
    EXPECT_TRUE(everyone.allows(0xFFFFFFFF));
    PeerFilter one;
    one.allow(*parse_network("172.16.5.4/32"));
    EXPECT_TRUE(one.allows(0xAC100504));
    EXPECT_FALSE(one.allows(0xAC100505));
}

} // namespace
} // namespace vx40::gateway
