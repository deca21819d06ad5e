// The platform's own driver on Linux, through libusb, on cards of an
// emulated USB bus: finding, numbering, opening, transfers, faults.
#include <linux/capability.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "command_record.h"
#include "emulated_usb.h"
#include "last_error.h"
#include "libusb_calls.h"
#include "platform_driver.h"
#include "sim_fixture.h"
#include "usb_ids.h"

namespace vx40::test {
namespace {

using Kind = Exchange::Kind;

bool preload_is_active()
{
    const char *preload = std::getenv("LD_PRELOAD");
    // LD_PRELOAD may list several libraries, so the name is searched for anywhere in it. Without
    // umockdev's library in front, the tests would see the machine's real USB bus.
    return preload && std::strstr(preload, "libumockdev-preload");
}

// The file modes bind the calling thread while this lives, also when the
// tests run as root: it drops the capabilities that override them.
class FileModesBindThisThread {
public:
    FileModesBindThisThread()
    {
        // The C library declares no wrapper for these calls, hence the raw system calls. Process
        // id 0 in the header means the calling thread, so the object must be destroyed on the
        // thread that made it.
        syscall(SYS_capget, &header_, saved_.data());
        auto lowered = saved_;
        // Only the effective set is lowered. The permitted set keeps both capabilities, which is
        // what lets the destructor raise them again. Both have numbers below 32, so they sit in
        // element 0.
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
        syscall(SYS_capset, &header_, lowered.data());
    }
    ~FileModesBindThisThread() { syscall(SYS_capset, &header_, saved_.data()); }
    FileModesBindThisThread(const FileModesBindThisThread &) = delete;
    FileModesBindThisThread &operator=(const FileModesBindThisThread &) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the interface splits the 64 capability bits over two structs; a single one
    // would be overrun by capget.
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> saved_{};
};

// Shared ground of the card tests. `usb` is null until a test calls plug_rack or use_bus, so one
// of them comes first, before any call that looks for cards.
class UsbCards : public SimulatedRack {
protected:
    void SetUp() override
    {
        SimulatedRack::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes looking
        // for cards on a real bus.
        ASSERT_TRUE(preload_is_active()) << "these tests run under umockdev-wrapper";
        ASSERT_EQ(VX40_SetDriver(nullptr), 1); // the platform's own driver
    }

    void TearDown() override
    {
        // The order matters: the cards are closed while the emulated bus can still answer the
        // closing requests, then the bus goes, and the simulator's fixture is torn down last.
        VX40_CloseAll();
        usb.reset();
        // Added ids belong to the whole process; left in place, they would let a later test find
        // cards it expects to be ignored.
        platform::forget_added_usb_ids();
        SimulatedRack::TearDown();
    }

    // A simulated rack whose card n is a USB card at port n of bus 1.
    void plug_rack(std::string_view rack)
    {
        use_bus(rack);
        for (int card = 1; card <= simulator->card_count(); ++card)
            usb->plug_card({1, {card}, {}}, {card});
    }

    void use_bus(std::string_view rack)
    {
        // The simulator is made first because the bus is built on a reference to it. A test calls
        // this once, directly or through plug_rack.
        simulator = std::make_unique<sim::Simulator>(rack);
        usb = std::make_unique<EmulatedUsb>(*simulator);
    }

    // Identifies the card anew over the bus at each call, so it also shows that the card still
    // answers. A failure comes back as text, which the caller's comparison then prints.
    std::string model_in_slot_a(uint8_t card)
    {
        ModuleInfo info;
        if (!VX40_GetInfosModule(card, 0, &info))
            return "identification failed";
        return info.ModelName[0] ? info.ModelName[0] : "";
    }

    uint32_t write_endpoint(uint8_t pipe, Bytes bytes)
    {
        uint32_t transferred = 0;
        // Success with fewer bytes than asked counts as ERR_WRITE, so 0 means that the whole
        // buffer went out.
        if (VX40_WriteEndpoint(1, pipe, static_cast<uint32_t>(bytes.size()), bytes.data(),
                               &transferred))
            return transferred == bytes.size() ? 0 : ERR_WRITE;
        return VX40_errors();
    }

