// Frame mode at register level: appending, transmitting, receiving and
// taking answers out, with the frame counters across failures.
#include <cerrno>
#include <cstring>

#include "card_table.h"
#include "frame_mode.h"
#include "last_error.h"
#include "sim_fixture.h"

namespace vx40::test {
namespace {

class FrameMode : public SimulatedRack {
protected:
    // All eight slots are filled, so the tests can address any of them. The frame counters outlive
    // a closed card, so both are reset here, or one test would start with the numbers left by
    // another.
    void SetUp() override
    {
        SimulatedRack::SetUp();
        open_rack("ML11-16-24,ML12-8-24,MQ31,MR21-20,MQ31,MQ31,MQ31,MQ31");
        ASSERT_EQ(VX40_ResetWriteTrame(1), 1);
        ASSERT_EQ(VX40_ResetReadTrame(1), 1);
    }

    core::CardBuffers &buffers() { return core::card_buffers(1); }
    // Copies the full 64 bytes and not just the used part, so that changes behind the last record
    // are noticed too.
    Bytes write_frame() { return {buffers().WriteFrame, buffers().WriteFrame + 64}; }

    // Queues read requests as the frame-mode module operations count them.
    void queue_read_requests(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Operation 1 is a read. VX40_Outport appends the record but does not count an answer,
            // so expect_answer has to add the four bytes separately.
            ASSERT_EQ(VX40_Outport(1, 1, 0, 0, 1), 1);
            core::expect_answer(1);
        }
    }
};

TEST_F(FrameMode, OutportTakesTheDataBeforeTheOperation)
{
    ASSERT_EQ(VX40_Outport(1, 8, 2, 0x12345678, 1), 1);
    ASSERT_EQ(VX40_Outport(1, 2, 0xFF, 0xA5, 0xFE), 1); // register and operation cut to 2 bits
    const Bytes frame = write_frame();
    // The header is (slot - 1) << 4 | register << 2 | operation, without the 0x80 of immediate
    // mode. Slot 8, register 2, operation 1 gives 0x79; in the second call 0xFF is cut to 3 and
    // 0xFE to 2, which gives 0x1E.
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 10),
              (Bytes{0x79, 0x78, 0x56, 0x34, 0x12, 0x1E, 0xA5, 0, 0, 0}));
    EXPECT_EQ(buffers().WriteFrameLength, 10);
    EXPECT_EQ(buffers().ReadFrameExpected, 0); // only the module operations count answers
    EXPECT_TRUE(exchanges().empty());
}

TEST_F(FrameMode, TwelveRecordsFitAndTheThirteenthIsRefused)
{
    for (uint32_t i = 0; i < 12; ++i)
        ASSERT_EQ(VX40_Outport(1, 2, 0, i, 0), 1) << i;
    const Bytes twelve = write_frame();
    // Twelve records of five bytes fill 60 of the 64 bytes, and a thirteenth would end at 65. The
    // refusal must leave both the length and the bytes as they were.
    EXPECT_EQ(VX40_Outport(1, 2, 0, 99, 0), 0);
    EXPECT_EQ(VX40_errors(), ERR_FRAME_FULL);
    EXPECT_EQ(buffers().WriteFrameLength, 60);
    EXPECT_EQ(write_frame(), twelve);

    ASSERT_EQ(VX40_Transmit(1), 1);
    const auto writes = exchanges_of(Exchange::Kind::BulkWrite);
    ASSERT_EQ(writes.size(), 1u);
    ASSERT_EQ(writes[0].bytes.size(), 61u);
    EXPECT_EQ(writes[0].bytes.back(), 0x03);
    // Byte 55 is the header of the twelfth record, 11 * 5, and the byte after it is that record's
    // data. The terminator makes the transfer 61 bytes long.
    EXPECT_EQ(writes[0].bytes[55], 0x10);
    EXPECT_EQ(writes[0].bytes[56], 11);
    EXPECT_EQ(buffers().WriteFrameLength, 0);
    // A successful transmit clears the bytes as well as the length, so the next frame starts from
    // zeros.
    EXPECT_EQ(write_frame(), Bytes(64, 0));
}

TEST_F(FrameMode, EmptyFrameIsTheTerminatorAlone)
{
    ASSERT_EQ(VX40_Transmit(1), 1);
    EXPECT_EQ(exchanges(), std::vector{bulk_write(1, 2, {0x03})});
    ASSERT_EQ(VX40_Receive(1), 1); // no request: the presence byte alone
    EXPECT_EQ(exchanges().back(), bulk_read(1, 4, {0x00}));
}

TEST_F(FrameMode, TransmitKeepsTheExpectedCountAndIgnoresTheByteCount)
{
    queue_read_requests(2);
    // Success depends on the driver's return value and not on the count it reports. The eight
    // answer bytes stay expected, because it is the receive that uses them up.
    simulator->miscount_next_write(1, 1);
    ASSERT_EQ(VX40_Transmit(1), 1);
    EXPECT_EQ(buffers().ReadFrameExpected, 8);
}

