// Command records and immediate port access.
#include <cerrno>
#include <cstring>

#include "card_table.h"
#include "command_record.h"
#include "sim_fixture.h"

namespace vx40::test {
namespace {

struct HeaderCase {
    uint8_t slot, reg, operation, header;
};

class ImmediateHeader : public SimulatedRack, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(ImmediateHeader, NamesSlotRegisterAndOperation)
{
    // All eight slots hold a module, because a command to an empty slot is refused before it is
    // sent.
    open_rack("MQ31,MQ31,MQ31,MQ31,MQ31,MQ31,MQ31,MQ31");
    const HeaderCase c = GetParam();
    ASSERT_EQ(VX40_RawOutport(1, c.slot, c.reg, c.operation, 0), 1);
    EXPECT_EQ(exchanges(), std::vector{bulk_write(1, 2, {c.header, 0, 0, 0, 0})});
}

// The header is 0x80, plus the slot less one in bits 4 to 6, the register in bits 2 and 3 and the
// operation in bits 0 and 1. Slot 8, register 1, operation 1 gives 0x80 + 0x70 + 0x04 + 0x01 =
// 0xF5.
INSTANTIATE_TEST_SUITE_P(Headers, ImmediateHeader,
                         ::testing::Values(HeaderCase{1, 0, 0, 0x80}, HeaderCase{1, 0, 1, 0x81},
                                           HeaderCase{3, 0, 1, 0xA1}, HeaderCase{8, 1, 0, 0xF4},
                                           HeaderCase{8, 1, 1, 0xF5}, HeaderCase{5, 1, 1, 0xC5},
                                           // only the low two bits of register and operation
                                           HeaderCase{2, 0xFF, 0xFE, 0x9E},
                                           HeaderCase{1, 0x04, 0x07, 0x83}));

TEST(RecordHeader, FrameRecordsHaveTheImmediateFlagClear)
{
    // Slot 8, register 2, operation 1 gives 0x70 + 0x08 + 0x01 = 0x79. The immediate form adds
    // 0x80.
    EXPECT_EQ(core::record_header(8, 2, 1), 0x79);
    EXPECT_EQ(core::immediate_header(8, 2, 1), 0xF9);
}

class ImmediateAccess : public SimulatedRack {};

TEST_F(ImmediateAccess, DataWordTravelsLeastSignificantByteFirst)
{
    open_rack("ML12-16-24");
    ASSERT_EQ(VX40_RawOutport(1, 1, 0, 0, 0x12345678), 1);
    EXPECT_EQ(exchanges(), std::vector{bulk_write(1, 2, {0x80, 0x78, 0x56, 0x34, 0x12})});
}

TEST_F(ImmediateAccess, AnswerValueIgnoresTheFirstByte)
{
    open_rack("ML11-16-24");
    // The first byte is not compared with a request, so 0xAB passes. The value is put together
    // from the other four, lowest byte first.
    simulator->queue_answer(1, 4, {0xAB, 0x78, 0x56, 0x34, 0x12});
    uint32_t value = 0;
    ASSERT_EQ(VX40_RawInport(1, 1, &value), 1);
    EXPECT_EQ(value, 0x12345678u);
    // The raw read sends nothing by itself; it just collects an answer.
    EXPECT_EQ(exchanges(), std::vector{bulk_read(1, 4, {0xAB, 0x78, 0x56, 0x34, 0x12})});
}

TEST_F(ImmediateAccess, ReadRequestAndAnswerReachTheModule)
{
    open_rack("ML11-16-24,ML12-8-24");
    simulator->hold_inputs(1, 1, 0x1234);
    uint32_t value = 0;
    // Operation 1 asks the module for its value, and the raw read after it fetches the answer. The
    // two calls belong together in this order.
    ASSERT_EQ(VX40_RawOutport(1, 1, 0, 1, 0), 1);
    ASSERT_EQ(VX40_RawInport(1, 1, &value), 1);
    EXPECT_EQ(value, 0x1234u);
    ASSERT_EQ(VX40_RawOutport(1, 2, 0, 0, 0xA5), 1);
    EXPECT_EQ(simulator->output_word(1, 2), 0xA5u);
}

TEST_F(ImmediateAccess, AnswerOfTheWrongLengthIsRefused)
{
    open_rack("ML11-16-24");
    uint32_t value = 0x77;
    // Four bytes arrive where five are due, so the transfer works and the length check refuses the
    // answer.
    simulator->queue_answer(1, 4, {0x00, 0x78, 0x56, 0x34});
    EXPECT_EQ(VX40_RawInport(1, 1, &value), 0);
    EXPECT_EQ(VX40_errors(), ERR_LENGTH);
    // The read frame keeps what was received.
    EXPECT_EQ(core::card_buffers(1).ReadFrame[1], 0x78);
    // Six bytes do not fit the five the host asks for: the transfer fails.
    simulator->queue_answer(1, 4, Bytes(6, 0x11));
    EXPECT_EQ(VX40_RawInport(1, 1, &value), 0);
    EXPECT_EQ(VX40_errors(), ERR_TRANSFER);
    // Neither failure may write to the caller's variable.
    EXPECT_EQ(value, 0x77u);
}

TEST_F(ImmediateAccess, SuccessEmptiesTheFrameItUsed)
{
    open_rack("ML11-16-24");
    core::CardBuffers &buffers = core::card_buffers(1);
    std::memset(buffers.WriteFrame, 0x55, 64); // frame records pending
    buffers.WriteFrameLength = 10;
    // An immediate write uses the same buffer as the frame records, so on success it wipes those
    // still pending along with their length.
    ASSERT_EQ(VX40_RawOutport(1, 1, 0, 1, 0), 1);
    EXPECT_EQ(Bytes(buffers.WriteFrame, buffers.WriteFrame + 64), Bytes(64, 0));
    EXPECT_EQ(buffers.WriteFrameLength, 0);

    buffers.ReadFrameExpected = 8;
    uint32_t value = 0;
    // This picks up the answer to the request sent above. The expected length of 8 set by hand
    // must fall back to 0 with the frame.
    ASSERT_EQ(VX40_RawInport(1, 1, &value), 1);
    EXPECT_EQ(Bytes(buffers.ReadFrame, buffers.ReadFrame + 64), Bytes(64, 0));
    EXPECT_EQ(buffers.ReadFrameExpected, 0);
}

// The record is built in the first five bytes of the write frame before it is sent. A failure
// skips the clearing, so these bytes are overwritten while the other 59 and the length of 10
// remain.
TEST_F(ImmediateAccess, FailedWriteKeepsTheFrameButItsFirstRecord)
{
    open_rack("ML11-16-24");
    core::CardBuffers &buffers = core::card_buffers(1);
    std::memset(buffers.WriteFrame, 0x55, 64);
    buffers.WriteFrameLength = 10;
    simulator->fail_next_transfer(1, EIO);
    EXPECT_EQ(VX40_RawOutport(1, 1, 0, 0, 0x04030201), 0);
    EXPECT_EQ(VX40_errors(), ERR_TRANSFER); // replaces the driver's code
    Bytes expected(64, 0x55);
    std::copy_n(Bytes{0x80, 0x01, 0x02, 0x03, 0x04}.begin(), 5, expected.begin());
    EXPECT_EQ(Bytes(buffers.WriteFrame, buffers.WriteFrame + 64), expected);
    EXPECT_EQ(buffers.WriteFrameLength, 10);
}

TEST_F(ImmediateAccess, UnidentifiedOrEmptySlotSendsNothing)
{
    // The card is opened here without its modules being identified, so the library does not yet
    // know what slot 1 holds.
    use_rack("ML11-16-24");
    uint8_t count = 0;
    ASSERT_EQ(VX40_OpenDevices(&count), 1);
    simulator->clear_exchanges();
    uint32_t value = 0x77;
    EXPECT_EQ(VX40_RawOutport(1, 1, 0, 0, 0), 0); // before identification
    EXPECT_EQ(VX40_errors(), ERR_MODULE_TYPE);
    ModuleInfo info;
    // This call identifies the modules. Its own traffic is cleared afterwards, so the last check
    // sees just what the refused calls sent.
    ASSERT_EQ(VX40_GetInfosModule(1, 0, &info), 1);
    simulator->clear_exchanges();
    // Slot 2 is empty, and after identification it gives the same code as an unidentified slot.
    EXPECT_EQ(VX40_RawOutport(1, 2, 0, 0, 0), 0);
    EXPECT_EQ(VX40_errors(), ERR_MODULE_TYPE);
    EXPECT_EQ(VX40_RawInport(1, 2, &value), 0);
    EXPECT_EQ(VX40_errors(), ERR_MODULE_TYPE);
    EXPECT_EQ(value, 0x77u);
    EXPECT_TRUE(exchanges().empty());
}

// A closed card reports ERR_TRANSFER and not the module type code. The exchanges are cleared after
// closing, so the empty list covers the two raw calls alone.
TEST_F(ImmediateAccess, ClosedCardFailsAsATransferWithoutTouchingItsBuffers)
{
    open_rack("ML11-16-24");
    ASSERT_EQ(VX40_CloseDevice(1), 1);
    simulator->clear_exchanges();
    uint32_t value = 0x77;
    EXPECT_EQ(VX40_RawOutport(1, 1, 0, 0, 1), 0);
    EXPECT_EQ(VX40_errors(), ERR_TRANSFER);
    EXPECT_EQ(VX40_RawInport(1, 1, &value), 0);
    EXPECT_EQ(VX40_errors(), ERR_TRANSFER);
    EXPECT_EQ(value, 0x77u);
    EXPECT_TRUE(exchanges().empty());
}

// The card is still open in the library when it is pulled out, yet the caller sees the same code
// as for a closed card.
TEST_F(ImmediateAccess, UnpluggedCardFailsAsATransfer)
{
    open_rack("ML11-16-24");
    simulator->unplug(1);
    uint32_t value = 0;
    EXPECT_EQ(VX40_RawOutport(1, 1, 0, 1, 0), 0);
    EXPECT_EQ(VX40_errors(), ERR_TRANSFER);
    EXPECT_EQ(VX40_RawInport(1, 1, &value), 0);
    EXPECT_EQ(VX40_errors(), ERR_TRANSFER);
}

} // namespace
} // namespace vx40::test
