// Immediate digital operations, byte for byte.
#include <cerrno>
#include <functional>

#include "sim_fixture.h"

namespace vx40::test {
namespace {

// The position in this list is the slot number, and the cases below depend on it: ML13-24 is
// fifth, so its cases use slot 5. Reordering the list changes both the accepted slots and the
// header bytes expected.
constexpr const char *kDigitalCard =
    "ML11-16-24,ML11-8-24,ML12-16-24,ML12-8-24,ML13-24,ML14-5,ML15-8-24,ML15-16-24";

struct ReadCase {
    const char *name;
    std::function<int(uint8_t slot, uint32_t &value)> read;
    uint8_t slot;
    uint32_t levels;   // the word the card sends
    uint32_t expected; // what the caller gets
};

void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

// Binds card 1 and widens the result to 32 bits, so that exports with 8-bit and 16-bit results fit
// one case type. The result is copied out even after a failure, when it is zero unless the export
// wrote to it.
template <typename Value> auto read_with(int (VX40_CALL *function)(uint8_t, uint8_t, Value *))
{
    return [=](uint8_t slot, uint32_t &value) {
        Value out{};
        const int result = function(1, slot, &out);
        value = out;
        return result;
    };
}

class DigitalRead : public SimulatedRack, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(DigitalRead, DeliversTheComplementOfTheAnswer)
{
    open_rack(kDigitalCard);
    const ReadCase c = GetParam();
    simulator->hold_inputs(1, c.slot, c.levels);
    uint32_t value = 0;
    ASSERT_EQ(c.read(c.slot, value), 1) << std::hex << VX40_errors();
    EXPECT_EQ(value, c.expected);
    // Bit 7 marks an immediate operation and bit 0 a read, with the slot index in between: slot 5
    // gives 0x81 | 4 << 4 = 0xC1. The card's answer starts with the same byte, followed by the
    // word, low byte first.
    const uint8_t header = static_cast<uint8_t>(0x81 | (c.slot - 1) << 4);
    Bytes answer{header};
    for (int i = 0; i < 4; ++i)
        answer.push_back(static_cast<uint8_t>(c.levels >> (8 * i)));
    EXPECT_EQ(exchanges(), (std::vector{bulk_write(1, 2, {header, 0, 0, 0, 0}),
                                        bulk_read(1, 4, answer)}));
}

// The complement is taken first and then cut to the width of the result. Levels 0x1234 give 0xEDCB
// as 16 bits, and 0xCB where the module has 8 inputs; 0xABCD0000 gives 0xFFFF because the upper
// half does not count.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DigitalRead,
    ::testing::Values(ReadCase{"ML11_16", read_with(VX40_ML11_16Entrees), 1, 0x1234, 0xEDCB},
                      ReadCase{"ML11_16_AllHigh", read_with(VX40_ML11_16Entrees), 1, 0xFFFF, 0},
                      ReadCase{"ML11_16_HighBitsDropped", read_with(VX40_ML11_16Entrees), 1,
                               0xABCD0000, 0xFFFF},
                      ReadCase{"ML11_8", read_with(VX40_ML11_8Entrees), 2, 0x1234, 0xCB},
                      ReadCase{"ML13", read_with(VX40_ML13_Entrees), 5, 0xF0, 0x0F},
                      ReadCase{"ML14", read_with(VX40_ML14_Entrees), 6, 0x00F1, 0xFF0E}),
    CaseName());

struct WriteCase {
    const char *name;
    std::function<int(uint8_t slot)> write;
    uint8_t slot;
    Bytes record;
};

void PrintTo(const WriteCase &c, std::ostream *os) { *os << c.name; }

// Value is deduced from the function and from the argument, and the two must agree. A plain
// literal would be an int and would not compile, hence uint8_t{0x81} and the like in the cases.
template <typename Value> auto write_with(int (VX40_CALL *function)(uint8_t, uint8_t, Value), Value value)
{
    return [=](uint8_t slot) { return function(1, slot, value); };
}

class DigitalWrite : public SimulatedRack, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(DigitalWrite, SendsTheOutputWordUnchanged)
{
    open_rack(kDigitalCard);
    const WriteCase c = GetParam();
    ASSERT_EQ(c.write(c.slot), 1) << std::hex << VX40_errors();
    EXPECT_EQ(exchanges(), std::vector{bulk_write(1, 2, c.record)});
    // Two bytes are enough to rebuild the word, since no case sets the upper two: 0xCD | 0xAB << 8
    // gives 0xABCD.
    const uint32_t word = c.record[1] | c.record[2] << 8;
    EXPECT_EQ(simulator->output_word(1, c.slot), word);
}

// A write has bit 0 of the header clear, so slot 3 gives 0x80 | 2 << 4 = 0xA0 and slot 8 gives
// 0xF0. No complement is applied here, unlike in the immediate reads.
INSTANTIATE_TEST_SUITE_P(
    Outputs, DigitalWrite,
    ::testing::Values(
        // 0x1ABCD as a caller passes it: the 16-bit argument keeps 0xABCD.
        WriteCase{"ML12_16", write_with(VX40_ML12_16Sorties, static_cast<uint16_t>(0x1ABCD)), 3,
                  {0xA0, 0xCD, 0xAB, 0x00, 0x00}},
        WriteCase{"ML12_8", write_with(VX40_ML12_8Sorties, uint8_t{0x81}), 4,
                  {0xB0, 0x81, 0, 0, 0}},
        WriteCase{"ML13", write_with(VX40_ML13_Sorties, uint8_t{0x5A}), 5, {0xC0, 0x5A, 0, 0, 0}},
        WriteCase{"ML14", write_with(VX40_ML14_Sorties, uint8_t{0xFF}), 6, {0xD0, 0xFF, 0, 0, 0}},
        WriteCase{"ML15_8", write_with(VX40_ML15_8Sorties, uint8_t{0x01}), 7,
                  {0xE0, 0x01, 0, 0, 0}},
        WriteCase{"ML15_16", write_with(VX40_ML15_16Sorties, uint16_t{0x8001}), 8,
                  {0xF0, 0x01, 0x80, 0, 0}}),
    CaseName());

class DigitalModules : public SimulatedRack {};

TEST_F(DigitalModules, FailedReadLeavesTheCallersValue)
{
    open_rack(kDigitalCard);
    uint16_t value = 0x7777;
    // The answer comes one byte short, which is a length error; the driver failure further down is
    // a transfer error. The marker 0x7777 must survive both calls.
    simulator->resize_next_answer(1, -1);
    EXPECT_EQ(VX40_ML11_16Entrees(1, 1, &value), 0);
    EXPECT_EQ(VX40_errors(), ERR_LENGTH);
    simulator->fail_next_read(1, EIO);
    EXPECT_EQ(VX40_ML14_Entrees(1, 6, &value), 0);
    EXPECT_EQ(VX40_errors(), ERR_TRANSFER);
    EXPECT_EQ(value, 0x7777);
}

TEST_F(DigitalModules, RefusedRequestIsNotFollowedByARead)
{
    open_rack(kDigitalCard);
    uint8_t value = 0x77;
    simulator->fail_next_transfer(1, EIO);
    EXPECT_EQ(VX40_ML13_Entrees(1, 5, &value), 0);
    EXPECT_EQ(VX40_errors(), ERR_TRANSFER);
    // The one exchange is the refused request itself. A read after it would wait for an answer
    // that the card was never asked for.
    EXPECT_EQ(exchanges().size(), 1u);
    EXPECT_EQ(value, 0x77);
}

TEST_F(DigitalModules, RefusedWriteFailsAsATransfer)
{
    open_rack(kDigitalCard);
    simulator->fail_next_transfer(1, EIO);
    EXPECT_EQ(VX40_ML15_16Sorties(1, 8, 0xFFFF), 0);
    EXPECT_EQ(VX40_errors(), ERR_TRANSFER);
    // The simulated outputs still stand at zero, so the refused record did not take effect.
    EXPECT_EQ(simulator->output_word(1, 8), 0u);
}

} // namespace
} // namespace vx40::test
