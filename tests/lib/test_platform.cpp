// What stands in for the platform: version check, last error, blocks.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "last_error.h"
#include "memory.h"
#include "version.h"
#include "vx40.h"

namespace vx40::test {
namespace {

TEST(PlatformVersion, OnlyTheTwoWindowsFamiliesMayLoad)
{
    EXPECT_TRUE(platform::version_allows_load(0x00000000u));  // NT family
    EXPECT_TRUE(platform::version_allows_load(0x23F00206u));  // NT 6.2, build 9200
    EXPECT_TRUE(platform::version_allows_load(0x4A61000Au));  // NT 10.0, build 19041
    EXPECT_TRUE(platform::version_allows_load(0xC0000A04u));  // 95 family
    EXPECT_FALSE(platform::version_allows_load(0x80000003u)); // bit 31 alone
    EXPECT_TRUE(platform::version_allows_load(platform::platform_version_word()));
    EXPECT_EQ(platform::platform_version_word() >> 30, 0u);   // this platform reports NT
}

// Both threads hold their own value at the same time. (Starting or joining a
// thread is a system call, which on Windows may change the calling thread's
// value, so each thread reads its own while both run.)
TEST(LastError, IsKeptPerThread)
{
    std::atomic<int> step{0};
    uint32_t other_at_start = 1;
    uint32_t other_at_end = 0;
    std::thread other([&] {
        other_at_start = VX40_errors();
        platform::set_last_error(ERR_CLOSE);
        step = 1;
        while (step != 2) {
        }
        other_at_end = VX40_errors();
    });
    while (step != 1) {
    }
    platform::set_last_error(ERR_NO_CARD);
    const uint32_t here = VX40_errors();
    step = 2;
    other.join();
    EXPECT_EQ(other_at_start, 0u);
    EXPECT_EQ(here, ERR_NO_CARD);
    EXPECT_EQ(other_at_end, ERR_CLOSE);
}

TEST(Blocks, AreZeroFilledAndTheHookFailsExactlyOneAllocation)
{
    platform::Block first{platform::allocate_block()};
    ASSERT_NE(first, nullptr);
    for (std::size_t i = 0; i < platform::kBlockSize; ++i)
        EXPECT_EQ(first.get()[i], 0);

    platform::fail_block_allocation_after(1);
    platform::Block second{platform::allocate_block()};
    platform::Block refused{platform::allocate_block()};
    platform::Block after{platform::allocate_block()};
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(refused, nullptr);
    EXPECT_NE(after, nullptr);
}

TEST(ErrorTable, CoversEveryCodeInOrderWithAMessage)
{
    struct Entry {
        uint32_t code;
        const char *name;
        const char *message;
    };
#define VX40_ENTRY(name, message) Entry{name, #name, message},
    const Entry entries[] = {VX40_ERROR_TABLE(VX40_ENTRY)};
#undef VX40_ENTRY
    uint32_t expected = 0xE0560002u;
    for (const Entry &entry : entries) {
        EXPECT_EQ(entry.code, expected++) << entry.name;
        EXPECT_STRNE(entry.message, "") << entry.name;
    }
    EXPECT_EQ(entries[std::size(entries) - 1].code, ERR_DRIVER_BUSY);
}

} // namespace
} // namespace vx40::test