// A driver that reports more bytes written than were sent has still sent the
// frame: it is not sent a second time.
TEST_F(FrameMode, WriteReportedLongerThanSentIsATransmittedFrame)
{
    ASSERT_EQ(VX40_Outport(1, 2, 0, 0xA5, 0), 1);
    simulator->miscount_next_write(1, 62);
    ASSERT_EQ(VX40_Transmit(1), 1);
    EXPECT_EQ(buffers().WriteFrameLength, 0);
    // The second transmit must carry the terminator alone, which proves that the first one emptied
    // the frame.
    ASSERT_EQ(VX40_Transmit(1), 1);
    EXPECT_EQ(exchanges_of(Exchange::Kind::BulkWrite),
              (std::vector{bulk_write(1, 2, {0x10, 0xA5, 0, 0, 0, 0x03}),
                           bulk_write(1, 2, {0x03})}));
}

TEST_F(FrameMode, AnswerMustBeOnePresenceByteAndFourPerRequest)
{
    queue_read_requests(2);
    // Two requests call for 1 + 2 * 4 = 9 bytes, and eight are one too few. The receive adds the
    // presence byte to the counter itself, and after a failure the counter stays at 9.
    simulator->queue_answer(1, 4, Bytes(8, 0));
    EXPECT_EQ(VX40_Receive(1), 0);
    EXPECT_EQ(VX40_errors(), ERR_LENGTH);
    EXPECT_EQ(buffers().ReadFrameExpected, 9);
    // Put back by hand, because the failed receive has already added its byte. Otherwise this call
    // would expect ten bytes and accept the answer that is meant to be too long.
    buffers().ReadFrameExpected = 8;
    simulator->queue_answer(1, 4, Bytes(10, 0));
    EXPECT_EQ(VX40_Receive(1), 0);
    EXPECT_EQ(VX40_errors(), ERR_LENGTH);
    EXPECT_EQ(buffers().ReadFrameExpected, 9);
    // Each further receive expects one byte more.
    simulator->queue_answer(1, 4, Bytes(9, 0));
    EXPECT_EQ(VX40_Receive(1), 0);
    EXPECT_EQ(buffers().ReadFrameExpected, 10);
    buffers().ReadFrameExpected = 8;
    simulator->queue_answer(1, 4, Bytes(9, 0));
    EXPECT_EQ(VX40_Receive(1), 1);
    // A successful receive brings the counter back to zero, ready for the next cycle.
    EXPECT_EQ(buffers().ReadFrameExpected, 0);
}

TEST_F(FrameMode, InportTakesTheAnswerOfItsSlotAsOftenAsAsked)
{
    queue_read_requests(3);
    Bytes answer(13, 0);
    // Bit slot - 1 of the presence byte marks an answer, and the value stands at 1 + 4 * (slot -
    // 1). For slot 3 that is bit 2, or 0x04, and bytes 9 to 12.
    answer[0] = 0x04; // slot 3 alone
    std::copy_n(Bytes{0x78, 0x56, 0x34, 0x12}.begin(), 4, answer.begin() + 9);
    answer[1] = 0xEE; // slot 1's place, not marked
    simulator->queue_answer(1, 4, answer);
    ASSERT_EQ(VX40_Receive(1), 1);
    uint32_t value = 0;
    // Taking an answer does not use it up, so the second pass must give the same value.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(VX40_Inport(1, 3, &value), 1);
        EXPECT_EQ(value, 0x12345678u);
    }
    value = 0x77;
    EXPECT_EQ(VX40_Inport(1, 1, &value), 0);
    EXPECT_EQ(VX40_errors(), ERR_NO_ANSWER);
    EXPECT_EQ(value, 0x77u);
}

TEST_F(FrameMode, SlotBeyondTheBytesReceivedHasNoAnswer)
{
    // A long answer for slot 3 first, so that its bytes stand in the frame.
    queue_read_requests(3);
    Bytes answer(13, 0);
    answer[0] = 0x04;
    answer[9] = 0x42;
    simulator->queue_answer(1, 4, answer);
    ASSERT_EQ(VX40_Receive(1), 1);
    // The three requests queued above were never transmitted. Without this reset they would go out
    // together with the single request below.
    ASSERT_EQ(VX40_ResetWriteTrame(1), 1);

    // Then the card's own answer to one request for slot 3: five bytes, the
    // slot marked present but its value beyond them.
    ASSERT_EQ(VX40_Outport(1, 3, 0, 0, 1), 1);
    core::expect_answer(1);
    ASSERT_EQ(VX40_Transmit(1), 1);
    ASSERT_EQ(VX40_Receive(1), 1);
    EXPECT_EQ(exchanges().back(), bulk_read(1, 4, {0x04, 0, 0, 0, 0}));
    uint32_t value = 0x77;
    // Slot 3 would need bytes 9 to 12, but only five bytes came. The presence bit alone is
    // therefore not enough: the received length is checked too, or old bytes could be taken for an
    // answer.
    EXPECT_EQ(VX40_Inport(1, 3, &value), 0);
    EXPECT_EQ(VX40_errors(), ERR_NO_ANSWER);
    EXPECT_EQ(value, 0x77u);
}

