// The simulated card's firmware model, byte for byte.
#include <gtest/gtest.h>

#include <bit>
#include <set>

#include "firmware.h"
#include "vx40_driver.h"

namespace vx40::sim {
namespace {

using Bytes = std::vector<uint8_t>;

// Feeds request bytes straight into the firmware model and compares the answer bytes, with neither
// the library nor a driver in between. A test first calls card() to build the model, then
// exchange() to send a request and fetch its answer from a pipe, or module() to reach a slot's
// state directly. The model is null until card() has run. Time is handed in as seconds, so waves
// and counters give the same result on each run.
class FirmwareModel : public ::testing::Test {
protected:
    // Only the first card of the rack text is used. The returned reference lasts until the next
    // card() call replaces the model.
    Firmware &card(std::string_view rack)
    {
        firmware = std::make_unique<Firmware>(parse_rack(rack).at(0));
        return *firmware;
    }

    // When no answer is waiting, the two bytes DE AD come back, so a missing answer shows up as a
    // failed comparison instead of an access to an empty optional.
    Bytes exchange(Bytes request, uint32_t pipe = VX40_PIPE_ANSWERS, double now = 0.0)
    {
        firmware->receive(request, now);
        return firmware->take_answer(pipe).value_or(Bytes{0xDE, 0xAD});
    }

    // Skips the header byte and joins the next four, low byte first: 81 34 12 00 00 gives 0x1234.
    // at() throws if the answer is too short.
    static uint32_t value_of(const Bytes &answer)
    {
        return uint32_t{answer.at(1)} | uint32_t{answer.at(2)} << 8 |
               uint32_t{answer.at(3)} << 16 | uint32_t{answer.at(4)} << 24;
    }