    // The size of `into` on entry is the length asked for. On success it shrinks to the bytes
    // received; on failure it keeps its size.
    uint32_t read_endpoint(uint8_t pipe, Bytes &into)
    {
        uint32_t transferred = 0;
        if (!VX40_ReadEndpoint(1, pipe, static_cast<uint32_t>(into.size()), into.data(),
                               &transferred))
            return VX40_errors();
        into.resize(transferred);
        return 0;
    }

    // One device control of the platform driver on card 1's handle.
    uint32_t platform_ioctl(uint32_t code, const Bytes &in, Bytes &out)
    {
        // Goes past the library's own checks straight to the driver, with the handle the library
        // holds, so card 1 must be open. The result is the driver's system code, not
        // VX40_errors().
        const VX40_Driver &driver = platform::kPlatformDriver;
        uint32_t transferred = 0;
        return driver.ioctl(driver.context, core::card_record(1).DeviceHandle, code, in.data(),
                            static_cast<uint32_t>(in.size()), out.data(),
                            static_cast<uint32_t>(out.size()), &transferred);
    }

    std::unique_ptr<EmulatedUsb> usb;
};

TEST_F(UsbCards, OpensTheFx2CardAndIdentifiesItByteForByte)
{
    // In a rack description a comma separates the modules of one card and a semicolon separates
    // cards, so this is one card with two modules.
    plug_rack("ML11-16-24,MR21-20");
    uint8_t count = 0;
    ASSERT_EQ(VX40_OpenDevices(&count), 1) << std::hex << VX40_errors();
    EXPECT_EQ(count, 1);
    ModuleInfo info;
    ASSERT_EQ(VX40_GetInfosModule(1, 0, &info), 1) << std::hex << VX40_errors();
    EXPECT_EQ(info.ModuleCount, 8);
    EXPECT_STREQ(info.ModelName[0], "ML11-16-24");
    EXPECT_STREQ(info.ModelName[1], "MR21-20");
    EXPECT_EQ(exchanges_of(Kind::BulkWrite), (std::vector{bulk_write(1, 2, {0x02, 0x00})}));
    const auto reads = exchanges_of(Kind::BulkRead);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].pipe, 5u);
    // One count byte, then three bytes for each of the 8 slots: 25 bytes, although only two slots
    // hold a module.
    EXPECT_EQ(reads[0].bytes.size(), 1u + 3 * 8);
    EXPECT_EQ(VX40_LastOpenFailure(nullptr, 0), 0u);
}

TEST_F(UsbCards, ImmediateDigitalReadGivesTheComplementOfTheInputs)
{
    plug_rack("ML11-16-24");
    open_and_identify();
    simulator->hold_inputs(1, 1, 0x1234);
    uint16_t value = 0;
    ASSERT_EQ(VX40_ML11_16Entrees(1, 1, &value), 1) << std::hex << VX40_errors();
    EXPECT_EQ(value, 0xEDCB);
    const auto log = exchanges();
    // open_and_identify leaves the log empty, so these two exchanges, the request and its answer,
    // are all that the read cost.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], bulk_write(1, 2, {core::immediate_header(1, 0, core::kReadRequest), 0, 0, 0, 0}));
    EXPECT_EQ(log[1].pipe, 4u);
    EXPECT_EQ(log[1].bytes.size(), 5u);
}

TEST_F(UsbCards, AnalogReadGivesTheEightCodes)
{
    plug_rack("ML11-16-24,MR21-20");
    open_and_identify();
    // The ends and the middle of the 12-bit range, then two codes whose hexadecimal digits all
    // differ, so that swapped bytes or digits would show.
    const std::array<uint16_t, 8> held{0, 1, 0x7FF, 0x800, 0xFFE, 0xFFF, 0x123, 0xABC};
    simulator->hold_analog_inputs(1, 2, held);
    std::array<uint16_t, 8> codes{};
    ASSERT_EQ(VX40_MR21_Entrees(1, 2, codes.data()), 1) << std::hex << VX40_errors();
    EXPECT_EQ(codes, held);
    EXPECT_EQ(exchanges_of(Kind::BulkWrite),
              (std::vector{bulk_write(1, 2, {core::immediate_header(2, 0, core::kReadRequest)})}));
}

