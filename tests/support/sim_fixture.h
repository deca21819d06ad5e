// A simulated rack installed behind the seam for the length of one test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "exchange_log.h"
#include "fresh_library.h"
#include "memory.h"
#include "vx40.h"
#include "vx40_sim.h"

namespace vx40::sim {

// Readable failure messages for exchanges.
inline void PrintTo(const Exchange &exchange, std::ostream *os)
{
    static const char *const kinds[] = {"Open", "Close", "BulkWrite", "BulkRead", "VendorRequest"};
    *os << kinds[static_cast<int>(exchange.kind)] << "(card " << exchange.card;
    if (!exchange.name.empty())
        *os << ", " << exchange.name;
    if (exchange.kind == Exchange::Kind::BulkWrite || exchange.kind == Exchange::Kind::BulkRead)
        *os << ", pipe " << exchange.pipe;
    *os << ", [" << std::hex;
    for (uint8_t byte : exchange.bytes)
        *os << " " << unsigned{byte};
    *os << " ], status " << std::dec << exchange.status << ")";
}

} // namespace vx40::sim

namespace vx40::test {

using sim::Exchange;
using Bytes = std::vector<uint8_t>;

class SimulatedRack : public ::testing::Test {
protected:
    // Installs the rack and clears the log.
    sim::Simulator &use_rack(std::string_view rack)
    {
        simulator = std::make_unique<sim::Simulator>(rack);
        simulator->install();
        return *simulator;
    }

    // Installs the rack, opens its cards and identifies each; the log starts
    // empty afterwards.
    uint8_t open_rack(std::string_view rack)
    {
        use_rack(rack);
        return open_and_identify();
    }

    // Opens the cards of the driver in place and identifies each; the log
    // starts empty afterwards.
    uint8_t open_and_identify()
    {
        uint8_t count = 0;
        EXPECT_EQ(VX40_OpenDevices(&count), 1) << std::hex << VX40_errors();
        ModuleInfo info;
        for (uint8_t card = 1; card <= count; ++card)
            EXPECT_EQ(VX40_GetInfosModule(card, 0, &info), 1) << std::hex << VX40_errors();
        simulator->clear_exchanges();
        return count;
    }

    void SetUp() override { forget_cards(); }

    void TearDown() override
    {
        platform::fail_block_allocation_after(-1);
        core::end_polling_threads();
        simulator.reset(); // closes the cards and uninstalls
        forget_cards();
    }

    std::vector<Exchange> exchanges() const { return simulator->exchanges(); }

    std::vector<Exchange> exchanges_of(Exchange::Kind kind) const
    {
        return exchanges_of_kind(*simulator, kind);
    }

    std::unique_ptr<sim::Simulator> simulator;
};

// Expected exchanges.
inline Exchange bulk_write(int card, uint32_t pipe, Bytes bytes, uint32_t status = 0)
{
    return {Exchange::Kind::BulkWrite, card, {}, pipe, std::move(bytes), status};
}

inline Exchange bulk_read(int card, uint32_t pipe, Bytes bytes, uint32_t status = 0)
{
    return {Exchange::Kind::BulkRead, card, {}, pipe, std::move(bytes), status};
}

// One record of the CPU reset pair: hold (1) or release (0).
inline Exchange cpu_reset(int card, uint8_t hold)
{
    return {Exchange::Kind::VendorRequest, card, {}, 0, {0xA0, 0, 0x00, 0xE6, 0, 0, 1, 0, 0, hold},
            0};
}

// Names the cases of a parameterized test after their `name` field.
struct CaseName {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param> &test) const
    {
        return test.param.name;
    }
};

inline Exchange device_close(int card) { return {Exchange::Kind::Close, card, {}, 0, {}, 0}; }

} // namespace vx40::test
