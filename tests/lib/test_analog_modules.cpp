// Immediate analog operations: the eight-channel read, the four-channel
// write and the MR23's output byte, byte for byte.
#include <array>
#include <cerrno>
#include <cstring>

#include "card_table.h"
#include "sim_fixture.h"

namespace vx40::test {
namespace {

using Codes = std::array<uint16_t, 8>;

// A 17-byte answer carrying these codes with the right channel indexes.
Bytes analog_answer(const Codes &codes)
{
    // The header byte is followed by two bytes for each channel: the index in the high four bits
    // with the top four bits of the code below it, then the low eight bits. Code 0x456 on index 1
    // gives 0x14, 0x56. Codes must stay within 0x0FFF, or they would spill into the index.
    Bytes answer{0x00};
    for (int i = 0; i < 8; ++i) {
        answer.push_back(static_cast<uint8_t>(i << 4 | codes[i] >> 8));
        answer.push_back(static_cast<uint8_t>(codes[i]));
    }
    return answer;
}

// Opens a rack with seven analog modules. Slots count from 1 in the order of the list, so MR21 is
// slot 1, MR24 slot 2, and MR26 slot 7.
class AnalogModules : public SimulatedRack {
protected:
    void SetUp() override
    {
        SimulatedRack::SetUp();
        open_rack("MR21-20,MR24-10,MR23,MR22-05,MR27,MR25-20,MR26");
    }