TEST_F(UsbCards, FrameCycleCarriesTheRecordsOutAndTheAnswersBack)
{
    plug_rack("ML11-16-24,ML12-16-24");
    open_and_identify();
    simulator->hold_inputs(1, 1, 0x1234);
    // Both frames are emptied first, so the transfer below carries just the two records that this
    // test adds.
    VX40_ResetWriteTrame(1);
    VX40_ResetReadTrame(1);
    ASSERT_EQ(VX40_ML12_Set16Sorties(1, 2, 0xA5C3), 1);
    ASSERT_EQ(VX40_ML11_SetRecover(1, 1), 1);
    ASSERT_EQ(VX40_Transmit(1), 1) << std::hex << VX40_errors();
    ASSERT_EQ(VX40_Receive(1), 1) << std::hex << VX40_errors();
    uint16_t inputs = 0;
    ASSERT_EQ(VX40_ML11_Get16Entrees(1, 1, &inputs), 1) << std::hex << VX40_errors();
    // The frame path gives the held word as it is, whereas the immediate read in the test above
    // gives its complement.
    EXPECT_EQ(inputs, 0x1234);
    EXPECT_EQ(simulator->output_word(1, 2), 0xA5C3u);
    // Words travel low byte first: the output 0xA5C3 goes out as C3 A5, and the inputs 0x1234 come
    // back as 34 12.
    EXPECT_EQ(exchanges(),
              (std::vector{bulk_write(1, 2, {0x10, 0xC3, 0xA5, 0, 0, 0x01, 0, 0, 0, 0, 0x03}),
                           bulk_read(1, 4, {0x01, 0x34, 0x12, 0, 0})}));
}

TEST_F(UsbCards, CloseSendsTheCpuResetPairThenReleasesTheCard)
{
    plug_rack("ML11-16-24;MR21-20");
    ASSERT_EQ(open_and_identify(), 2);
    ASSERT_EQ(VX40_CloseDevice(1), 1);
    EXPECT_EQ(exchanges(), (std::vector{cpu_reset(1, 1), cpu_reset(1, 0), device_close(1)}));

    simulator->clear_exchanges();
    ASSERT_EQ(VX40_CloseAll(), 1);
    // Card 1 is already closed and gets no further request. For card 2, CloseAll sends the pair
    // twice, where CloseDevice sent it once.
    EXPECT_EQ(exchanges(), (std::vector{cpu_reset(2, 1), cpu_reset(2, 0), cpu_reset(2, 1),
                                        cpu_reset(2, 0), device_close(2)}));
    // Released, the card opens again.
    EXPECT_EQ(open_and_identify(), 2);
}

// A card that no longer answers costs one request's time-out (1 s) at close,
// not four; the next card is closed as usual.
TEST_F(UsbCards, SilentCardCostsOneTimeOutAtCloseAndTheNextCardStillCloses)
{
    plug_rack("ML11-16-24;MR21-20");
    ASSERT_EQ(open_and_identify(), 2);
    usb->silence(0);
    EXPECT_EQ(VX40_CloseAll(), 1) << std::hex << VX40_errors();
    EXPECT_EQ(usb->unanswered_requests(0), 1);
    // The log has no reset of card 1, as the request it left unanswered never reached the
    // simulator. After that time-out the other three are not sent, but the handle is still closed.
    EXPECT_EQ(exchanges(), (std::vector{device_close(1), cpu_reset(2, 1), cpu_reset(2, 0),
                                        cpu_reset(2, 1), cpu_reset(2, 0), device_close(2)}));
}

TEST_F(UsbCards, ProgramThatEndsWithTheCardOpenResetsAndClosesIt)
{
    plug_rack("ML11-16-24");
    // The program's calls reach the emulation of this process.
    const char *program = VX40_EXIT_WITH_CARD_OPEN;
    char *const arguments[] = {const_cast<char *>(program), nullptr};
    pid_t child = 0;
    // The child inherits this environment, LD_PRELOAD included; without it the child would open
    // devices on the real bus.
    ASSERT_EQ(posix_spawn(&child, program, nullptr, nullptr, arguments, environ), 0);
    int status = 0;
    // Waiting for the exit comes before reading the log, since the requests looked for are sent
    // while the child ends.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const auto log = exchanges();
    // Guards the `end() - 5` below. Opening and identification come earlier in the log, so only
    // its tail is compared.
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(std::vector(log.end() - 5, log.end()),
              (std::vector{cpu_reset(1, 1), cpu_reset(1, 0), cpu_reset(1, 1), cpu_reset(1, 0),
                           device_close(1)}));
}