TEST_F(FrameMode, FailedReceiveLeavesNoAnswerToTake)
{
    queue_read_requests(1);
    simulator->queue_answer(1, 4, {0x01, 0x11, 0x22, 0x33, 0x44});
    ASSERT_EQ(VX40_Receive(1), 1);
    queue_read_requests(1);
    simulator->fail_next_read(1, EIO);
    EXPECT_EQ(VX40_Receive(1), 0);
    EXPECT_EQ(VX40_errors(), ERR_TRANSFER); // replaces the driver's code
    // The first receive set the counter to zero, the new request added 4 and the failed receive
    // added the presence byte, which makes 5.
    EXPECT_EQ(buffers().ReadFrameExpected, 5);
    uint32_t value = 0x77;
    // The answer received before was valid, but the failed receive withdraws it, so old data
    // cannot pass for new.
    EXPECT_EQ(VX40_Inport(1, 1, &value), 0);
    EXPECT_EQ(VX40_errors(), ERR_NO_ANSWER);
    EXPECT_EQ(value, 0x77u);
}

TEST_F(FrameMode, AnswerOfTheWrongLengthCanStillBeRead)
{
    simulator->queue_answer(1, 4, {0x01, 0x11, 0x22, 0x33, 0x44});
    EXPECT_EQ(VX40_Receive(1), 0); // one byte expected
    EXPECT_EQ(VX40_errors(), ERR_LENGTH);
    uint32_t value = 0;
    // The receive reports the wrong length but keeps what arrived. VX40_Inport looks at the
    // presence bit and the length received, not at the length expected, so slot 1 can still be
    // taken.
    ASSERT_EQ(VX40_Inport(1, 1, &value), 1);
    EXPECT_EQ(value, 0x44332211u);
}

TEST_F(FrameMode, ImmediateReadDiscardsTheFrameAnswer)
{
    queue_read_requests(1);
    simulator->queue_answer(1, 4, {0x01, 0x11, 0x22, 0x33, 0x44});
    ASSERT_EQ(VX40_Receive(1), 1);
    // A failed immediate read leaves its own bytes in the read frame.
    simulator->queue_answer(1, 4, {0x81, 1, 2, 3});
    uint32_t value = 0x77;
    EXPECT_EQ(VX40_RawInport(1, 1, &value), 0);
    EXPECT_EQ(VX40_errors(), ERR_LENGTH);
    EXPECT_EQ(VX40_Inport(1, 1, &value), 0);
    EXPECT_EQ(VX40_errors(), ERR_NO_ANSWER);
    EXPECT_EQ(value, 0x77u);
}

TEST_F(FrameMode, ResetOfTheWriteFrameKeepsTheExpectedAnswers)
{
    queue_read_requests(2);
    ASSERT_EQ(VX40_ResetWriteTrame(1), 1);
    EXPECT_EQ(buffers().WriteFrameLength, 0);
    // The two counters are independent. After the records are dropped the receive still expects 1
    // + 2 * 4 bytes, so starting a cycle afresh takes both resets.
    EXPECT_EQ(buffers().ReadFrameExpected, 8);
    simulator->queue_answer(1, 4, Bytes(9, 0));
    EXPECT_EQ(VX40_Receive(1), 1);
}

TEST_F(FrameMode, FailedTransmitKeepsRecordsAndTerminator)
{
    ASSERT_EQ(VX40_Outport(1, 2, 0, 0x0F, 0), 1);
    simulator->fail_next_transfer(1, EIO);
    EXPECT_EQ(VX40_Transmit(1), 0);
    EXPECT_EQ(VX40_errors(), ERR_TRANSFER);
    // Five bytes of record and the terminator, which was appended before the driver was called and
    // is not taken back when the transfer fails.
    EXPECT_EQ(buffers().WriteFrameLength, 6);
    // A second attempt sends the first terminator with a second one.
    ASSERT_EQ(VX40_Transmit(1), 1);
    EXPECT_EQ(exchanges().back(), bulk_write(1, 2, {0x10, 0x0F, 0, 0, 0, 0x03, 0x03}));
    EXPECT_EQ(simulator->output_word(1, 2), 0x0Fu);
}

