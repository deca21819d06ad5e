// Finding, opening, resetting and closing cards; installing the driver.
#include <cerrno>

#include "last_error.h"
#include "sim_fixture.h"

namespace vx40::test {
namespace {

using Kind = Exchange::Kind;

class Devices : public SimulatedRack {};

TEST_F(Devices, ProbesAllThirtyTwoNamesInOrder)
{
    // use_rack leaves the opening to the test, unlike open_rack, so the log holds the complete
    // probe sequence.
    use_rack("ML11-16-24");
    uint8_t count = 0;
    ASSERT_EQ(VX40_OpenDevices(&count), 1);
    EXPECT_EQ(count, 1);
    const auto opens = exchanges_of(Kind::Open);
    ASSERT_EQ(opens.size(), 32u);
    for (int probe = 0; probe < 32; ++probe)
        EXPECT_EQ(opens[probe].name, "\\\\.\\Ezusb-" + std::to_string(probe));
    // The failed probes leave their code behind a success.
    EXPECT_EQ(VX40_errors(), ERR_DEVICE_OPEN);
}

TEST_F(Devices, CardsAreNumberedInProbeOrder)
{
    use_rack("ML11-16-24;;;ML12-8-24");
    // With the two middle cards gone, the devices answer at probes 0 and 3. The library numbers
    // them 1 and 2 without gaps, while the simulator goes on calling the second one card 4.
    simulator->unplug(2);
    simulator->unplug(3);
    uint8_t count = 0;
    ASSERT_EQ(VX40_OpenDevices(&count), 1);
    EXPECT_EQ(count, 2);
    ModuleInfo info;
    ASSERT_EQ(VX40_GetInfosModule(2, 0, &info), 1);
    EXPECT_STREQ(info.ModelName[0], "ML12-8-24");
    EXPECT_EQ(exchanges().back().card, 4); // card 2 is the device at probe index 3
}

TEST_F(Devices, NoDeviceLeavesTheCountUntouched)
{
    use_rack("ML11-16-24");
    simulator->unplug(1);
    // 0xAA is a marker no successful open could return, so an unwanted write to the count would be
    // seen.
    uint8_t count = 0xAA;
    EXPECT_EQ(VX40_OpenDevices(&count), 0);
    EXPECT_EQ(VX40_errors(), ERR_NO_CARD);
    EXPECT_EQ(count, 0xAA);
}

TEST_F(Devices, FiveDevicesAreTooManyAndNoneStaysOpen)
{
    // The card table has four entries, so five devices are one too many. All of them are released
    // again, and without the controller reset that VX40_CloseDevice sends.
    use_rack("MQ31;MQ31;MQ31;MQ31;MQ31");
    uint8_t count = 0xAA;
    EXPECT_EQ(VX40_OpenDevices(&count), 0);
    EXPECT_EQ(VX40_errors(), ERR_TOO_MANY_CARDS);
    EXPECT_EQ(count, 0xAA);
    EXPECT_EQ(exchanges_of(Kind::Close).size(), 5u);
    EXPECT_TRUE(exchanges_of(Kind::VendorRequest).empty());
    uint8_t byte = 0;
    uint32_t sent = 0;
    // A raw write to card 1 shows that the table was left empty, not just that the handles were
    // closed.
    EXPECT_EQ(VX40_WriteEndpoint(1, 2, 1, &byte, &sent), 0);
    EXPECT_EQ(VX40_errors(), ERR_CARD_NOT_OPEN);
}

TEST_F(Devices, ReopeningReleasesTheHandlesWithoutResetAndKeepsTheNumbers)
{
    use_rack("ML11-16-24;ML12-8-24");
    uint8_t count = 0;
    ASSERT_EQ(VX40_OpenDevices(&count), 1);
    // From here the log belongs to the second open alone, so its first two entries must be the
    // release of the old handles, before any new probing.
    simulator->clear_exchanges();
    ASSERT_EQ(VX40_OpenDevices(&count), 1);
    EXPECT_EQ(count, 2);
    const auto log = exchanges();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], device_close(1));
    EXPECT_EQ(log[1], device_close(2));
    EXPECT_TRUE(exchanges_of(Kind::VendorRequest).empty());
    ModuleInfo info;
    ASSERT_EQ(VX40_GetInfosModule(2, 0, &info), 1);
    EXPECT_STREQ(info.ModelName[0], "ML12-8-24");
}

