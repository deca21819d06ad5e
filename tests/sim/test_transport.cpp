// The simulated rack as a driver: names, handles, transfers and faults.
#include <gtest/gtest.h>

#include <cerrno>

#include "system_code.h"
#include "vx40_sim.h"

namespace vx40::sim {
namespace {

using Bytes = std::vector<uint8_t>;

// Calls the simulated rack through its driver table, without installing it in the library. The
// helpers wrap the table: open() builds a device name, write() and read() go through bulk(), and
// cpu_reset() sends a vendor request. Transfers and closes return 0 for success or a system error
// code, whereas open returns a handle and 0 means failure. Device names count from 0 but the
// simulator's own calls count cards from 1, so open(1) belongs to card 2.
class SimulatedDriver : public ::testing::Test {
protected:
    // The table is taken from the simulator, which is therefore declared first: it is built before
    // the table and destroyed after it.
    explicit SimulatedDriver(std::string_view rack = "ML11-16-24;ML12-8-24")
        : simulator(rack), seam(simulator.driver())
    {
    }

    uintptr_t open(int probe)
    {
        // Appended rather than "..." + to_string(): GCC 12 at -O3 warns falsely
        // (-Wrestrict) on a literal in front of a temporary string.
        const std::string name = std::string("\\\\.\\Ezusb-").append(std::to_string(probe));
        return seam.open(seam.context, name.c_str());
    }

    // Serves both directions: the buffer is the source of a write and the target of a read, and
    // its size is the room offered. The pipe number travels in the first of four bytes, so it must
    // stay below 256.
    uint32_t bulk(uintptr_t handle, uint32_t code, uint32_t pipe, Bytes &buffer,
                  uint32_t &transferred)
    {
        const uint8_t pipe_bytes[4] = {static_cast<uint8_t>(pipe), 0, 0, 0};
        return seam.ioctl(seam.context, handle, code, pipe_bytes, 4, buffer.data(),
                          static_cast<uint32_t>(buffer.size()), &transferred);
    }

    // The bytes are taken by value because bulk() needs a buffer it may change.
    uint32_t write(uintptr_t handle, Bytes bytes, uint32_t pipe = 2)
    {
        uint32_t transferred = 0;
        return bulk(handle, VX40_IOCTL_BULK_WRITE, pipe, bytes, transferred);
    }

    // The size of the buffer on entry is the room for the answer. Success shrinks it to the bytes
    // received; a failure leaves its size alone.
    uint32_t read(uintptr_t handle, Bytes &into, uint32_t pipe = 4)
    {
        uint32_t transferred = 0;
        const uint32_t status = bulk(handle, VX40_IOCTL_BULK_READ, pipe, into, transferred);
        if (status == 0)
            into.resize(transferred);
        return status;
    }

    // The last byte of the record decides: 1 holds the controller, 0 lets it run again.
    uint32_t cpu_reset(uintptr_t handle, uint8_t hold)
    {
        const uint8_t record[10] = {0xA0, 0, 0x00, 0xE6, 0, 0, 1, 0, 0, hold};
        uint32_t transferred = 0;
        return seam.ioctl(seam.context, handle, VX40_IOCTL_VENDOR_REQUEST, record, 10, nullptr, 0,
                          &transferred);
    }