    // 0x7777 is beyond any 12-bit code, so an element that still holds it was not written.
    Codes untouched() const { return Codes{0x7777, 0x7777, 0x7777, 0x7777, 0x7777, 0x7777,
                                           0x7777, 0x7777}; }
};

struct AnalogReadCase {
    const char *name;
    int (VX40_CALL *read)(uint8_t, uint8_t, uint16_t *);
    uint8_t slot;
    uint8_t request; // the header byte alone
};

// GoogleTest finds this by its name and prints the module's name for a failed case instead of raw
// bytes.
void PrintTo(const AnalogReadCase &c, std::ostream *os) { *os << c.name; }

class AnalogRead : public AnalogModules, public ::testing::WithParamInterface<AnalogReadCase> {};

TEST_P(AnalogRead, SendsTheHeaderAloneAndDecodesEveryChannel)
{
    const AnalogReadCase c = GetParam();
    // The codes differ from each other and include 0x000 and 0xFFF, so swapped channels or lost
    // high bits show up.
    const Codes held{0xABC, 0x001, 0x100, 0xFFF, 0x800, 0x07F, 0x555, 0x000};
    simulator->hold_analog_inputs(1, c.slot, held);
    Codes codes{};
    ASSERT_EQ(c.read(1, c.slot, codes.data()), 1) << std::hex << VX40_errors();
    EXPECT_EQ(codes, held);
    Bytes answer = analog_answer(held);
    answer[0] = c.request; // the card echoes the request
    // The order matters too: one byte goes out on endpoint 2, then the 17-byte answer is read from
    // endpoint 4.
    EXPECT_EQ(exchanges(), (std::vector{bulk_write(1, 2, {c.request}), bulk_read(1, 4, answer)}));
}

// The header is 0x80, plus the slot less one in bits 4 to 6, plus 1 for a read. Slot 3 gives 0xA1.
INSTANTIATE_TEST_SUITE_P(Inputs, AnalogRead,
                         ::testing::Values(AnalogReadCase{"MR21", VX40_MR21_Entrees, 1, 0x81},
                                           AnalogReadCase{"MR23", VX40_MR23_Entrees, 3, 0xA1},
                                           AnalogReadCase{"MR22", VX40_MR22_Entrees, 4, 0xB1},
                                           AnalogReadCase{"MR27", VX40_MR27_Entrees, 5, 0xC1}),
                         CaseName());

TEST_F(AnalogModules, FirstPairGivesChannelOne)
{
    Bytes answer(17, 0);
    answer[1] = 0x0A;
    answer[2] = 0xBC;
    // The other seven channels need their right indexes even with a code of 0, or the read would
    // fail on the first wrong one.
    for (int i = 1; i < 8; ++i)
        answer[1 + 2 * i] = static_cast<uint8_t>(i << 4);
    simulator->queue_answer(1, 4, answer);
    Codes codes{};
    ASSERT_EQ(VX40_MR21_Entrees(1, 1, codes.data()), 1);
    EXPECT_EQ(codes[0], 2748);
}

// Decoding goes channel by channel and stops at the first wrong index. That channel gets its
// number, counted from 1, in the top four bits: the second one becomes 0x2000. Codes before it are
// kept and elements after it are not touched.
TEST_F(AnalogModules, WrongChannelIndexKeepsTheCodesBeforeIt)
{
    Bytes answer = analog_answer({0x123, 0x456, 1, 2, 3, 4, 5, 6});
    answer[3] = 0x0F; // channel index 0 where 1 is due
    simulator->queue_answer(1, 4, answer);
    Codes codes = untouched();
    EXPECT_EQ(VX40_MR23_Entrees(1, 3, codes.data()), 0);
    EXPECT_EQ(VX40_errors(), ERR_CHANNEL_MISMATCH);
    EXPECT_EQ(codes, (Codes{0x123, 0x2000, 0x7777, 0x7777, 0x7777, 0x7777, 0x7777, 0x7777}));
    // The answer stays in the read frame.
    EXPECT_EQ(Bytes(core::card_buffers(1).ReadFrame, core::card_buffers(1).ReadFrame + 17),
              answer);
}

TEST_F(AnalogModules, WrongIndexOfTheLastChannelMarksItOutsideTheCodeRange)
{
    simulator->corrupt_next_channel_index(1, 8);
    Codes codes = untouched();
    EXPECT_EQ(VX40_MR22_Entrees(1, 4, codes.data()), 0);
    EXPECT_EQ(VX40_errors(), ERR_CHANNEL_MISMATCH);
    // Channel 8 is marked with 8 << 12. The mark lies above 0x0FFF, so it cannot be taken for a
    // code.
    EXPECT_EQ(codes[7], 0x8000);
    for (int i = 0; i < 7; ++i)
        EXPECT_LE(codes[i], 0x0FFF);
}

// A short answer arrives and fails the length check, while a long one already fails as a transfer.
// In both cases nothing is decoded.
TEST_F(AnalogModules, AnswerOfAnotherLengthLeavesTheCodes)
{
    Codes codes = untouched();
    simulator->queue_answer(1, 4, Bytes(16, 0));
    EXPECT_EQ(VX40_MR21_Entrees(1, 1, codes.data()), 0);
    EXPECT_EQ(VX40_errors(), ERR_LENGTH);
    simulator->queue_answer(1, 4, Bytes(18, 0)); // more than the 17 asked for
    EXPECT_EQ(VX40_MR21_Entrees(1, 1, codes.data()), 0);
    EXPECT_EQ(VX40_errors(), ERR_TRANSFER);
    EXPECT_EQ(codes, untouched());
}

// The two halves of a read report failure differently: a refused request keeps the driver's own
// code, whereas a failed read of the answer gives ERR_TRANSFER.
TEST_F(AnalogModules, RefusedRequestLeavesTheDriversCode)
{
    Codes codes = untouched();
    simulator->fail_next_transfer(1, EIO);
    EXPECT_EQ(VX40_MR21_Entrees(1, 1, codes.data()), 0);
    EXPECT_EQ(VX40_errors(), static_cast<uint32_t>(EIO));
    EXPECT_EQ(exchanges().size(), 1u); // no read follows
    simulator->fail_next_read(1, EIO);
    EXPECT_EQ(VX40_MR21_Entrees(1, 1, codes.data()), 0);
    EXPECT_EQ(VX40_errors(), ERR_TRANSFER);
    EXPECT_EQ(codes, untouched());
}

TEST_F(AnalogModules, RequestNotWrittenWholeIsAWriteFailure)
{
    Codes codes = untouched();
    // The driver accepts the transfer but reports 0 bytes written. The library has to compare the
    // count, and must not go on to wait for an answer.
    simulator->miscount_next_write(1, 0);
    EXPECT_EQ(VX40_MR21_Entrees(1, 1, codes.data()), 0);
    EXPECT_EQ(VX40_errors(), ERR_WRITE);
    EXPECT_EQ(exchanges().size(), 1u);
    EXPECT_EQ(codes, untouched());
}

// A successful immediate read clears all 64 bytes of both frames and both lengths, so records
// gathered for a frame cycle are lost. The 0x55 fill makes the clearing visible.
TEST_F(AnalogModules, ReadEmptiesBothFrames)
{
    core::CardBuffers &buffers = core::card_buffers(1);
    std::memset(buffers.WriteFrame, 0x55, 64);
    std::memset(buffers.ReadFrame, 0x55, 64);
    buffers.WriteFrameLength = 10;
    buffers.ReadFrameExpected = 8;
    Codes codes{};
    ASSERT_EQ(VX40_MR21_Entrees(1, 1, codes.data()), 1);
    EXPECT_EQ(Bytes(buffers.WriteFrame, buffers.WriteFrame + 64), Bytes(64, 0));
    EXPECT_EQ(Bytes(buffers.ReadFrame, buffers.ReadFrame + 64), Bytes(64, 0));
    EXPECT_EQ(buffers.WriteFrameLength, 0);
    EXPECT_EQ(buffers.ReadFrameExpected, 0);
}

// Each channel takes two bytes, low byte first, unlike in the read answer. The second byte has the
// index in its top two bits and the code's top four bits at the bottom: 0xFFF on index 1 gives
// 0xFF, 0x4F.
TEST_F(AnalogModules, WriteSendsFourTwelveBitCodesWithTheirChannelIndexes)
{
    const uint16_t codes[4] = {0x123, 0xFFF, 0x000, 0x800};
    ASSERT_EQ(VX40_MR24_Sorties(1, 2, codes), 1);
    EXPECT_EQ(exchanges(),
              std::vector{bulk_write(1, 2, {0x90, 0x23, 0x01, 0xFF, 0x4F, 0x00, 0x80, 0x00, 0xC8})});
    EXPECT_EQ(simulator->analog_outputs(1, 2), (std::array<uint16_t, 4>{0x123, 0xFFF, 0, 0x800}));
}

// Codes that are too large are cut and not refused: 0x1000 comes out as 0. Without the cut, the
// extra bits would disturb the channel index.
TEST_F(AnalogModules, WriteDropsTheTopFourBitsOfEachCode)
{
    const uint16_t codes[4] = {0xF123, 0x1000, 0xFFFF, 0x0ABC};
    ASSERT_EQ(VX40_MR26_Sorties(1, 7, codes), 1);
    EXPECT_EQ(exchanges(),
              std::vector{bulk_write(1, 2, {0xE0, 0x23, 0x01, 0x00, 0x40, 0xFF, 0x8F, 0xBC, 0xCA})});
    EXPECT_EQ(simulator->analog_outputs(1, 7), (std::array<uint16_t, 4>{0x123, 0, 0xFFF, 0xABC}));
}

// A write differs from a read here: it puts its 9 bytes at the start of the write frame and leaves
// them there, with the rest of the frame and the pending length of 15 as they were.
TEST_F(AnalogModules, WriteLeavesItsCommandInTheWriteFrame)
{
    core::CardBuffers &buffers = core::card_buffers(1);
    std::memset(buffers.WriteFrame, 0x55, 64);
    buffers.WriteFrameLength = 15;
    const uint16_t codes[4] = {1, 2, 3, 4};
    ASSERT_EQ(VX40_MR25_Sorties(1, 6, codes), 1);
    Bytes expected(64, 0x55);
    const Bytes command{0xD0, 0x01, 0x00, 0x02, 0x40, 0x03, 0x80, 0x04, 0xC0};
    std::copy(command.begin(), command.end(), expected.begin());
    EXPECT_EQ(Bytes(buffers.WriteFrame, buffers.WriteFrame + 64), expected);
    EXPECT_EQ(buffers.WriteFrameLength, 15);
}

TEST_F(AnalogModules, RefusedWriteLeavesTheDriversCode)
{
    const uint16_t codes[4] = {1, 2, 3, 4};
    simulator->fail_next_transfer(1, EIO);
    EXPECT_EQ(VX40_MR24_Sorties(1, 2, codes), 0);
    EXPECT_EQ(VX40_errors(), static_cast<uint32_t>(EIO));
}

TEST_F(AnalogModules, Mr23OutputByteIsAPlainRecord)
{
    ASSERT_EQ(VX40_MR23_Sorties(1, 3, 0x05), 1);
    // Unlike the four-channel write, this is a header and a 32-bit word, least significant byte
    // first.
    EXPECT_EQ(exchanges(), std::vector{bulk_write(1, 2, {0xA0, 0x05, 0x00, 0x00, 0x00})});
    EXPECT_EQ(simulator->output_word(1, 3), 0x05u);
}

} // namespace
} // namespace vx40::test
