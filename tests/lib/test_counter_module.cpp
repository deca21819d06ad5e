// The MQ31 counter's immediate operations, byte for byte.
#include "sim_fixture.h"

namespace vx40::test {
namespace {

class CounterModule : public SimulatedRack {
protected:
    // open_rack puts both counters on card 1, in slots 1 and 2. Opening causes traffic of its own,
    // so the log is cleared last; otherwise exchanges().front() would not be the test's own
    // request.
    void SetUp() override
    {
        SimulatedRack::SetUp();
        open_rack("MQ31,MQ31");
        simulator->set_time(0.0); // the count stands still
        simulator->clear_exchanges();
    }
};

TEST_F(CounterModule, PresetAndConfigurationTravelOnTheirRegisters)
{
    ASSERT_EQ(VX40_MQ31_LoadValue(1, 2, 0x00012345), 1);
    ASSERT_EQ(VX40_MQ31_LoadConfig(1, 1, 0x03), 1);
    // The header is 0x80 plus (slot - 1) << 4 plus register << 2, with bit 0 set for a read. Slot
    // 2, register 0 gives 0x90 and slot 1, register 1 gives 0x84; the value follows low byte
    // first.
    EXPECT_EQ(exchanges(), (std::vector{bulk_write(1, 2, {0x90, 0x45, 0x23, 0x01, 0x00}),
                                        bulk_write(1, 2, {0x84, 0x03, 0x00, 0x00, 0x00})}));
    EXPECT_EQ(simulator->output_word(1, 2), 0x12345u);
    EXPECT_EQ(simulator->configuration(1, 1), 0x03);
}

TEST_F(CounterModule, ValueIsDeliveredWhole)
{
    simulator->queue_answer(1, 4, {0x00, 0x78, 0x56, 0x34, 0x12});
    uint32_t value = 0;
    ASSERT_EQ(VX40_MQ31_ReadValue(1, 2, &value), 1);
    EXPECT_EQ(value, 0x12345678u);
    EXPECT_EQ(exchanges().front(), bulk_write(1, 2, {0x91, 0, 0, 0, 0}));
}

TEST_F(CounterModule, InterruptStateIsTheLowByte)
{
    simulator->queue_answer(1, 4, {0x00, 0x05, 0x12, 0x34, 0x56});
    uint8_t state = 0;
    ASSERT_EQ(VX40_MQ31_ReadIRQ(1, 1, &state), 1);
    EXPECT_EQ(state, 0x05);
    EXPECT_EQ(exchanges().front(), bulk_write(1, 2, {0x85, 0, 0, 0, 0}));
}

TEST_F(CounterModule, PresetIsReadBackFromTheCounter)
{
    // The preset is near the top of the range, so a lost high byte or sign extension would show.
    // Reading back exactly this number relies on the clock stopped in SetUp.
    ASSERT_EQ(VX40_MQ31_LoadValue(1, 1, 0xFFFFFFF0u), 1);
    uint32_t value = 0;
    ASSERT_EQ(VX40_MQ31_ReadValue(1, 1, &value), 1);
    EXPECT_EQ(value, 0xFFFFFFF0u);
}

TEST_F(CounterModule, ShortAnswerLeavesTheValue)
{
    simulator->queue_answer(1, 4, {0x00, 0x78, 0x56, 0x34});
    uint32_t value = 0x77;
    EXPECT_EQ(VX40_MQ31_ReadValue(1, 1, &value), 0);
    EXPECT_EQ(VX40_errors(), ERR_LENGTH);
    EXPECT_EQ(value, 0x77u);
}

} // namespace
} // namespace vx40::test