    std::unique_ptr<Firmware> firmware;
};

TEST_F(FirmwareModel, IdentificationListsEverySlotWithEmptyOnesAsVide)
{
    card("ML11-16-24,,MR27");
    // The slot count comes first, then three bytes for each slot, 1 + 8 * 3 = 25 in all. The gap
    // between the commas gives slot 2 the bytes 00 FF FF.
    Bytes expected{8, 0x01, 0x16, 0x24, 0x00, 0xFF, 0xFF, 0x17, 0x00, 0x05};
    for (int slot = 3; slot < 8; ++slot)
        expected.insert(expected.end(), {0x00, 0xFF, 0xFF});
    EXPECT_EQ(exchange({0x02, 0x00}, VX40_PIPE_IDENT), expected);
}

TEST_F(FirmwareModel, DigitalInputsWalkAndArriveComplemented)
{
    card("ML11-16-24");
    const uint32_t first = value_of(exchange({0x81, 0, 0, 0, 0}, VX40_PIPE_ANSWERS, 0.0));
    const uint32_t later = value_of(exchange({0x81, 0, 0, 0, 0}, VX40_PIPE_ANSWERS, 0.5));
    EXPECT_NE(first, later);
    // An active line reads 0, so the levels are complemented before counting: 0xFFFE becomes
    // 0x0001, one line.
    for (uint32_t levels : {first, later}) {
        EXPECT_EQ(levels & ~0xFFFFu, 0u);
        EXPECT_EQ(std::popcount(~levels & 0xFFFFu), 1) << std::hex << levels; // one active line
    }
}

TEST_F(FirmwareModel, DigitalOutputsAreKept)
{
    Firmware &ml13 = card("ML13-24");
    // Header 0x80 writes slot 1. The second data byte, 0xFF, lies beyond the module's eight
    // outputs and must not be kept.
    ml13.receive(Bytes{0x80, 0xA5, 0xFF, 0, 0}, 0.0);
    EXPECT_EQ(ml13.module(1)->output_word(), 0xA5u); // eight outputs
    // The high digit of the header is 8 plus the slot counted from 0, so 0xC1 reads slot 5. An
    // empty slot still answers with the header and four bytes.
    EXPECT_EQ(exchange({0xC1, 0, 0, 0, 0}), (Bytes{0xC1, 0, 0, 0, 0})); // an empty slot reads 0
}

TEST_F(FirmwareModel, AnalogReadAnswersSeventeenBytesWithChannelIndexes)
{
    card("MR21-20");
    firmware->module(1)->hold_analog_inputs({0xABC, 1, 2, 3, 0x400, 5, 6, 0xFFF});
    const Bytes answer = exchange({0x81});
    // One header byte and two bytes for each of the eight channels.
    ASSERT_EQ(answer.size(), 17u);
    // Analog answers carry the high byte first, with the channel index from 0 in the top four
    // bits: channel 1 at 0xABC is 0A BC, and channel 8 at 0xFFF is 7F FF.
    EXPECT_EQ(Bytes(answer.begin() + 1, answer.begin() + 3), (Bytes{0x0A, 0xBC}));
    for (int channel = 0; channel < 8; ++channel)
        EXPECT_EQ(answer[1 + 2 * channel] >> 4, channel);
    EXPECT_EQ(answer[15], 0x7F);
    EXPECT_EQ(answer[16], 0xFF);
}

TEST_F(FirmwareModel, AnalogInputsMoveOnDistinctWaves)
{
    card("MR22-05");
    const auto at_start = *firmware->module(1)->analog_inputs(0.0);
    const auto later = *firmware->module(1)->analog_inputs(1.0);
    EXPECT_NE(at_start, later);
    std::set<uint16_t> distinct(at_start.begin(), at_start.end());
    // Six different codes out of eight are enough, which leaves room for waves that happen to
    // cross at time 0.
    EXPECT_GE(distinct.size(), 6u);
    for (uint16_t code : at_start)
        EXPECT_LE(code, 4095);
}

TEST_F(FirmwareModel, CorruptedChannelIndexAffectsOneAnswerOnly)
{
    card("MR23");
    firmware->corrupt_next_channel_index(2);
    const Bytes bad = exchange({0x81});
    EXPECT_EQ(bad[3] >> 4, 0); // channel 2 carries the index of channel 1
    EXPECT_EQ(exchange({0x81})[3] >> 4, 1);
}

TEST_F(FirmwareModel, AnalogWriteSetsAllFourOutputs)
{
    card("MR24-10,MR25-20");
    // Header 0x90 writes slot 2. Each pair has its low byte first, and the top two bits hold the
    // output index: FF 4F is 0x4FFF, index 1 with code 0xFFF, and 00 C8 is 0xC800, index 3 with
    // code 0x800.
    firmware->receive(Bytes{0x90, 0x23, 0x01, 0xFF, 0x4F, 0x00, 0x80, 0x00, 0xC8}, 0.0);
    EXPECT_EQ(firmware->module(2)->analog_outputs(), (AnalogOutputs{0x123, 0xFFF, 0x000, 0x800}));
}

TEST_F(FirmwareModel, CounterCountsTakesPresetsAndReportsZeroPassing)
{
    card("MQ31");
    Module &counter = *firmware->module(1);
    // Register 0 holds the count and register 1 takes the configuration; the last argument is the
    // time of the access.
    counter.write(0, 100, 0.0);
    EXPECT_EQ(counter.read(0, 0, 1.0), 110u); // ten counts a second
    counter.write(1, 0x01, 1.0);              // blocked
    EXPECT_EQ(counter.read(0, 0, 5.0), 110u);
    // The preset is written while the counter is still blocked, and both writes carry the same
    // time, so the count down starts from exactly 2. Half a second later it has gone five steps, 2
    // - 5 = -3, which wraps to 0xFFFFFFFD.
    counter.write(0, 2, 5.0);
    counter.write(1, 0x02, 5.0); // counting down
    EXPECT_EQ(counter.read(1, 0, 5.0), 0u);
    EXPECT_EQ(counter.read(0, 0, 5.5), 0xFFFFFFFDu);
    EXPECT_EQ(counter.read(1, 0, 5.5), 1u); // passed zero
    EXPECT_EQ(counter.read(1, 0, 5.5), 0u); // reading cleared it
    // Register 1 reads back as the zero-passing mark, so the configuration is checked through its
    // own accessor.
    EXPECT_EQ(counter.configuration(), 0x02);
}

TEST_F(FirmwareModel, FrameAnswersStandAtTheirSlotsPlace)
{
    card("ML11-16-24,ML12-8-24,MR21-20");
    firmware->module(1)->hold_inputs(0x1234);
    firmware->module(3)->hold_analog_inputs({10, 20, 30, 40, 50, 60, 70, 80});
    // In a frame the high digit of a header is the slot from 0, the low digit tells a write from a
    // read, and 0x03 ends the list. The requests stand out of slot order on purpose, to show that
    // answers go by slot and not by order.
    const Bytes frame{
        0x10, 0x0F, 0, 0, 0,          // slot B: write outputs
        0x21, 0x00, 0x30, 0x00, 0xF0, // slot C: channels 2 and 8
        0x01, 0, 0, 0, 0,             // slot A: read request
        0x03};
    const Bytes answer = exchange(frame);
    ASSERT_EQ(answer.size(), 9u); // presence byte and four per request
    // Bit 2 is set for slot C although its place, bytes 9 to 12, lies past the nine bytes sent.
    EXPECT_EQ(answer[0], 0x05);   // slots A and C
    EXPECT_EQ(Bytes(answer.begin() + 1, answer.begin() + 5), (Bytes{0x34, 0x12, 0, 0}));
    EXPECT_EQ(Bytes(answer.begin() + 5, answer.end()), Bytes(4, 0)); // slot B holds no answer
    EXPECT_EQ(firmware->module(2)->output_word(), 0x0Fu);
}

TEST_F(FirmwareModel, FrameAnswerCountsRequestsNotSlots)
{
    card("ML11-16-24,,,,,,,MQ31");
    firmware->module(8)->write(0, 0x11223344, 0.0);
    // One request for slot H: five bytes, the slot marked, its place (bytes
    // 29..32) beyond them.
    EXPECT_EQ(exchange({0x71, 0, 0, 0, 0, 0x03}), (Bytes{0x80, 0, 0, 0, 0}));
    // Eight requests reach it.
    Bytes frame;
    // Eight requests make 1 + 8 * 4 = 33 bytes, just enough to take in the place of slot H, which
    // starts at 1 + 7 * 4 = 29.
    for (int i = 0; i < 8; ++i)
        frame.insert(frame.end(), {0x71, 0, 0, 0, 0});
    frame.push_back(0x03);
    const Bytes answer = exchange(frame);
    ASSERT_EQ(answer.size(), 33u);
    EXPECT_EQ(Bytes(answer.begin() + 29, answer.end()), (Bytes{0x44, 0x33, 0x22, 0x11}));
}

TEST_F(FirmwareModel, CounterRegistersInAFrame)
{
    card("MQ31");
    // Preset, configuration (blocked), then both registers read back.
    const Bytes answer = exchange({0x00, 0x78, 0x56, 0x34, 0x12, 0x04, 0x01, 0, 0, 0, 0x01, 0, 0,
                                   0, 0, 0x05, 0, 0, 0, 0, 0x03},
                                  VX40_PIPE_ANSWERS, 0.0);
    // Only the two read requests add to the length, 1 + 2 * 4; the two writes add nothing.
    ASSERT_EQ(answer.size(), 9u);
    EXPECT_EQ(answer[0], 0x01);
    // Both requests answer at slot A's place: the later one stands.
    EXPECT_EQ(Bytes(answer.begin() + 1, answer.begin() + 5), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(firmware->module(1)->output_word(), 0x12345678u);
    EXPECT_EQ(firmware->module(1)->configuration(), 0x01);
}

TEST_F(FirmwareModel, EmptyFrameIsAnsweredByItsPresenceByte)
{
    card("ML11-16-24");
    EXPECT_EQ(exchange({0x03}), Bytes{0x00});
}

TEST_F(FirmwareModel, FrameTwoChannelAnalogOutputs)
{
    card("ML11-16-24,,,MR24-10");
    // Two outputs share one frame entry for slot 4, packed as in the direct write: BC 4A is
    // 0x4ABC, index 1 with code 0xABC, and 23 C1 is 0xC123, index 3 with code 0x123. The outputs
    // not named stay 0.
    firmware->receive(Bytes{0x30, 0xBC, 0x4A, 0x23, 0xC1, 0x03}, 0.0);
    EXPECT_EQ(firmware->module(4)->analog_outputs(), (AnalogOutputs{0, 0xABC, 0, 0x123}));
}

TEST_F(FirmwareModel, ScriptedAnswerStandsInForTheCardsOwn)
{
    card("ML11-16-24");
    firmware->queue_answer(VX40_PIPE_ANSWERS, {1, 2, 3});
    EXPECT_EQ(exchange({0x81, 0, 0, 0, 0}), (Bytes{1, 2, 3}));
    EXPECT_FALSE(firmware->take_answer(VX40_PIPE_ANSWERS)); // the card's own was dropped
}

TEST_F(FirmwareModel, ResizedAndMiscountedAnswers)
{
    card("ML11-16-24");
    // Each change of size applies to one answer: 5 - 1 = 4 bytes, then 5 + 2 = 7, then the usual 5
    // again.
    firmware->resize_next_answer(-1);
    EXPECT_EQ(exchange({0x81, 0, 0, 0, 0}).size(), 4u);
    firmware->resize_next_answer(+2);
    EXPECT_EQ(exchange({0x81, 0, 0, 0, 0}).size(), 7u);
    EXPECT_EQ(exchange({0x81, 0, 0, 0, 0}).size(), 5u);
    // The identification grows with the reported count, to 1 + 3 * 9 = 28 bytes, though a card has
    // eight slots.
    firmware->report_module_count(9);
    const Bytes nine = exchange({0x02, 0}, VX40_PIPE_IDENT);
    EXPECT_EQ(nine[0], 9);
    EXPECT_EQ(nine.size(), 1u + 3 * 9);
}

TEST_F(FirmwareModel, RestartDropsPendingAnswersAndKeepsOutputs)
{
    Firmware &relays = card("ML15-16-24");
    relays.receive(Bytes{0x80, 0x01, 0x80, 0, 0}, 0.0);
    relays.receive(Bytes{0x81, 0, 0, 0, 0}, 0.0);
    // The read request just before leaves an answer waiting, so the empty pipe afterwards is the
    // work of the restart.
    relays.restart();
    EXPECT_FALSE(relays.take_answer(VX40_PIPE_ANSWERS));
    EXPECT_EQ(relays.module(1)->output_word(), 0x8001u);
}

} // namespace
} // namespace vx40::sim
