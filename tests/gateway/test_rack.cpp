/*
 * Checks how the rack keeps unit numbers steady while cards come and go, and how it carries
 * writes, scans and the watchdog. The first test calls the matching function on plain layouts. The
 * others run a Rack on simulated cards: a test writes through the rack or changes the simulator,
 * then compares the simulator's outputs with the image the rack keeps. The rack works in the
 * background, so tests wait for a state or value with a deadline instead of expecting it at once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "demo_layouts.h"
#include "rack.h"
#include "vx40_sim.h"

namespace vx40::gateway {
namespace {

using namespace std::chrono_literals;
using testing::demo_layout;

// The result has one entry for each known unit: the position of its card among those found,
// counted from 1, or 0 if it is missing. With a and c found out of a, b, c the answer is 1, 0, 2.
TEST(MatchUnits, CardsFoundAgainKeepTheirUnits)
{
    CardLayout a = demo_layout(1), b = demo_layout(2), c = demo_layout(1);
    // This slot alone sets c apart from a, so a match has to compare the layouts this far to tell
    // the two cards.
    c.slots[7].module_type = 0x11;
    const std::vector<CardLayout> known{a, b, c};
    struct Case {
        const char *what;
        std::vector<CardLayout> found;
        std::vector<bool> alive;
        std::vector<uint8_t> cards;
    };
    const Case cases[] = {
        {"all back", {a, b, c}, {true, false, true}, {1, 2, 3}},
        {"the lost one still away", {a, c}, {true, false, true}, {1, 0, 2}},
        {"first lost", {b, c}, {false, true, true}, {0, 1, 2}},
        {"one of two lost ones back", {b, c}, {false, false, true}, {0, 1, 2}},
        {"none found", {}, {true, true, true}, {0, 0, 0}},
    };
    for (const Case &k : cases)
        EXPECT_EQ(k.cards, match_units(k.found, known, k.alive)) << k.what;
}

// Waits until the unit's state is `state`, at most a few seconds.
bool becomes(const Rack &rack, uint8_t unit, CardState state)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (rack.view(unit).state != state) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class RackOnSimulator : public ::testing::Test {
protected:
    // Returns once both demo cards are Ready, so a test may write straight away. The simulator is
    // installed first because the rack looks for its cards when it starts.
    void start(const RackSettings &settings)
    {
        simulator.install();
        rack = std::make_unique<Rack>(settings, log);
        std::string problem;
        ASSERT_TRUE(rack->start(problem)) << problem;
        ASSERT_TRUE(becomes(*rack, 1, CardState::Ready));
        ASSERT_TRUE(becomes(*rack, 2, CardState::Ready));
    }
    // The rack goes first, while the log and the simulator it works with still exist.
    void TearDown() override { rack.reset(); }

    sim::Simulator simulator;
    std::ostringstream text;
    Log log{text};
    std::unique_ptr<Rack> rack;
};

TEST_F(RackOnSimulator, OutputsStartAtRestAndWritesReachTheCard)
{
    start({});
    EXPECT_EQ(2, static_cast<int>(rack->unit_count()));
    EXPECT_EQ(CardState::NoCard, rack->view(3).state);
    EXPECT_EQ((std::array<uint16_t, 4>{2048, 2048, 2048, 2048}), simulator.analog_outputs(2, 6));
    WriteBatch batch{};
    batch[1].line_mask = 0x00F0;
    batch[1].line_bits = 0x0050;
    // This edit suits card 2, as the analog write below shows, so the line edit alone makes the
    // rack refuse the whole batch.
    batch[4].code_mask = 0x02;
    batch[4].codes[1] = 1234;
    EXPECT_FALSE(rack->write(2, batch)); // card 2 has no digital outputs in slot B
    batch[4] = {};
    ASSERT_TRUE(rack->write(1, batch));
    EXPECT_EQ(0x0050u, simulator.output_word(1, 2));
    EXPECT_EQ(0x0050, rack->view(1).image->output_words[1]);
    WriteBatch analog{};
    analog[4].code_mask = 0x02;
    analog[4].codes[1] = 1234;
    ASSERT_TRUE(rack->write(2, analog));
    // The mask 0x02 picks channel 2, and the other three keep their rest code of 0. The next slot
    // rests at 2048 instead, so the rest code depends on the module.
    EXPECT_EQ((std::array<uint16_t, 4>{0, 1234, 0, 0}), simulator.analog_outputs(2, 5));
}

TEST_F(RackOnSimulator, ScansFollowTheInputs)
{
    start({std::chrono::milliseconds(5)});
    // The held word is 0xFFDF, with bit 5 clear, and the image must show 0x0020: the scan stores
    // the complement of what this module reports.
    simulator.hold_inputs(1, 1, 0xFFFF ^ 0x0020);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (rack->view(1).image->input_words[0] != 0x0020 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(0x0020, rack->view(1).image->input_words[0]);
}

TEST_F(RackOnSimulator, UnpluggedCardIsLostAndComesBack)
{
    start({std::chrono::milliseconds(5), {}, std::chrono::milliseconds(50)});
    WriteBatch batch{};
    batch[1].line_mask = 0xFFFF;
    batch[1].line_bits = 0x00FF;
    ASSERT_TRUE(rack->write(1, batch));
    simulator.unplug(1);
    ASSERT_TRUE(becomes(*rack, 1, CardState::NotAnswering));
    EXPECT_FALSE(rack->write(1, batch));
    // The other card is reopened as card 1 of the library and goes on.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(CardState::Ready, rack->view(2).state);
    WriteBatch analog{};
    analog[5].code_mask = 0x01;
    analog[5].codes[0] = 99;
    // Unit 2 must still reach the same physical card although its number in the library has
    // changed.
    ASSERT_TRUE(rack->write(2, analog));
    EXPECT_EQ(99, simulator.analog_outputs(2, 6)[0]);
    simulator.plug(1);
    ASSERT_TRUE(becomes(*rack, 1, CardState::Ready));
    EXPECT_EQ(0, rack->view(1).image->output_words[1]) << "a card come back starts at rest";
    ASSERT_TRUE(rack->write(1, batch));
    EXPECT_EQ(0x00FFu, simulator.output_word(1, 2));
    // Card 2 keeps the code written while card 1 was away, also after that card's return.
    EXPECT_EQ(99, rack->view(2).image->analog_outputs[5][0]);
    EXPECT_NE(std::string::npos, text.str().find("card 1 lost"));
    EXPECT_NE(std::string::npos, text.str().find("card 1 back"));
}

TEST_F(RackOnSimulator, WatchdogPutsOutputsAtRest)
{
    // The second setting is the watchdog time, 100 ms. Nothing is written after the two batches
    // below, so the outputs have to come to rest without a further command.
    start({std::chrono::milliseconds(5), std::chrono::milliseconds(100)});
    WriteBatch batch{};
    batch[5].line_mask = 0xFFFF;
    batch[5].line_bits = 0xFFFF;
    ASSERT_TRUE(rack->write(1, batch));
    WriteBatch analog{};
    analog[5].code_mask = 0x0F;
    analog[5].codes = {1, 2, 3, 4};
    ASSERT_TRUE(rack->write(2, analog));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Waits for both cards, since they need not come to rest at the same moment. On a timeout the
    // loop just ends and the checks below report the values.
    while ((simulator.output_word(1, 6) != 0 || simulator.analog_outputs(2, 6)[0] != 2048) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(0u, simulator.output_word(1, 6));
    EXPECT_EQ((std::array<uint16_t, 4>{2048, 2048, 2048, 2048}), simulator.analog_outputs(2, 6));
    EXPECT_NE(std::string::npos, text.str().find("watchdog"));
}

} // namespace
} // namespace vx40::gateway