    Simulator simulator;
    VX40_Driver seam;
};

TEST_F(SimulatedDriver, OpensOnlyTheDevicesOfTheRackAndEachOnce)
{
    const uintptr_t first = open(0);
    EXPECT_NE(first, 0u);
    EXPECT_NE(open(1), 0u);
    EXPECT_EQ(open(2), 0u);
    EXPECT_EQ(open(0), 0u); // already claimed
    // The name must match exactly: neither a number with a leading zero nor a name without the
    // device prefix opens card 1.
    EXPECT_EQ(seam.open(seam.context, "\\\\.\\Ezusb-00"), 0u);
    EXPECT_EQ(seam.open(seam.context, "Ezusb-0"), 0u);
    EXPECT_EQ(seam.close(seam.context, first), 0u);
    // Closing gives up the claim, so the same device opens again.
    EXPECT_NE(open(0), 0u);
    EXPECT_EQ(seam.close(seam.context, 0xBAD), system_code(EBADF));
}

TEST_F(SimulatedDriver, LogsEveryCallWithItsBytes)
{
    const uintptr_t handle = open(0);
    ASSERT_EQ(write(handle, {0x02, 0x00}), 0u);
    // More room than the answer needs; read() cuts the buffer to what arrived, which makes it
    // comparable with the logged bytes below.
    Bytes answer(64);
    ASSERT_EQ(read(handle, answer, 5), 0u);
    ASSERT_EQ(cpu_reset(handle, 1), 0u);
    ASSERT_EQ(seam.close(seam.context, handle), 0u);
    const auto log = simulator.exchanges();
    // Open, write, read, vendor request and close, one entry each.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].kind, Exchange::Kind::Open);
    EXPECT_EQ(log[0].name, "\\\\.\\Ezusb-0");
    EXPECT_EQ(log[1], (Exchange{Exchange::Kind::BulkWrite, 1, {}, 2, {0x02, 0x00}, 0}));
    EXPECT_EQ(log[2].bytes, answer);
    EXPECT_EQ(log[2].pipe, 5u);
    EXPECT_EQ(log[3].bytes, (Bytes{0xA0, 0, 0x00, 0xE6, 0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(log[4].kind, Exchange::Kind::Close);
}

TEST_F(SimulatedDriver, ReadsFailClearlyWithoutAnAnswerOrRoom)
{
    const uintptr_t handle = open(0);
    Bytes answer(5);
    // Nothing has been requested yet, so there is no answer to fetch.
    EXPECT_EQ(read(handle, answer), system_code(ETIMEDOUT));
    ASSERT_EQ(write(handle, {0x02, 0x00}), 0u);
    // The identification takes 1 + 8 * 3 bytes and the buffer offers 5.
    EXPECT_EQ(read(handle, answer, 5), system_code(EOVERFLOW)); // 25 bytes waiting
    EXPECT_EQ(read(handle, answer, 3), system_code(EINVAL));    // no such IN pipe
    EXPECT_EQ(write(handle, {0x01}, 4), system_code(EINVAL));   // not an OUT pipe
}

TEST_F(SimulatedDriver, HeldControllerDoesNotRunUntilReleased)
{
    const uintptr_t handle = open(0);
    // Leaves an answer waiting before the controller is held. The read at the end must time out,
    // because the restart drops that answer.
    ASSERT_EQ(write(handle, {0x81, 0, 0, 0, 0}), 0u);
    ASSERT_EQ(cpu_reset(handle, 1), 0u);
    EXPECT_EQ(write(handle, {0x81, 0, 0, 0, 0}), system_code(EPIPE));
    ASSERT_EQ(cpu_reset(handle, 0), 0u);
    Bytes answer(5);
    EXPECT_EQ(read(handle, answer), system_code(ETIMEDOUT)); // restarted afresh
}

TEST_F(SimulatedDriver, UnpluggedCardVanishesAndComesBackAsANewDevice)
{
    const uintptr_t old_handle = open(0);
    simulator.unplug(1);
    EXPECT_EQ(write(old_handle, {0x81, 0, 0, 0, 0}), system_code(ENODEV));
    EXPECT_EQ(cpu_reset(old_handle, 1), system_code(ENODEV));
    EXPECT_EQ(open(0), 0u);
    simulator.plug(1);
    const uintptr_t new_handle = open(0);
    EXPECT_NE(new_handle, 0u);
    // A handle belongs to the device it was opened on, so it stays dead even though the same card
    // is back and answers through the new one.
    EXPECT_EQ(write(old_handle, {0x81, 0, 0, 0, 0}), system_code(ENODEV));
    EXPECT_EQ(write(new_handle, {0x81, 0, 0, 0, 0}), 0u);
    // Closing a dead handle still succeeds, so a caller can tidy up after an unplug.
    EXPECT_EQ(seam.close(seam.context, old_handle), 0u);
}

TEST_F(SimulatedDriver, InjectedFailuresHitOneCallEach)
{
    const uintptr_t handle = open(0);
    simulator.fail_next_transfer(1, EIO);
    // The injected code comes back as it was given, without a pass through system_code().
    EXPECT_EQ(write(handle, {0x81, 0, 0, 0, 0}), static_cast<uint32_t>(EIO));
    EXPECT_EQ(write(handle, {0x81, 0, 0, 0, 0}), 0u);
    simulator.fail_next_read(1, EPROTO);
    ASSERT_EQ(write(handle, {0x81, 0, 0, 0, 0}), 0u); // writes pass
    Bytes answer(5);
    EXPECT_EQ(read(handle, answer), static_cast<uint32_t>(EPROTO));
    // The failure is spent, so the next read delivers an answer.
    EXPECT_EQ(read(handle, answer), 0u);
    simulator.fail_next_close(1, EIO);
    EXPECT_EQ(seam.close(seam.context, handle), static_cast<uint32_t>(EIO));
}

TEST_F(SimulatedDriver, MiscountedWriteIsDeliveredWhole)
{
    const uintptr_t handle = open(1);
    // Only the reported count is changed: the caller is told 3 bytes, yet all five arrive and the
    // output word is set.
    simulator.miscount_next_write(2, 3);
    Bytes record{0x80, 0x5A, 0, 0, 0};
    uint32_t transferred = 0;
    ASSERT_EQ(bulk(handle, VX40_IOCTL_BULK_WRITE, 2, record, transferred), 0u);
    EXPECT_EQ(transferred, 3u);
    EXPECT_EQ(simulator.output_word(2, 1), 0x5Au);
    ASSERT_EQ(bulk(handle, VX40_IOCTL_BULK_WRITE, 2, record, transferred), 0u);
    EXPECT_EQ(transferred, 5u); // one write only
}

TEST_F(SimulatedDriver, ModuleStateIsReachableByCardAndSlot)
{
    const uintptr_t handle = open(1);
    ASSERT_EQ(write(handle, {0x80, 0x5A, 0, 0, 0}), 0u);
    EXPECT_EQ(simulator.output_word(2, 1), 0x5Au);
    // The simulator's own methods throw for an empty slot or an absent card.
    EXPECT_THROW(simulator.output_word(2, 2), std::out_of_range); // empty slot
    EXPECT_THROW(simulator.output_word(3, 1), std::out_of_range); // no such card
}

} // namespace
} // namespace vx40::sim
