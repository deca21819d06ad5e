// The simulator's faults, module state and clock through the C interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "vx40.h"
#include "vx40_sim.h"

namespace vx40::sim {
namespace {

// Works one simulated card from both sides: the library's own C calls read and write its modules,
// while the VX40_Sim_ calls plug it, fail its transfers, hold its inputs and set its clock. SetUp
// installs a rack and opens it, in that order, so the fixture's tests start with card 1 ready, and
// TearDown uninstalls it again. The last test has no fixture and checks that the same controls
// fail when no rack is installed. Cards and slots are counted from 1.
class SimulatorControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order of the names fixes the slot numbers in the tests: ML11 is slot 1, ML12 slot 2,
        // MR21 slot 3, MR24 slot 4 and MQ31 slot 5. Slots 6 to 8 stay empty.
        ASSERT_EQ(VX40_Sim_Install("ML11-16-24,ML12-16-24,MR21-20,MR24-10,MQ31", message,
                                   sizeof message),
                  1);
        ASSERT_EQ(VX40_OpenDevices(&count), 1);
        ASSERT_EQ(VX40_GetInfosModule(1, 0, &info), 1);
    }
    void TearDown() override { VX40_Sim_Uninstall(); }
    char message[200] = "";
    uint8_t count = 0;
    ModuleInfo info{};
};

TEST_F(SimulatorControls, UnplugFailsTransfersUntilPluggedAndOpenedAgain)
{
    uint16_t inputs = 0;
    ASSERT_EQ(VX40_Sim_Unplug(1), 1);
    EXPECT_EQ(VX40_ML11_16Entrees(1, 1, &inputs), 0);
    ASSERT_EQ(VX40_Sim_Plug(1), 1);
    EXPECT_EQ(VX40_ML11_16Entrees(1, 1, &inputs), 0); // the old handle stays dead
    ASSERT_EQ(VX40_OpenDevices(&count), 1);
    EXPECT_EQ(VX40_ML11_16Entrees(1, 1, &inputs), 1);
}

TEST_F(SimulatorControls, InjectedTransferFailuresCarryTheirCode)
{
    uint16_t codes[8];
    // The failure is used up by one transfer: the first read below reports it, and the second
    // succeeds with nothing reset in between.
    ASSERT_EQ(VX40_Sim_FailNextTransfer(1, EIO), 1);
    EXPECT_EQ(VX40_MR21_Entrees(1, 3, codes), 0);
    EXPECT_EQ(VX40_errors(), uint32_t{EIO}); // the request transfer's own code stands
    EXPECT_EQ(VX40_MR21_Entrees(1, 3, codes), 1);
    // Here the request goes out and only the fetch of the answer fails, which the library reports
    // as ERR_TRANSFER instead of the injected EPIPE.
    ASSERT_EQ(VX40_Sim_FailNextRead(1, EPIPE), 1);
    EXPECT_EQ(VX40_MR21_Entrees(1, 3, codes), 0);
    EXPECT_EQ(VX40_errors(), ERR_TRANSFER);
}

TEST_F(SimulatorControls, HeldInputsAndWrittenOutputsAreSeenThroughTheLibrary)
{
    // Inputs arrive complemented, so held 0x1234 is read as 0xEDCB. The upper half, 0xFFFF, does
    // not show in the 16-bit result.
    ASSERT_EQ(VX40_Sim_HoldInputs(1, 1, 0xFFFF1234u), 1);
    uint16_t inputs = 0;
    ASSERT_EQ(VX40_ML11_16Entrees(1, 1, &inputs), 1);
    EXPECT_EQ(inputs, 0xEDCB);

    // The values differ from each other and include both ends of the 12-bit range, so swapped
    // channels or a clipped code would show.
    const uint16_t held[8] = {0, 1, 2048, 4095, 7, 8, 9, 10};
    ASSERT_EQ(VX40_Sim_HoldAnalogInputs(1, 3, held), 1);
    uint16_t codes[8] = {};
    ASSERT_EQ(VX40_MR21_Entrees(1, 3, codes), 1);
    EXPECT_TRUE(std::equal(codes, codes + 8, held));

    ASSERT_EQ(VX40_ML12_16Sorties(1, 2, 0xA5F0), 1);
    uint32_t word = 0;
    ASSERT_EQ(VX40_Sim_OutputWord(1, 2, &word), 1);
    EXPECT_EQ(word, 0xA5F0u);

    const uint16_t written[4] = {4095, 2048, 0, 1};
    ASSERT_EQ(VX40_MR24_Sorties(1, 4, written), 1);
    uint16_t outputs[4] = {};
    ASSERT_EQ(VX40_Sim_AnalogOutputs(1, 4, outputs), 1);
    EXPECT_TRUE(std::equal(outputs, outputs + 4, written));

    ASSERT_EQ(VX40_MQ31_LoadConfig(1, 5, 0x03), 1);
    uint8_t configuration = 0;
    ASSERT_EQ(VX40_Sim_Configuration(1, 5, &configuration), 1);
    EXPECT_EQ(configuration, 0x03);
}