TEST_F(UsbCards, UnpluggedCardFailsWithNoDeviceAndStillCloses)
{
    plug_rack("ML11-16-24");
    open_and_identify();
    usb->unplug(0);
    EXPECT_EQ(write_endpoint(2, {0x02, 0x00}), static_cast<uint32_t>(ENODEV));
    Bytes answer(64);
    EXPECT_EQ(read_endpoint(5, answer), static_cast<uint32_t>(ENODEV));
    // Closing succeeds although the reset requests can no longer reach the card, so the caller can
    // give up its handle after an unplug.
    EXPECT_EQ(VX40_CloseDevice(1), 1);
    // 0xAA is a marker: finding it again below shows that a failed probing leaves the caller's
    // count unwritten.
    uint8_t count = 0xAA;
    EXPECT_EQ(VX40_OpenDevices(&count), 0);
    EXPECT_EQ(VX40_errors(), ERR_NO_CARD);
    EXPECT_EQ(count, 0xAA);
}

TEST_F(UsbCards, CardsAreNumberedByBusThenPortPathAndOtherDevicesAreSkipped)
{
    use_bus("ML11-16-24;ML12-16-24;MR21-20");
    // The cards are plugged in the reverse of the expected order, so their numbers cannot come
    // from the plugging. The other device, at ports 1.1 of bus 1, sorts before them all and would
    // shift every number if it were counted.
    usb->plug_card({2, {1}, {}}, {1});
    usb->plug_other({1, {1, 1}, {0x046d, 0xc31c}});
    usb->plug_card({1, {3}, {}}, {2});
    usb->plug_card({1, {1, 2}, {}}, {3});
    uint8_t count = 0;
    ASSERT_EQ(VX40_OpenDevices(&count), 1) << std::hex << VX40_errors();
    ASSERT_EQ(count, 3);
    EXPECT_EQ(model_in_slot_a(1), "MR21-20");    // bus 1, ports 1.2
    EXPECT_EQ(model_in_slot_a(2), "ML12-16-24"); // bus 1, port 3
    EXPECT_EQ(model_in_slot_a(3), "ML11-16-24"); // bus 2, port 1
}

// The location names the bus and the ports from the root hub down; it stays
// with the device whatever number the probing gives the card.
TEST_F(UsbCards, LocationIsTheBusAndThePortPath)
{
    use_bus("ML11-16-24;ML12-16-24");
    usb->plug_card({2, {4}, {}}, {1});
    usb->plug_card({1, {1, 2, 3}, {}}, {2});
    uint8_t count = 0;
    ASSERT_EQ(VX40_OpenDevices(&count), 1) << std::hex << VX40_errors();
    ASSERT_EQ(count, 2);
    char location[VX40_LOCATION_SIZE] = {};
    ASSERT_EQ(VX40_CardLocation(1, location, sizeof location), 1) << std::hex << VX40_errors();
    EXPECT_STREQ(location, "usb:1-1.2.3");
    ASSERT_EQ(VX40_CardLocation(2, location, sizeof location), 1);
    EXPECT_STREQ(location, "usb:2-4");
    const std::size_t transfers = simulator->exchanges().size();
    // "usb:2-4" needs 8 bytes with its end mark, so 5 are too few. The call then leaves the buffer
    // untouched and does not cut the text, unlike VX40_LastOpenFailure.
    char small[5] = "keep";
    EXPECT_EQ(VX40_CardLocation(2, small, sizeof small), 0);
    EXPECT_EQ(VX40_errors(), platform::kOverflow);
    EXPECT_STREQ(small, "keep");
    EXPECT_EQ(simulator->exchanges().size(), transfers); // asked of no card
}

TEST_F(UsbCards, CardWithOtherIdsIsFoundOnceItsIdsAreAdded)
{
    use_bus("ML11-16-24");
    usb->plug_card({1, {1}, {0x1234, 0x5678}}, {1});
    uint8_t count = 0;
    EXPECT_EQ(VX40_OpenDevices(&count), 0);
    EXPECT_EQ(VX40_errors(), ERR_NO_CARD);
    // Ids may be added after a failed probing; the next VX40_OpenDevices takes them into account.
    ASSERT_EQ(VX40_AddUsbId(0x1234, 0x5678), 1);
    ASSERT_EQ(VX40_OpenDevices(&count), 1) << std::hex << VX40_errors();
    EXPECT_EQ(model_in_slot_a(1), "ML11-16-24");
}

