// The parts of the Linux backend that stand on their own: libusb errors as
// system codes, device names, pipes, and the driver's answers
// to calls that reach no card.
#include <gtest/gtest.h>

#include <libusb.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "libusb_devices.h"
#include "libusb_errors.h"
#include "libusb_pipes.h"
#include "platform_driver.h"

namespace vx40::test {
namespace {

TEST(LibusbErrors, EachHasItsSystemCode)
{
    // EIO stands for three rows: an I/O error, LIBUSB_ERROR_OTHER and a number that libusb does
    // not list. A caller cannot tell these apart by the system code.
    const std::pair<int, uint32_t> expected[] = {
        {LIBUSB_ERROR_IO, EIO},           {LIBUSB_ERROR_INVALID_PARAM, EINVAL},
        {LIBUSB_ERROR_ACCESS, EACCES},    {LIBUSB_ERROR_NO_DEVICE, ENODEV},
        {LIBUSB_ERROR_NOT_FOUND, ENOENT}, {LIBUSB_ERROR_BUSY, EBUSY},
        {LIBUSB_ERROR_TIMEOUT, ETIMEDOUT}, {LIBUSB_ERROR_OVERFLOW, EOVERFLOW},
        {LIBUSB_ERROR_PIPE, EPIPE},       {LIBUSB_ERROR_INTERRUPTED, EINTR},
        {LIBUSB_ERROR_NO_MEM, ENOMEM},    {LIBUSB_ERROR_NOT_SUPPORTED, EOPNOTSUPP},
        {LIBUSB_ERROR_OTHER, EIO},        {-1000, EIO}, // a code of a later libusb
    };
    for (const auto &[error, code] : expected)
        EXPECT_EQ(platform::errno_from_libusb(error), code) << libusb_error_name(error);
}

TEST(DeviceNames, GiveTheProbeIndexOfTheNamesTheLibraryProbes)
{
    // The accepted indexes are 0 to 31 in plain decimal; 32 is the first one refused below.
    for (int index = 0; index < 32; ++index)
        EXPECT_EQ(platform::probe_index("\\\\.\\Ezusb-" + std::to_string(index)), index);
    // The form must match exactly, so that each index has one spelling: out of range (32, 100), a
    // leading zero, a sign, no digits, trailing text, a missing prefix, another letter case and
    // the empty name all give no index.
    for (const char *name : {"\\\\.\\Ezusb-32", "\\\\.\\Ezusb-00", "\\\\.\\Ezusb-01",
                             "\\\\.\\Ezusb--1", "\\\\.\\Ezusb-", "\\\\.\\Ezusb-1x", "Ezusb-1",
                             "\\\\.\\ezusb-1", "\\\\.\\Ezusb-100", ""})
        EXPECT_EQ(platform::probe_index(name), std::nullopt) << name;
}

// Interface 0 with two alternate settings, then interface 1, built the way
// libusb hands out a parsed configuration.
class CardInterface : public ::testing::Test {
protected:
    static libusb_endpoint_descriptor endpoint(uint8_t address, uint8_t type)
    {
        // The braces zero every field, so what a test does not set reads as 0 and not as leftover
        // memory.
        libusb_endpoint_descriptor descriptor{};
        descriptor.bEndpointAddress = address;
        descriptor.bmAttributes = type;
        return descriptor;
    }

    CardInterface()
    {
        settings[0].bInterfaceNumber = 0;
        settings[0].bAlternateSetting = 0;
        settings[0].bNumEndpoints = 2;
        // The descriptors hold bare pointers into this fixture's own arrays, as libusb's do into a
        // parsed configuration. The arrays are members so that they live as long as `config`.
        settings[0].endpoint = first.data();
        settings[1].bInterfaceNumber = 0;
        settings[1].bAlternateSetting = 1;
        settings[1].bNumEndpoints = static_cast<uint8_t>(fx2.size());
        settings[1].endpoint = fx2.data();
        // Its alternate setting and endpoint count stay 0 from the initialiser, which makes it
        // setting 0 of interface 1.
        other.bInterfaceNumber = 1;
        // The second value is the number of alternate settings, so interface 0 offers two and
        // interface 1 one.
        interfaces[0] = {settings.data(), 2};
        interfaces[1] = {&other, 1};
        config.bNumInterfaces = 2;
        config.interface = interfaces.data();
    }