TEST_F(SimulatorControls, ManualClockStopsTheCounter)
{
    // Setting the time stops the clock, so the count read after the load is exactly 1000, however
    // long the calls take.
    ASSERT_EQ(VX40_Sim_SetTime(5.0), 1);
    ASSERT_EQ(VX40_MQ31_LoadValue(1, 5, 1000), 1);
    uint32_t value = 0;
    ASSERT_EQ(VX40_MQ31_ReadValue(1, 5, &value), 1);
    EXPECT_EQ(value, 1000u);
    ASSERT_EQ(VX40_Sim_SetTime(6.0), 1);
    ASSERT_EQ(VX40_MQ31_ReadValue(1, 5, &value), 1);
    EXPECT_EQ(value, 1010u); // ten steps a second
}

TEST_F(SimulatorControls, BadCardSlotOrPointerChangesNothing)
{
    // A value no call would produce by chance: it must still be there after the refused read of
    // slot 6.
    uint32_t word = 77;
    uint16_t codes[8] = {};
    uint8_t configuration = 0;
    EXPECT_EQ(VX40_Sim_Unplug(2), 0);
    EXPECT_EQ(VX40_Sim_Plug(0), 0);
    EXPECT_EQ(VX40_Sim_FailNextTransfer(3, EIO), 0);
    EXPECT_EQ(VX40_Sim_FailNextRead(-1, EIO), 0);
    // The slot is one past the eighth; slot 0 is tried further down.
    EXPECT_EQ(VX40_Sim_HoldInputs(1, 9, 0), 0);
    EXPECT_EQ(VX40_Sim_HoldAnalogInputs(1, 3, nullptr), 0);
    EXPECT_EQ(VX40_Sim_OutputWord(1, 6, &word), 0); // empty slot
    EXPECT_EQ(word, 77u);
    EXPECT_EQ(VX40_Sim_OutputWord(1, 2, nullptr), 0);
    EXPECT_EQ(VX40_Sim_AnalogOutputs(1, 0, codes), 0);
    EXPECT_EQ(VX40_Sim_Configuration(2, 5, &configuration), 0);
    uint16_t inputs = 0;
    EXPECT_EQ(VX40_ML11_16Entrees(1, 1, &inputs), 1); // card 1 still plugged
}

TEST(SimulatorControlsWithoutRack, EveryControlFails)
{
    // The result is ignored on purpose, since uninstalling returns 0 when no rack is there.
    VX40_Sim_Uninstall();
    uint32_t word = 0;
    uint16_t codes[8] = {};
    uint8_t configuration = 0;
    EXPECT_EQ(VX40_Sim_Unplug(1), 0);
    EXPECT_EQ(VX40_Sim_Plug(1), 0);
    EXPECT_EQ(VX40_Sim_FailNextTransfer(1, EIO), 0);
    EXPECT_EQ(VX40_Sim_FailNextRead(1, EIO), 0);
    EXPECT_EQ(VX40_Sim_HoldInputs(1, 1, 0), 0);
    EXPECT_EQ(VX40_Sim_HoldAnalogInputs(1, 1, codes), 0);
    EXPECT_EQ(VX40_Sim_OutputWord(1, 1, &word), 0);
    EXPECT_EQ(VX40_Sim_AnalogOutputs(1, 1, codes), 0);
    EXPECT_EQ(VX40_Sim_Configuration(1, 1, &configuration), 0);
    EXPECT_EQ(VX40_Sim_SetTime(1.0), 0);
}

} // namespace
} // namespace vx40::sim