struct SettingCase {
    const char *name;
    CardBehaviour behaviour;
    uint32_t identification_status; // of the write on pipe 2
};

// GoogleTest finds this overload by the argument's namespace and prints the case name in messages;
// otherwise it would dump the struct's raw bytes.
void PrintTo(const SettingCase &c, std::ostream *os) { *os << c.name; }

class UsbPipes : public UsbCards, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(UsbPipes, FollowTheActiveAlternateSetting)
{
    use_bus("ML11-16-24");
    usb->plug_card({1, {1}, {}}, GetParam().behaviour);
    uint8_t count = 0;
    // Opening succeeds in all the cases, also when the card refuses the query. A missing pipe
    // shows only once a transfer names it.
    ASSERT_EQ(VX40_OpenDevices(&count), 1) << std::hex << VX40_errors();
    EXPECT_EQ(write_endpoint(2, {0x02, 0x00}), GetParam().identification_status);
}

// With the query refused, setting 0 is assumed. If the card has one setting, that holds six
// endpoints and pipe 2 works; if it has two, setting 0 holds pipes 0 and 1 only, hence ENXIO. The
// lambda's names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Settings, UsbPipes,
    ::testing::Values(SettingCase{"OneSetting", {1, false, false}, 0},
                      SettingCase{"SecondSettingRuns", {1, true, false}, 0},
                      SettingCase{"QueryRefusedMeansSettingZero", {1, false, true}, 0},
                      // Setting 0 has EP1 only, so pipe 2 does not exist.
                      SettingCase{"QueryRefusedOnTwoSettings", {1, true, true},
                                  static_cast<uint32_t>(ENXIO)}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

TEST_F(UsbCards, ReadFromACardThatNeverAnswersTimesOut)
{
    plug_rack("ML11-16-24");
    open_and_identify();
    Bytes answer(64);
    const auto start = std::chrono::steady_clock::now();
    // No request was written, so the card has nothing to send on pipe 4. The 10 seconds below are
    // only an upper bound that tells a time-out from a hang.
    EXPECT_EQ(read_endpoint(4, answer), static_cast<uint32_t>(ETIMEDOUT));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The card goes on answering afterwards.
    EXPECT_EQ(model_in_slot_a(1), "ML11-16-24");
}

struct FaultCase {
    const char *name;
    uint32_t card_fault;  // what the card does to the next read
    uint32_t system_code; // what the library reports
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.name; }

class UsbFaults : public UsbCards, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(UsbFaults, ReachTheCallerAsSystemCodes)
{
    plug_rack("ML11-16-24");
    open_and_identify();
    // The fault is armed before the write but waits for a read, so the write must still succeed.
    simulator->fail_next_read(1, GetParam().card_fault);
    ASSERT_EQ(write_endpoint(2, {0x02, 0x00}), 0u);
    Bytes answer(64);
    EXPECT_EQ(read_endpoint(5, answer), GetParam().system_code);
}

// EPROTO arrives as EIO because libusb has no error code of its own for a protocol error; the
// other two keep their value.
INSTANTIATE_TEST_SUITE_P(
    Faults, UsbFaults,
    ::testing::Values(FaultCase{"Stall", EPIPE, EPIPE}, FaultCase{"Babble", EOVERFLOW, EOVERFLOW},
                      FaultCase{"ProtocolError", EPROTO, EIO}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

// An endpoint that stays halted until cleared: the transfer that meets the
// stall fails with EPIPE, the library clears the halt once, and the next
// transfer gets the card's answer.
TEST_F(UsbCards, StalledEndpointIsClearedOnceAndTheNextTransferWorks)
{
    plug_rack("ML11-16-24");
    open_and_identify();
    usb->halt_endpoint(0, 0x88); // pipe 5
    ASSERT_EQ(write_endpoint(2, {0x02, 0x00}), 0u);
    Bytes answer(64);
    EXPECT_EQ(read_endpoint(5, answer), static_cast<uint32_t>(EPIPE));
    EXPECT_EQ(usb->halt_clears(0), 1);
    // No new request is written before this read: the stall did not use up the answer, which still
    // waits in the card.
    Bytes again(64);
    ASSERT_EQ(read_endpoint(5, again), 0u);
    EXPECT_EQ(again.size(), 1u + 3 * 8); // the identification answer
    EXPECT_EQ(again[0], 8);
    EXPECT_EQ(usb->halt_clears(0), 1);
    EXPECT_EQ(model_in_slot_a(1), "ML11-16-24");
}

TEST_F(UsbCards, AnswerLongerThanTheBufferOverflows)
{
    plug_rack("ML11-16-24");
    open_and_identify();
    ASSERT_EQ(write_endpoint(2, {0x02, 0x00}), 0u);
    // The identification answer is 25 bytes long. The read fails as a whole and does not pass off
    // the first 4 bytes as a result.
    Bytes answer(4);
    EXPECT_EQ(read_endpoint(5, answer), static_cast<uint32_t>(EOVERFLOW));
}

// For the bulk codes `in` holds the pipe number and `out_size` gives the size of the data buffer,
// for a write as well as for a read.
struct RefusedCase {
    const char *name;
    uint32_t code;
    Bytes in;
    uint32_t out_size;
    uint32_t system_code;
};

void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

class UsbRefusedControls : public UsbCards, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(UsbRefusedControls, FailWithAClearCodeAndSendNothing)
{
    plug_rack("ML11-16-24");
    open_and_identify();
    Bytes out(GetParam().out_size);
    EXPECT_EQ(platform_ioctl(GetParam().code, GetParam().in, out), GetParam().system_code);
    // The empty log shows that each refusal happens before anything reaches the card.
    EXPECT_TRUE(exchanges().empty());
}

// The pipes run from 0 to 5, so 6 is the first that does not exist. The bytes {4, 1, 0, 0} make 4
// + 256 = 260; cut to one byte this would be pipe 4, a valid IN pipe, so the full number has to be
// checked.
INSTANTIATE_TEST_SUITE_P(
    Controls, UsbRefusedControls,
    ::testing::Values(
        RefusedCase{"NoSuchPipe", VX40_IOCTL_BULK_WRITE, {6, 0, 0, 0}, 2, ENXIO},
        RefusedCase{"PipeNumberAbove255", VX40_IOCTL_BULK_READ, {4, 1, 0, 0}, 64, ENXIO},
        RefusedCase{"WriteOnAnInPipe", VX40_IOCTL_BULK_WRITE, {4, 0, 0, 0}, 2, EINVAL},
        RefusedCase{"ReadOnAnOutPipe", VX40_IOCTL_BULK_READ, {2, 0, 0, 0}, 64, EINVAL},
        RefusedCase{"ShortPipeNumber", VX40_IOCTL_BULK_READ, {4, 0}, 64, EINVAL},
        RefusedCase{"VendorRequestIn",
                    VX40_IOCTL_VENDOR_REQUEST,
                    {0xA0, 0, 0x00, 0xE6, 0, 0, 1, 0, 1, 0},
                    0,
                    EINVAL},
        RefusedCase{"VendorRequestLongerThanItsByte",
                    VX40_IOCTL_VENDOR_REQUEST,
                    {0xA0, 0, 0x00, 0xE6, 0, 0, 2, 0, 0, 1},
                    0,
                    EINVAL},
        RefusedCase{"ShortVendorRecord", VX40_IOCTL_VENDOR_REQUEST, {0xA0, 0, 0x00, 0xE6}, 0,
                    EINVAL},
        RefusedCase{"UnknownControlCode", 0x222000u, {4, 0, 0, 0}, 64, EINVAL}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

TEST_F(UsbCards, CardWithoutRightsIsReportedWithItsDeviceNode)
{
    plug_rack("ML11-16-24");
    ASSERT_EQ(chmod(usb->node_file(0).c_str(), 0), 0);
    uint8_t count = 0;
    {
        // The lowered rights last for this block only. Without them a test run as root would open
        // the node in spite of its mode 0.
        FileModesBindThisThread unprivileged;
        EXPECT_EQ(VX40_OpenDevices(&count), 0);
    }
    // The library's error says only that no card was opened; the reason and the device node come
    // from VX40_LastOpenFailure.
    EXPECT_EQ(VX40_errors(), ERR_NO_CARD);
    char device[64];
    EXPECT_EQ(VX40_LastOpenFailure(device, sizeof device), static_cast<uint32_t>(EACCES));
    EXPECT_EQ(std::string(device), usb->device_node(0));
    char short_buffer[8];
    EXPECT_EQ(VX40_LastOpenFailure(short_buffer, sizeof short_buffer),
              static_cast<uint32_t>(EACCES));
    // Eight bytes take seven characters and the end mark. The path is cut to fit, and the system
    // code is still returned.
    EXPECT_STREQ(short_buffer, "/dev/bu");

    // With the rights given, the next probing opens the card and forgets why
    // the last one failed.
    ASSERT_EQ(chmod(usb->node_file(0).c_str(), 0660), 0);
    {
        FileModesBindThisThread unprivileged;
        ASSERT_EQ(VX40_OpenDevices(&count), 1) << std::hex << VX40_errors();
    }
    EXPECT_EQ(VX40_LastOpenFailure(device, sizeof device), 0u);
    EXPECT_STREQ(device, "");
}

TEST_F(UsbCards, CardHeldByAnotherProgramIsReportedBusy)
{
    plug_rack("ML11-16-24;ML12-16-24");
    usb->hold_interface(0);
    uint8_t count = 0;
    // One card in use does not fail the probing. The free card becomes number 1, with no gap left
    // for the busy one, and the failure remains on record although another card opened.
    ASSERT_EQ(VX40_OpenDevices(&count), 1) << std::hex << VX40_errors();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(model_in_slot_a(1), "ML12-16-24");
    char device[64];
    EXPECT_EQ(VX40_LastOpenFailure(device, sizeof device), static_cast<uint32_t>(EBUSY));
    EXPECT_EQ(std::string(device), usb->device_node(0));
}

TEST_F(UsbCards, BusWithoutCardsFindsNone)
{
    use_bus("");
    usb->plug_other({1, {1}, {0x046d, 0xc31c}});
    uint8_t count = 0xAA;
    EXPECT_EQ(VX40_OpenDevices(&count), 0);
    EXPECT_EQ(VX40_errors(), ERR_NO_CARD);
    EXPECT_EQ(count, 0xAA);
    // A device with other ids is passed over without being counted as a failed open.
    EXPECT_EQ(VX40_LastOpenFailure(nullptr, 0), 0u);
}

// The 32 names of one probing share one libusb start-up and one look at the
// bus, with or without cards.
TEST_F(UsbCards, ProbingStartsLibusbOnceAndListsTheBusOnce)
{
    use_bus("ML11-16-24;ML12-16-24");
    usb->plug_other({1, {1}, {0x046d, 0xc31c}});
    for (const int cards : {0, 2}) {
        if (cards == 2) {
            usb->plug_card({1, {2}, {}}, {1});
            usb->plug_card({1, {3}, {}}, {2});
        }
        // The counters run for the whole program, so only the differences around one probing say
        // anything. The round without cards comes first, as the cards plugged in the second round
        // stay.
        const LibusbCalls before = libusb_calls();
        uint8_t count = 0;
        EXPECT_EQ(VX40_OpenDevices(&count), cards > 0 ? 1 : 0) << std::hex << VX40_errors();
        const LibusbCalls after = libusb_calls();
        EXPECT_EQ(after.inits - before.inits, 1) << cards << " cards";
        EXPECT_EQ(after.listings - before.listings, 1) << cards << " cards";
        if (cards == 2) {
            EXPECT_EQ(count, 2);
            EXPECT_EQ(model_in_slot_a(2), "ML12-16-24");
        }
    }
    // A name opened alone, outside a probing, still finds its card.
    EXPECT_EQ(VX40_CloseAll(), 1);
    const VX40_Driver &driver = platform::kPlatformDriver;
    // Names count from 0 and the library's cards from 1, so this is the second of the two cards.
    // CloseAll has released it, which leaves its interface free to be claimed here.
    const uintptr_t alone = driver.open(driver.context, "\\\\.\\Ezusb-1");
    ASSERT_NE(alone, 0u);
    EXPECT_EQ(driver.close(driver.context, alone), 0u);
}

} // namespace
} // namespace vx40::test
