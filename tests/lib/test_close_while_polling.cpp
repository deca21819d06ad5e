// Closing and reopening the cards from one thread while a polling callback
// drives a card: each call of the callback either works or fails with a
// code, and none reaches a released block or a closed handle (run under
// ThreadSanitizer and AddressSanitizer by scripts/test).
#include <atomic>
#include <cerrno>
#include <mutex>
#include <set>
#include <thread>

#include "card_table.h"
#include "sim_fixture.h"
#include "system_code.h"

namespace vx40::test {
namespace {

constexpr int kCycles = 10000;

std::atomic<int> successes{0};
std::atomic<int> failures{0};
std::mutex codes_mutex;
std::set<uint32_t> failure_codes;

void count(int result)
{
    if (result == 1) {
        ++successes;
        return;
    }
    ++failures;
    const uint32_t code = VX40_errors();
    std::lock_guard lock(codes_mutex);
    failure_codes.insert(code);
}

// A frame cycle and immediate reads and writes on card 1: ML11 in slot A,
// ML12 in slot B.
void VX40_CALL drive_card(VX40_PollRecord)
{
    uint16_t inputs = 0;
    uint32_t value = 0;
    uint8_t bytes[5] = {0x90, 0, 0, 0, 0};
    uint32_t sent = 0;
    VX40_ResetWriteTrame(1);
    VX40_ResetReadTrame(1);
    count(VX40_ML12_Set16Sorties(1, 2, 0x00FF));
    count(VX40_ML11_SetRecover(1, 1));
    count(VX40_Outport(1, 2, 0, 0x0F, 0));
    count(VX40_Transmit(1));
    count(VX40_Receive(1));
    count(VX40_ML11_Get16Entrees(1, 1, &inputs));
    count(VX40_Inport(1, 1, &value));
    count(VX40_ML11_16Entrees(1, 1, &inputs));
    count(VX40_ML12_16Sorties(1, 2, 0x1234));
    count(VX40_WriteEndpoint(1, 2, sizeof bytes, bytes, &sent));
    ModuleInfo info;
    count(VX40_GetInfosModule(1, 0, &info));
}

class CloseWhilePolling : public SimulatedRack {};

TEST_F(CloseWhilePolling, CallsRacingWithCloseAndReopenFailWithACode)
{
    open_rack("ML11-16-24,ML12-16-24");
    simulator->set_recording(false);
    successes = 0;
    failures = 0;
    failure_codes.clear();
    ASSERT_EQ(VX40_Timer(1, drive_card, 0), 1);
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        ASSERT_EQ(VX40_CloseAll(), 1) << cycle;
        uint8_t count = 0;
        ASSERT_EQ(VX40_OpenDevices(&count), 1) << cycle;
        // Some time for the callback to find the card open.
        const int calls = successes + failures;
        for (int spin = 0; spin < 100 && successes + failures == calls; ++spin)
            std::this_thread::yield();
    }
    ASSERT_EQ(VX40_Stop_Timer(1), 1);
    EXPECT_GT(successes.load(), 0);
    // What a call may meet when its card closes under it (a frame whose
    // answer the card's reset dropped included); never a stale handle.
    const std::set<uint32_t> expected = {ERR_CARD_NOT_OPEN, ERR_TRANSFER,  ERR_WRITE,
                                         ERR_LENGTH,        ERR_NO_ANSWER, ERR_FRAME_FULL,
                                         sim::system_code(ETIMEDOUT), sim::system_code(EPIPE)};
    for (uint32_t code : failure_codes)
        EXPECT_TRUE(expected.contains(code)) << std::hex << code;
    std::printf("%d calls worked, %d failed\n", successes.load(), failures.load());
}

} // namespace
} // namespace vx40::test
