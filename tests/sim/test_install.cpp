// Installing a simulated rack through the C interface.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "card_table.h"
#include "driver_seam.h"
#include "fresh_library.h"
#include "platform_driver.h"
#include "rack.h"
#include "system_code.h"
#include "vx40.h"
#include "vx40_sim.h"

namespace vx40::sim {
namespace {

// Installs and removes simulated racks and checks what the library's calls then reach: the rack's
// cards, the rack already open, or the platform driver. A rack must be installed before the cards
// are opened, and a new one is refused while a card is open. TearDown uninstalls even after a
// failed test, so no rack is left for the next one. The last test drives a Simulator object
// directly to check what its destructor leaves behind.
class SimulatorInstallation : public ::testing::Test {
protected:
    void TearDown() override { VX40_Sim_Uninstall(); }
    // Starts with text in it, so that an empty message after a successful install proves the call
    // wrote it.
    char message[200] = "untouched";
};

TEST_F(SimulatorInstallation, DemoRackOpensTwoCards)
{
    ASSERT_EQ(VX40_Sim_Install("", message, sizeof message), 1);
    EXPECT_STREQ(message, "");
    uint8_t count = 0;
    ASSERT_EQ(VX40_OpenDevices(&count), 1);
    EXPECT_EQ(count, 2);
    ModuleInfo info;
    ASSERT_EQ(VX40_GetInfosModule(2, 0, &info), 1);
    EXPECT_STREQ(info.ModelName[0], "MR21-20");
    EXPECT_STREQ(VX40_Sim_DemoRack(), kDemoRack);
}

TEST_F(SimulatorInstallation, BadRackIsRefusedWithItsMessage)
{
    EXPECT_EQ(VX40_Sim_Install("MQ31,Nope", message, sizeof message), 0);
    EXPECT_STREQ(message, "card 1, slot B: unknown module 'Nope'");
    // Ten bytes hold nine characters of the message and the terminator.
    EXPECT_EQ(VX40_Sim_Install("MQ31,Nope", message, 10), 0); // truncated, terminated
    EXPECT_EQ(std::strlen(message), 9u);
    // A caller may do without the message; the result alone then tells of the refusal.
    EXPECT_EQ(VX40_Sim_Install("MQ31,Nope", nullptr, 0), 0);
}

TEST_F(SimulatorInstallation, RefusedWhileACardIsOpen)
{
    ASSERT_EQ(VX40_Sim_Install("MQ31", message, sizeof message), 1);
    uint8_t count = 0;
    ASSERT_EQ(VX40_OpenDevices(&count), 1);
    EXPECT_EQ(VX40_Sim_Install("ML11-16-24", message, sizeof message), 0);
    EXPECT_EQ(VX40_errors(), ERR_DRIVER_BUSY);
    ModuleInfo info;
    ASSERT_EQ(VX40_GetInfosModule(1, 0, &info), 1);
    EXPECT_STREQ(info.ModelName[0], "MQ31"); // the first rack stays
}

TEST_F(SimulatorInstallation, UninstallClosesTheCardsAndRestoresThePlatformDriver)
{
    ASSERT_EQ(VX40_Sim_Install("MQ31", message, sizeof message), 1);
    uint8_t count = 0;
    ASSERT_EQ(VX40_OpenDevices(&count), 1);
    EXPECT_EQ(VX40_Sim_Uninstall(), 1);
    EXPECT_EQ(VX40_ResetWriteTrame(1), 0); // closed
    // The platform driver is asked again here, and the test counts on it finding no card.
    EXPECT_EQ(VX40_OpenDevices(&count), 0);
    EXPECT_EQ(VX40_Sim_Uninstall(), 0);
}

// A close that fails leaves no card behind it open and no freed driver in
// the library.
TEST(SimulatorTeardown, ClosesEveryCardAndRestoresThePlatformDriver)
{
    // The card table outlives each test, so it is cleared before the count is checked and again at
    // the end.
    test::forget_cards();
    {
        // The inner scope matters: the simulator's destructor runs at its closing brace, with the
        // failing close still pending.
        Simulator simulator("ML11-16-24;ML12-8-24");
        simulator.install();
        uint8_t count = 0;
        ASSERT_EQ(VX40_OpenDevices(&count), 1);
        ASSERT_EQ(count, 2);
        // The first card is the one to fail, so that the second shows whether closing goes on
        // after an error.
        simulator.fail_next_close(1, system_code(EIO));
    }
    EXPECT_FALSE(core::any_card_open());
    EXPECT_EQ(core::current_driver().open, platform::kPlatformDriver.open);
    EXPECT_EQ(VX40_CloseAll(), 1); // reaches no simulator
    test::forget_cards();
}

} // namespace
} // namespace vx40::sim
