/*
 * Checks the frame scan, which reads a card's digital inputs and counters with one bulk write and
 * one bulk read. The first tests work on bytes alone: which slots a layout asks for, how many
 * requests that takes, and how an answer is unpacked into a CardImage or refused. The later ones
 * run scan_frame against a simulated card, where the devices must be opened and the layout taken
 * from VX40_GetInfosModule before the scan. They then compare the recorded transfers with the
 * expected bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "demo_layouts.h"
#include "frame_scan.h"
#include "vx40_sim.h"

namespace vx40::gateway {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(FrameScan, RequestsReachTheHighestSlot)
{
    // The count is the position of the highest set bit, not the number of set bits: 0x0D has three
    // bits set but reaches slot 4, and 0x4D has four but reaches slot 7.
    const struct {
        uint8_t slots;
        int requests;
    } cases[] = {{0x00, 0}, {0x01, 1}, {0x0D, 4}, {0x4D, 7}, {0x80, 8}, {0xFF, 8}};
    for (const auto &c : cases)
        EXPECT_EQ(c.requests, frame_requests(c.slots)) << int{c.slots};
    // The demo rack's first card: ML11, ML13, ML14 and the MQ31 in slot G.
    EXPECT_EQ(0x4D, frame_slots(testing::demo_layout(1)));
    // The second card has analog modules and an MQ32, none of which the frame asks for.
    EXPECT_EQ(0x00, frame_slots(testing::demo_layout(2)));
}

// Builds a card's answer: the presence byte, then four bytes for each request, low byte first.
// Slots count from 1, so slot 7 starts at byte 25. Slots without a value stay 0, and at() throws
// for a slot beyond the requests.
Bytes answer_for(uint8_t presence, int requests, const std::vector<std::pair<int, uint32_t>> &values)
{
    Bytes bytes(1 + 4 * static_cast<std::size_t>(requests), 0);
    bytes[0] = presence;
    for (const auto &[slot, value] : values)
        for (int i = 0; i < 4; ++i)
            bytes.at(1 + 4 * (slot - 1) + i) = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

TEST(FrameScan, AnswerGivesInputsAndCounter)
{
    CardImage image;
    image.layout = testing::demo_layout(1);
    std::string problem;
    const Bytes answer = answer_for(0x4D, 7, {{1, 0xFFFF7FFE}, {3, 0xFFFFFFF7}, {4, 0x0000FFFF},
                                              {7, 0x12345678}});
    // Slot 1 sends 0xFFFF7FFE; its low 16 bits, 0x7FFE, invert to 0x8001. The counter in slot 7
    // keeps all 32 bits and is not inverted.
    ASSERT_TRUE(take_frame_answer(answer, 0x4D, image, problem)) << problem;
    // The card sends active lines as 0: the words are the library's values.
    EXPECT_EQ(0x8001, image.input_words[0]);
    EXPECT_EQ(0x0008, image.input_words[2]); // ML13: 8 lines
    EXPECT_EQ(0x0000, image.input_words[3]);
    EXPECT_EQ(0x12345678u, image.counter_values[6]);
}

TEST(FrameScan, AnswerThatIsNotOwedIsRefused)
{
    CardImage image;
    image.layout = testing::demo_layout(1);
    image.input_words[0] = 0x1111;
    const Bytes good = answer_for(0x4D, 7, {});
    Bytes longer = good, shorter = good, unmarked = good;
    longer.push_back(0);
    shorter.pop_back();
    unmarked[0] = 0x0D; // slot G's answer missing
    for (const Bytes &answer : {longer, shorter, unmarked}) {
        std::string problem;
        EXPECT_FALSE(take_frame_answer(answer, 0x4D, image, problem));
        EXPECT_FALSE(problem.empty());
    }
    // The zero data in these answers would have turned the word into 0xFFFF, so the old 0x1111
    // shows that a refused answer left it alone.
    EXPECT_EQ(0x1111, image.input_words[0]);
}

TEST(FrameScan, OneTransferPairOnTheSimulatedCard)
{
    sim::Simulator simulator("ML11-16-24,ML12-16-24,-,ML14-5,-,-,MQ31");
    simulator.install();
    uint8_t count = 0;
    ASSERT_TRUE(VX40_OpenDevices(&count));
    ModuleInfo info{};
    ASSERT_TRUE(VX40_GetInfosModule(1, 0, &info));
    CardImage image;
    image.layout = layout_of(info);
    simulator.hold_inputs(1, 1, 0xFFFF ^ 0x0100); // line 9 active
    simulator.hold_inputs(1, 4, 0xFFFF ^ 0x0003);
    simulator.set_time(0);
    ASSERT_TRUE(VX40_MQ31_LoadValue(1, 7, 41));
    simulator.clear_exchanges();
    std::string problem;
    ASSERT_TRUE(scan_frame(1, image, problem)) << problem;
    EXPECT_EQ(0x0100, image.input_words[0]);
    EXPECT_EQ(0x0003, image.input_words[3]);
    EXPECT_EQ(41u, image.counter_values[6]);

    std::vector<sim::Exchange> transfers = simulator.exchanges();
    std::erase_if(transfers, [](const sim::Exchange &e) {
        return e.kind != sim::Exchange::Kind::BulkWrite && e.kind != sim::Exchange::Kind::BulkRead;
    });
    ASSERT_EQ(2u, transfers.size());
    // Slots A, D and G, then slot A again up to seven requests, then the terminator.
    Bytes expected;
    // The high digit of a header is the slot counted from 0: slot 4 gives 0x31 and slot 7 gives
    // 0x61. Three slots are asked, but slot 7 needs seven requests, so four repeats of slot A fill
    // the rest.
    for (uint8_t header : {0x01, 0x31, 0x61, 0x01, 0x01, 0x01, 0x01})
        expected.insert(expected.end(), {header, 0, 0, 0, 0});
    expected.push_back(0x03);
    EXPECT_EQ(expected, transfers[0].bytes);
    // One presence byte and seven answers of four bytes: 1 + 4 * 7 = 29.
    EXPECT_EQ(29u, transfers[1].bytes.size());
    VX40_CloseAll();
}

TEST(FrameScan, CardWithOutputsOnlyGetsAnEmptyFrame)
{
    sim::Simulator simulator("ML12-16-24,MR24-10");
    simulator.install();
    uint8_t count = 0;
    ASSERT_TRUE(VX40_OpenDevices(&count));
    ModuleInfo info{};
    ASSERT_TRUE(VX40_GetInfosModule(1, 0, &info));
    CardImage image;
    image.layout = layout_of(info);
    simulator.clear_exchanges();
    std::string problem;
    ASSERT_TRUE(scan_frame(1, image, problem)) << problem;
    std::vector<sim::Exchange> transfers = simulator.exchanges();
    ASSERT_EQ(2u, transfers.size());
    // With no slot to ask, the terminator goes out alone and the presence byte comes back alone.
    EXPECT_EQ(Bytes{0x03}, transfers[0].bytes);
    EXPECT_EQ(1u, transfers[1].bytes.size());
    // The card goes away after its layout was taken, so the scan fails at its first transfer and
    // the problem text must name that step.
    simulator.unplug(1);
    EXPECT_FALSE(scan_frame(1, image, problem));
    EXPECT_NE(std::string::npos, problem.find("frame transmit")) << problem;
    VX40_CloseAll();
}

} // namespace
} // namespace vx40::gateway