TEST_F(Devices, NoMemoryForAnyBlockLeavesNothingOpen)
{
    use_rack("ML11-16-24;ML12-8-24");
    // Opening two cards asks for at least six blocks. Letting 0 to 5 allocations succeed makes
    // each of the first six fail in turn, so the cleanup is checked at every stage, including when
    // card 1 is complete and card 2 is half done.
    for (int successes = 0; successes < 6; ++successes) {
        SCOPED_TRACE(successes);
        platform::fail_block_allocation_after(successes);
        uint8_t count = 0xAA;
        EXPECT_EQ(VX40_OpenDevices(&count), 0);
        EXPECT_EQ(VX40_errors(), ERR_NO_MEMORY);
        EXPECT_EQ(count, 0xAA);
        // VX40_ResetWriteTrame fails for a card that is not open and sends nothing, which makes it
        // a cheap test of whether a table entry is in use.
        EXPECT_EQ(VX40_ResetWriteTrame(1), 0);
        EXPECT_EQ(VX40_ResetWriteTrame(2), 0);
    }
    // A negative count switches the allocation failure off. Without this line the final open would
    // fail as well.
    platform::fail_block_allocation_after(-1);
    uint8_t count = 0;
    EXPECT_EQ(VX40_OpenDevices(&count), 1); // every device could be claimed again
    EXPECT_EQ(count, 2);
}

TEST_F(Devices, CloseDeviceResetsTheControllerThenCloses)
{
    open_rack("ML11-16-24");
    ASSERT_EQ(VX40_CloseDevice(1), 1);
    // The reset line is set with 1 and released with 0 before the handle goes, since no request
    // can be sent after the close.
    EXPECT_EQ(exchanges(), (std::vector{cpu_reset(1, 1), cpu_reset(1, 0), device_close(1)}));
    simulator->clear_exchanges();
    EXPECT_EQ(VX40_CloseDevice(1), 0);
    EXPECT_EQ(VX40_errors(), ERR_CARD_NOT_OPEN);
    EXPECT_TRUE(exchanges().empty());
}

TEST_F(Devices, CloseDeviceClosesACardThatNoLongerAnswers)
{
    open_rack("ML11-16-24");
    // The reset requests can no longer reach the card, but their failure must not keep the handle
    // open: the call still succeeds and ends with the close.
    simulator->unplug(1);
    EXPECT_EQ(VX40_CloseDevice(1), 1);
    EXPECT_EQ(exchanges().back(), device_close(1));
}

TEST_F(Devices, CloseAllResetsEachCardTwiceAndReportsTheEmptyEntries)
{
    open_rack("ML11-16-24;ML12-8-24");
    // The return value is 1 although the last error is set, so a caller has to judge by the return
    // value and not by VX40_errors() alone.
    ASSERT_EQ(VX40_CloseAll(), 1);
    EXPECT_EQ(VX40_errors(), ERR_CARD_NOT_OPEN); // from entries 3 and 4
    std::vector<Exchange> expected;
    // For each card the reset pair goes out twice and the close once, and card 1 is finished
    // before card 2 is begun.
    for (int card : {1, 2})
        expected.insert(expected.end(), {cpu_reset(card, 1), cpu_reset(card, 0), cpu_reset(card, 1),
                                         cpu_reset(card, 0), device_close(card)});
    EXPECT_EQ(exchanges(), expected);
}

TEST_F(Devices, CloseAllWithNoCardSendsNothing)
{
    use_rack("ML11-16-24");
    EXPECT_EQ(VX40_CloseAll(), 1);
    EXPECT_TRUE(exchanges().empty());
}