TEST_F(FrameMode, TransmitNeverWritesBeyondTheFrame)
{
    for (uint32_t i = 0; i < 12; ++i)
        ASSERT_EQ(VX40_Outport(1, 2, 0, i, 0), 1);
    // Twelve records take 60 bytes and each failed attempt leaves one terminator behind, so four
    // attempts fill the frame to exactly 64.
    for (int attempt = 0; attempt < 4; ++attempt) {
        simulator->fail_next_transfer(1, EIO);
        EXPECT_EQ(VX40_Transmit(1), 0);
    }
    EXPECT_EQ(buffers().WriteFrameLength, 64);
    simulator->clear_exchanges();
    // With no room for another terminator the transmit gives up before it calls the driver. Trying
    // again cannot help; the write frame has to be reset first.
    EXPECT_EQ(VX40_Transmit(1), 0);
    EXPECT_EQ(VX40_errors(), ERR_FRAME_FULL);
    EXPECT_TRUE(exchanges().empty());
    EXPECT_EQ(buffers().WriteFrameLength, 64);
    ASSERT_EQ(VX40_ResetWriteTrame(1), 1);
    EXPECT_EQ(VX40_Transmit(1), 1);
}

TEST_F(FrameMode, ArgumentsAreCheckedBeforeTheFramesAreTouched)
{
    uint32_t value = 0x77;
    EXPECT_EQ(VX40_Outport(0, 1, 0, 0, 0), 0);
    EXPECT_EQ(VX40_errors(), ERR_CARD_NOT_OPEN);
    // The table has four entries, so 0 and 5 are the nearest numbers outside it. They are refused
    // before they could be used as an index.
    EXPECT_EQ(VX40_Transmit(5), 0);
    EXPECT_EQ(VX40_errors(), ERR_CARD_NOT_OPEN);
    EXPECT_EQ(VX40_Receive(0), 0);
    EXPECT_EQ(VX40_errors(), ERR_CARD_NOT_OPEN);
    for (uint8_t slot : {0, 9}) {
        EXPECT_EQ(VX40_Outport(1, slot, 0, 0, 0), 0);
        EXPECT_EQ(VX40_errors(), ERR_MODULE_TYPE);
        EXPECT_EQ(VX40_Inport(1, slot, &value), 0);
        EXPECT_EQ(VX40_errors(), ERR_MODULE_TYPE);
    }
    // The slot is valid here, so the refusal can come from the null pointer alone.
    EXPECT_EQ(VX40_Inport(1, 1, nullptr), 0);
    EXPECT_EQ(VX40_errors(), platform::kInvalidArgument);
    EXPECT_EQ(buffers().WriteFrameLength, 0);
    EXPECT_EQ(buffers().ReadFrameExpected, 0);
    EXPECT_EQ(value, 0x77u);
    EXPECT_TRUE(exchanges().empty());
}

TEST_F(FrameMode, EmptySlotIsRefused)
{
    // Opens a rack with one module in place of the full one from SetUp, which leaves slot 2 empty.
    open_rack("ML11-16-24");
    uint32_t value = 0;
    EXPECT_EQ(VX40_Outport(1, 2, 0, 0, 0), 0);
    EXPECT_EQ(VX40_errors(), ERR_MODULE_TYPE);
    EXPECT_EQ(VX40_Inport(1, 2, &value), 0);
    EXPECT_EQ(VX40_errors(), ERR_MODULE_TYPE);
    EXPECT_EQ(core::card_buffers(1).WriteFrameLength, 0);
}

TEST_F(FrameMode, ClosedCardTouchesNoReleasedBuffer)
{
    queue_read_requests(1);
    ASSERT_EQ(VX40_CloseDevice(1), 1);
    simulator->clear_exchanges();
    uint32_t value = 0x77;
    EXPECT_EQ(VX40_Outport(1, 1, 0, 0, 0), 0);
    EXPECT_EQ(VX40_errors(), ERR_CARD_NOT_OPEN);
    EXPECT_EQ(VX40_Inport(1, 1, &value), 0);
    EXPECT_EQ(VX40_errors(), ERR_CARD_NOT_OPEN);
    // For a card number within the table, transmit and receive report a closed card as
    // ERR_TRANSFER. Queuing and taking report ERR_CARD_NOT_OPEN, and so do all four for a number
    // outside the table.
    EXPECT_EQ(VX40_Transmit(1), 0);
    EXPECT_EQ(VX40_errors(), ERR_TRANSFER);
    EXPECT_EQ(VX40_Receive(1), 0);
    EXPECT_EQ(VX40_errors(), ERR_TRANSFER);
    EXPECT_EQ(value, 0x77u);
    EXPECT_TRUE(exchanges().empty());
    // The counters outlive the card.
    EXPECT_EQ(buffers().WriteFrameLength, 5);
    EXPECT_EQ(buffers().ReadFrameExpected, 4);
}

} // namespace
} // namespace vx40::test