    std::array<libusb_endpoint_descriptor, 2> first{endpoint(0x01, LIBUSB_TRANSFER_TYPE_BULK),
                                                     endpoint(0x81, LIBUSB_TRANSFER_TYPE_BULK)};
    // EP1 OUT is an interrupt endpoint here but a bulk one in `first`, so the attributes of pipe 0
    // show which setting the pipes were taken from.
    std::array<libusb_endpoint_descriptor, 6> fx2{
        endpoint(0x01, LIBUSB_TRANSFER_TYPE_INTERRUPT), endpoint(0x81, LIBUSB_TRANSFER_TYPE_BULK),
        endpoint(0x02, LIBUSB_TRANSFER_TYPE_BULK),      endpoint(0x04, LIBUSB_TRANSFER_TYPE_BULK),
        endpoint(0x86, LIBUSB_TRANSFER_TYPE_BULK),      endpoint(0x88, LIBUSB_TRANSFER_TYPE_BULK)};
    std::array<libusb_interface_descriptor, 2> settings{};
    libusb_interface_descriptor other{};
    std::array<libusb_interface, 2> interfaces{};
    libusb_config_descriptor config{};
};

TEST_F(CardInterface, PipeKIsTheKthEndpointOfTheSetting)
{
    const auto *setting = platform::find_setting(config, 0, 1);
    // Comparing addresses shows that the result points into the configuration and is no copy. The
    // check must stop the test, as the next line dereferences the pointer.
    ASSERT_EQ(setting, &settings[1]);
    const auto pipes = platform::pipes_of(*setting);
    ASSERT_EQ(pipes.size(), 6u);
    EXPECT_EQ(pipes[2].address, 0x02);
    // Bit 7 of an endpoint address marks the IN direction: 0x86 is EP6 IN. Counting from 0 in
    // descriptor order, it is the fifth entry, thus pipe 4.
    EXPECT_EQ(pipes[4].address, 0x86);
    EXPECT_EQ(pipes[5].address, 0x88);
    EXPECT_EQ(pipes[0].attributes, LIBUSB_TRANSFER_TYPE_INTERRUPT);
}

TEST_F(CardInterface, SettingsAreFoundByInterfaceAndAlternate)
{
    EXPECT_EQ(platform::find_setting(config, 0, 0), &settings[0]);
    EXPECT_EQ(platform::pipes_of(settings[0]).size(), 2u);
    EXPECT_EQ(platform::find_setting(config, 1, 0), &other);
    // A missing alternate of a known interface and a missing interface both give null, not the
    // nearest setting.
    EXPECT_EQ(platform::find_setting(config, 0, 2), nullptr);
    EXPECT_EQ(platform::find_setting(config, 2, 0), nullptr);
}

TEST(PlatformDriver, AnswersCallsThatReachNoCard)
{
    const VX40_Driver &driver = platform::kPlatformDriver;
    // Zero is the driver's "no handle", returned for a null name as for an index past 31. The
    // calls below pass that same 0 and get EBADF.
    EXPECT_EQ(driver.open(driver.context, nullptr), 0u);
    EXPECT_EQ(driver.open(driver.context, "\\\\.\\Ezusb-32"), 0u);
    uint32_t transferred = 0;
    // The pipe number travels as four bytes, low byte first.
    const uint8_t pipe[4] = {2, 0, 0, 0};
    EXPECT_EQ(driver.ioctl(driver.context, 0, VX40_IOCTL_BULK_WRITE, pipe, 4, nullptr, 0,
                           &transferred),
              static_cast<uint32_t>(EBADF));
    EXPECT_EQ(driver.close(driver.context, 0), static_cast<uint32_t>(EBADF));
}

} // namespace
} // namespace vx40::test
