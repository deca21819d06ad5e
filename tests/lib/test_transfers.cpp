// Bulk transfers, buffer resets and the checks every export makes first.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>

#include "card_table.h"
#include "last_error.h"
#include "sim_fixture.h"
#include "system_code.h"

namespace vx40::test {
namespace {

// The tests below open their own rack in the body, so each one chooses its cards and starts its
// exchange list from there.
class Transfers : public SimulatedRack {};

TEST_F(Transfers, WriteEndpointSendsTheBytesOnThePipe)
{
    open_rack("ML11-16-24");
    uint8_t bytes[] = {0x01, 0x02, 0x03};
    uint32_t sent = 0;
    ASSERT_EQ(VX40_WriteEndpoint(1, 2, 3, bytes, &sent), 1);
    EXPECT_EQ(sent, 3u);
    // Comparing the whole list, not just its last entry, also proves that the write made one
    // exchange and no other.
    EXPECT_EQ(exchanges(), std::vector{bulk_write(1, 2, {0x01, 0x02, 0x03})});
}

// Only a read's count is checked against its buffer; a write's count is
// the driver's report, passed on.
TEST_F(Transfers, WriteReportedLongerThanSentSucceedsWithTheDriversCount)
{
    open_rack("ML11-16-24");
    // The driver will claim 9 bytes for a write of 3. The exchange list still shows the three real
    // bytes, so only the reported count is off.
    simulator->miscount_next_write(1, 9);
    uint8_t bytes[] = {0x01, 0x02, 0x03};
    uint32_t sent = 0;
    ASSERT_EQ(VX40_WriteEndpoint(1, 2, 3, bytes, &sent), 1);
    EXPECT_EQ(sent, 9u);
    EXPECT_EQ(exchanges(), std::vector{bulk_write(1, 2, {0x01, 0x02, 0x03})});
}

TEST_F(Transfers, ReadEndpointFillsTheBufferAndCountsTheBytes)
{
    open_rack("ML11-16-24");
    simulator->queue_answer(1, 5, {0x09, 0x08, 0x07});
    uint8_t buffer[64] = {};
    uint32_t received = 0;
    // The queued answer has 3 bytes and the buffer 64: a short read is a success, and the count
    // tells how much of the buffer is valid.
    ASSERT_EQ(VX40_ReadEndpoint(1, 5, sizeof buffer, buffer, &received), 1);
    EXPECT_EQ(received, 3u);
    EXPECT_EQ(Bytes(buffer, buffer + 3), (Bytes{0x09, 0x08, 0x07}));
}

TEST_F(Transfers, ClosedCardCallsNoDriver)
{
    open_rack("ML11-16-24");
    ASSERT_EQ(VX40_CloseDevice(1), 1);
    // Emptied after the close, so that the last check covers the two refused transfers alone.
    simulator->clear_exchanges();
    uint8_t buffer[8] = {};
    // A marker no transfer here would report; finding it again shows that a refused call leaves
    // the caller's count unwritten.
    uint32_t count = 0x77;
    EXPECT_EQ(VX40_WriteEndpoint(1, 2, 1, buffer, &count), 0);
    EXPECT_EQ(VX40_errors(), ERR_CARD_NOT_OPEN);
    EXPECT_EQ(VX40_ReadEndpoint(1, 4, 8, buffer, &count), 0);
    EXPECT_EQ(VX40_errors(), ERR_CARD_NOT_OPEN);
    EXPECT_EQ(count, 0x77u);
    EXPECT_TRUE(exchanges().empty());
}

TEST_F(Transfers, FailedReadLeavesTheSystemCodeAndTheCountUntouched)
{
    open_rack("ML11-16-24");
    uint8_t buffer[8] = {};
    uint32_t count = 0x77;
    EXPECT_EQ(VX40_ReadEndpoint(1, 4, sizeof buffer, buffer, &count), 0); // nothing to read
    EXPECT_EQ(VX40_errors(), sim::system_code(ETIMEDOUT));
    // Nine bytes wait for a buffer of eight. Unlike the empty pipe above, there is data, but it is
    // refused whole instead of being cut to fit.
    simulator->queue_answer(1, 4, Bytes(9, 0));
    EXPECT_EQ(VX40_ReadEndpoint(1, 4, sizeof buffer, buffer, &count), 0); // more than the buffer
    EXPECT_EQ(VX40_errors(), sim::system_code(EOVERFLOW));
    EXPECT_EQ(count, 0x77u);
}

// A driver that claims more bytes than the buffer holds.
TEST(TransfersWithABoastfulDriver, ReadReportingMoreThanTheBufferFails)
{
    VX40_Driver boastful{};
    // Only the first device name yields a handle, since 0 means none, so probing finds no second
    // card.
    boastful.open = [](void *, const char *name) -> uintptr_t {
        return std::strcmp(name, "\\\\.\\Ezusb-0") == 0 ? 1 : 0;
    };
    // Every control succeeds and claims one byte too many, without writing any: for the 4-byte
    // buffer below it reports 5. Controls sent while the cards are opened get the same answer.
    boastful.ioctl = [](void *, uintptr_t, uint32_t, const void *, uint32_t, void *,
                        uint32_t out_size, uint32_t *transferred) -> uint32_t {
        *transferred = out_size + 1;
        return 0;
    };
    boastful.close = [](void *, uintptr_t) -> uint32_t { return 0; };
    ASSERT_EQ(VX40_SetDriver(&boastful), 1);
    uint8_t count = 0;
    ASSERT_EQ(VX40_OpenDevices(&count), 1);
    uint8_t buffer[4];
    uint32_t received = 0x77;
    EXPECT_EQ(VX40_ReadEndpoint(1, 4, sizeof buffer, buffer, &received), 0);
    // The driver returned status 0, so this code can only come from the library's own comparison
    // of the count with the buffer size.
    EXPECT_EQ(VX40_errors(), platform::kOverflow);
    EXPECT_EQ(received, 0x77u);
    // The card is closed while its driver is still installed; then the local driver is taken out
    // before it goes out of scope.
    EXPECT_EQ(VX40_CloseAll(), 1);
    EXPECT_EQ(VX40_SetDriver(nullptr), 1);
}

TEST_F(Transfers, ResetsEmptyTheirOwnFrameOnly)
{
    open_rack("ML11-16-24");
    core::CardBuffers &buffers = core::card_buffers(1);
    // The two frames get different fill bytes and both lengths are nonzero, so a reset that
    // reaches into the other frame shows up in the checks between the two calls.
    std::memset(buffers.WriteFrame, 0x55, 64);
    std::memset(buffers.ReadFrame, 0x66, 64);
    buffers.WriteFrameLength = 10;
    buffers.ReadFrameExpected = 8;

    EXPECT_EQ(VX40_ResetWriteTrame(1), 1);
    EXPECT_EQ(Bytes(buffers.WriteFrame, buffers.WriteFrame + 64), Bytes(64, 0));
    EXPECT_EQ(buffers.WriteFrameLength, 0);
    EXPECT_EQ(buffers.ReadFrameExpected, 8);
    EXPECT_EQ(buffers.ReadFrame[0], 0x66);

    EXPECT_EQ(VX40_ResetReadTrame(1), 1);
    EXPECT_EQ(Bytes(buffers.ReadFrame, buffers.ReadFrame + 64), Bytes(64, 0));
    EXPECT_EQ(buffers.ReadFrameExpected, 0);
    EXPECT_TRUE(exchanges().empty());
}

TEST_F(Transfers, ResetsOfAClosedCardChangeNothing)
{
    open_rack("ML11-16-24");
    core::card_buffers(1).ReadFrameExpected = 8;
    ASSERT_EQ(VX40_CloseDevice(1), 1);
    constexpr uint32_t kEarlierCode = 0x1234;
    // Planted after the close, so that only the resets could replace it. A card number in range
    // but closed leaves the code alone, whereas card 0 or 5 sets ERR_CARD_NOT_OPEN, as the table
    // further down expects.
    platform::set_last_error(kEarlierCode);
    EXPECT_EQ(VX40_ResetWriteTrame(1), 0);
    EXPECT_EQ(VX40_ResetReadTrame(1), 0);
    EXPECT_EQ(VX40_errors(), kEarlierCode); // the last error included
    EXPECT_EQ(core::card_buffers(1).ReadFrameExpected, 8);
}

// Every export checks its card and slot numbers and its pointers before it
// sends anything or touches the tables.
struct BadCall {
    // Also becomes the test's name once stripped to letters and digits, so labels must still
    // differ after that.
    const char *what;
    // Kept as a function so that the call runs inside the test, after the rack is open, and not
    // while the table is built.
    std::function<int()> call;
    uint32_t code;
};

class ArgumentChecks : public SimulatedRack, public ::testing::WithParamInterface<BadCall> {};

uint8_t scratch[64];
uint32_t count_out;
ModuleInfo info_out;

// Each row has one bad argument. The slot and pointer rows that name a card use card 1, which is
// open, so the refusal cannot come from the card check.
const BadCall kBadCalls[] = {
    {"CloseDevice card 0", [] { return VX40_CloseDevice(0); }, ERR_CARD_NOT_OPEN},
    {"CloseDevice card 5", [] { return VX40_CloseDevice(5); }, ERR_CARD_NOT_OPEN},
    {"WriteEndpoint card 0", [] { return VX40_WriteEndpoint(0, 2, 1, scratch, &count_out); },
     ERR_CARD_NOT_OPEN},
    {"ReadEndpoint card 255", [] { return VX40_ReadEndpoint(255, 4, 5, scratch, &count_out); },
     ERR_CARD_NOT_OPEN},
    {"ResetWriteTrame card 0", [] { return VX40_ResetWriteTrame(0); }, ERR_CARD_NOT_OPEN},
    {"ResetReadTrame card 5", [] { return VX40_ResetReadTrame(5); }, ERR_CARD_NOT_OPEN},
    {"GetInfosModule card 0", [] { return VX40_GetInfosModule(0, 0, &info_out); },
     ERR_CARD_NOT_OPEN},
    {"RawOutport card 5", [] { return VX40_RawOutport(5, 1, 0, 0, 0); }, ERR_CARD_NOT_OPEN},
    {"RawInport card 0", [] { return VX40_RawInport(0, 1, &count_out); }, ERR_CARD_NOT_OPEN},
    {"RawOutport slot 0", [] { return VX40_RawOutport(1, 0, 0, 0, 0); }, ERR_MODULE_TYPE},
    {"RawOutport slot 9", [] { return VX40_RawOutport(1, 9, 0, 0, 0); }, ERR_MODULE_TYPE},
    {"RawInport slot 9", [] { return VX40_RawInport(1, 9, &count_out); }, ERR_MODULE_TYPE},
    {"OpenDevices NULL", [] { return VX40_OpenDevices(nullptr); },
     platform::kInvalidArgument},
    {"WriteEndpoint NULL buffer", [] { return VX40_WriteEndpoint(1, 2, 1, nullptr, &count_out); },
     platform::kInvalidArgument},
    {"WriteEndpoint NULL count", [] { return VX40_WriteEndpoint(1, 2, 1, scratch, nullptr); },
     platform::kInvalidArgument},
    {"ReadEndpoint NULL buffer", [] { return VX40_ReadEndpoint(1, 4, 5, nullptr, &count_out); },
     platform::kInvalidArgument},
    {"GetInfosModule NULL", [] { return VX40_GetInfosModule(1, 0, nullptr); },
     platform::kInvalidArgument},
    {"RawInport NULL", [] { return VX40_RawInport(1, 1, nullptr); },
     platform::kInvalidArgument},
};

TEST_P(ArgumentChecks, FailWithTheirCodeAndSendNothing)
{
    // Eight comma-separated places, the last one filled, so slot 9 in the table is the first
    // number past the end.
    open_rack("ML11-16-24,ML12-8-24,,,,,,ML13-24");
    // The output record is shared by all rows, so it is compared with its state just before the
    // call, not with zero.
    const ModuleInfo before = info_out;
    EXPECT_EQ(GetParam().call(), 0);
    EXPECT_EQ(VX40_errors(), GetParam().code);
    EXPECT_TRUE(exchanges().empty());
    EXPECT_EQ(std::memcmp(&before, &info_out, sizeof before), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryExport, ArgumentChecks, ::testing::ValuesIn(kBadCalls),
                         [](const auto &param) {
                             // GoogleTest takes no spaces in these names: "RawOutport slot 9"
                             // becomes "RawOutportslot9".
                             std::string name = param.param.what;
                             std::erase_if(name, [](char c) { return !std::isalnum(c); });
                             return name;
                         });

} // namespace
} // namespace vx40::test