TEST_F(Devices, RefusedCloseIsReportedAndStopsCloseAll)
{
    open_rack("ML11-16-24;ML12-8-24");
    // The failure hits the first card, so anything sent to card 2 afterwards would prove that the
    // loop had gone on.
    simulator->fail_next_close(1, EIO);
    EXPECT_EQ(VX40_CloseAll(), 0);
    EXPECT_EQ(VX40_errors(), ERR_CLOSE);
    // Card 1 is gone from the table; card 2 stays open.
    EXPECT_EQ(VX40_ResetWriteTrame(1), 0);
    EXPECT_EQ(VX40_ResetWriteTrame(2), 1);
    // Not even a reset may have reached card 2, because it stays open and usable.
    for (const Exchange &exchange : exchanges())
        EXPECT_EQ(exchange.card, 1);
}

TEST_F(Devices, ModuleDataOutlivesCloseAndReopen)
{
    open_rack("ML12-8-24");
    ASSERT_EQ(VX40_CloseDevice(1), 1);
    uint8_t count = 0;
    ASSERT_EQ(VX40_OpenDevices(&count), 1);
    // No new identification: slot A is still known to hold a module.
    EXPECT_EQ(VX40_RawOutport(1, 1, 0, 0, 0x5A), 1);
    // Slot 1 is accepted from the data kept since the first opening, and slot 2 is still known to
    // be empty, so it is refused with ERR_MODULE_TYPE.
    EXPECT_EQ(simulator->output_word(1, 1), 0x5Au);
    EXPECT_EQ(VX40_RawOutport(1, 2, 0, 0, 0x5A), 0);
    EXPECT_EQ(VX40_errors(), ERR_MODULE_TYPE);
}

TEST_F(Devices, DriverSystemCodeBecomesTheLastError)
{
    open_rack("ML11-16-24");
    simulator->fail_next_transfer(1, EIO);
    uint8_t byte = 0;
    uint32_t sent = 0;
    // The raw endpoint call passes the driver's own code through. Module operations replace it
    // with ERR_TRANSFER, so the two kinds of call report the same failure differently.
    EXPECT_EQ(VX40_WriteEndpoint(1, 2, 1, &byte, &sent), 0);
    EXPECT_EQ(VX40_errors(), static_cast<uint32_t>(EIO));
}

class DriverInstallation : public SimulatedRack {};

TEST_F(DriverInstallation, RefusedWhileACardIsOpen)
{
    open_rack("ML11-16-24");
    // The second simulator holds another model, so a driver exchanged by mistake would show in the
    // model name read below.
    sim::Simulator other("MQ31");
    const VX40_Driver seam = other.driver();
    EXPECT_EQ(VX40_SetDriver(&seam), 0);
    EXPECT_EQ(VX40_errors(), ERR_DRIVER_BUSY);
    // Going back to the platform driver counts as an exchange too, so null is refused while a card
    // is open.
    EXPECT_EQ(VX40_SetDriver(nullptr), 0);
    // The installed driver is unchanged.
    ModuleInfo info;
    ASSERT_EQ(VX40_GetInfosModule(1, 0, &info), 1);
    EXPECT_STREQ(info.ModelName[0], "ML11-16-24");
    EXPECT_TRUE(other.exchanges().empty());
}

TEST_F(DriverInstallation, NullRestoresThePlatformDriver)
{
    use_rack("ML11-16-24");
    ASSERT_EQ(VX40_SetDriver(nullptr), 1);
    uint8_t count = 0;
    EXPECT_EQ(VX40_OpenDevices(&count), 0); // this platform's own driver finds no card here
    EXPECT_EQ(VX40_errors(), ERR_NO_CARD);
    EXPECT_TRUE(exchanges().empty());
}

TEST_F(DriverInstallation, IncompleteDriverIsRefused)
{
    use_rack("ML11-16-24");
    VX40_Driver seam = simulator->driver();
    // One missing function is enough to refuse the whole driver, and the one installed before
    // stays in use.
    seam.close = nullptr;
    EXPECT_EQ(VX40_SetDriver(&seam), 0);
    EXPECT_EQ(VX40_errors(), platform::kInvalidArgument);
    uint8_t count = 0;
    EXPECT_EQ(VX40_OpenDevices(&count), 1); // still the simulator
}

} // namespace
} // namespace vx40::test
