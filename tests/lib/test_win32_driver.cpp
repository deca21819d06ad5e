// The platform's own driver on Windows, on handles that Windows itself hands
// out: a missing device, the NUL device and an anonymous pipe.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>

#include "last_error.h"
#include "platform_driver.h"
#include "vx40.h"

namespace vx40::test {
namespace {

const VX40_Driver &driver = platform::kPlatformDriver;

// The pipe control behind PeekNamedPipe (the user-mode headers lack its name).
constexpr uint32_t kPeekNamedPipe = 0x0011400C;

TEST(Win32Driver, MissingDeviceGivesNoHandle)
{
    EXPECT_EQ(driver.open(driver.context, "\\\\.\\Ezusb-0"), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Win32Driver, RefusedControlAndSecondCloseGiveTheSystemCode)
{
    const uintptr_t handle = driver.open(driver.context, "NUL");
    ASSERT_NE(handle, 0u);
    const uint8_t pipe[4] = {2, 0, 0, 0};
    uint8_t bytes[5] = {0x81};
    uint32_t transferred = 0x77;
    SetLastError(ERROR_SUCCESS);
    const uint32_t status = driver.ioctl(driver.context, handle, VX40_IOCTL_BULK_WRITE, pipe,
                                         sizeof pipe, bytes, sizeof bytes, &transferred);
    EXPECT_NE(status, 0u); // NUL is no card
    EXPECT_EQ(transferred, 0x77u);
    EXPECT_EQ(driver.close(driver.context, handle), 0u);
    EXPECT_EQ(driver.close(driver.context, handle), static_cast<uint32_t>(ERROR_INVALID_HANDLE));
}

// The location is the name of the driver device a handle was opened under;
// another device has none.
TEST(Win32Driver, LocationOnlyForTheDriverDevices)
{
    const uintptr_t handle = driver.open(driver.context, "NUL");
    ASSERT_NE(handle, 0u);
    char text[VX40_LOCATION_SIZE] = "keep";
    uint32_t transferred = 0;
    EXPECT_EQ(driver.ioctl(driver.context, handle, VX40_IOCTL_LOCATION, nullptr, 0, text,
                           sizeof text, &transferred),
              static_cast<uint32_t>(ERROR_INVALID_HANDLE));
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(driver.close(driver.context, handle), 0u);
}

// A device that is there but cannot be opened is reported by name; a new
// probing forgets it.
TEST(Win32Driver, DeviceThatRefusesToOpenIsReported)
{
    EXPECT_EQ(driver.open(driver.context, "\\\\.\\Ezusb-0"), 0u);
    EXPECT_EQ(VX40_LastOpenFailure(nullptr, 0), 0u); // missing is no failure to open
    EXPECT_EQ(driver.open(driver.context, "C:\\windows"), 0u); // a folder opens for reading only
    char device[32] = "untouched";
    EXPECT_EQ(VX40_LastOpenFailure(device, sizeof device),
              static_cast<uint32_t>(ERROR_ACCESS_DENIED));
    EXPECT_STREQ(device, "C:\\windows");
    EXPECT_EQ(driver.open(driver.context, "\\\\.\\Ezusb-0"), 0u);
    EXPECT_EQ(VX40_LastOpenFailure(device, sizeof device), 0u);
    EXPECT_STREQ(device, "");
}

// The card's driver, installed for the card's ids, finds the cards: ids are
// checked, not kept.
TEST(Win32Driver, UsbIdsAreCheckedOnly)
{
    EXPECT_EQ(VX40_AddUsbId(0x04B4, 0x1004), 1);
    EXPECT_EQ(VX40_AddUsbId(0, 0x1004), 0);
    EXPECT_EQ(VX40_errors(), platform::kInvalidArgument);
}

// A control that completes: the output buffer is filled and the count of
// bytes returned comes back as the count transferred.
TEST(Win32Driver, CompletedControlFillsTheOutputAndCountsIt)
{
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(write_end, "abc", 3, &written, nullptr));

    uint8_t out[64] = {};
    uint32_t transferred = 0;
    EXPECT_EQ(driver.ioctl(driver.context, reinterpret_cast<uintptr_t>(read_end),
                           kPeekNamedPipe, nullptr, 0, out, sizeof out, &transferred),
              0u);
    constexpr uint32_t kPeekHeader = 16; // state, bytes available, messages, message length
    EXPECT_EQ(transferred, kPeekHeader + 3);
    EXPECT_EQ(std::memcmp(out + kPeekHeader, "abc", 3), 0);
    EXPECT_EQ(driver.close(driver.context, reinterpret_cast<uintptr_t>(write_end)), 0u);
    EXPECT_EQ(driver.close(driver.context, reinterpret_cast<uintptr_t>(read_end)), 0u);
}

} // namespace
} // namespace vx40::test
