// Sixteen libmodbus clients at once, 10,000 mixed requests each: none lost,
// none wrong, every write seen by the next read of the same client.
#include <gtest/gtest.h>

#include <atomic>
#include <bitset>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <modbus.h>

#include "gateway_child.h"

namespace {

constexpr int kClients = 16;
constexpr int kRequests = 10000;

// A holding register that one client alone writes: unit, address, largest value.
struct OwnRegister {
    int unit;
    int address;
    uint16_t max;
};
// Digital output words of card 1 (ML12-16, ML13, ML14, ML15-8, ML15-16), then
// the analog output codes of card 2 (MR24, MR25, MR26, four channels each).
const OwnRegister kOwned[kClients] = {
    {1, 201, 0xFFFF}, {1, 202, 0xFF}, {1, 203, 0xFF},  {1, 204, 0xFF},
    {2, 32, 4095},    {2, 33, 4095},  {2, 34, 4095},   {2, 35, 4095},
    {2, 40, 4095},    {2, 41, 4095},  {2, 42, 4095},   {2, 43, 4095},
    {2, 48, 4095},    {2, 49, 4095},  {2, 50, 4095},   {1, 205, 0xFFFF},
};
// Module types of card 1 by slot, with 0x00 for the empty last slot; the identification registers
// must repeat them in this order.
const uint16_t kCard1Types[8] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x05, 0x21, 0x00};

// Each client thread fills a Tally of its own, so no lock is needed; the test reads them only
// after joining the threads.
struct Tally {
    int done = 0;
    int failed = 0;
    std::string first_failure;

    // Counts every check but keeps only the first failure's text. The count of failures rises only
    // when ok is false, because && skips its right side otherwise.
    void check(bool ok, const std::string &what)
    {
        ++done;
        if (!ok && failed++ == 0)
            first_failure = what;
    }
};

// Runs one client on its own connection. Failures go into the tally, and the main thread turns
// them into test results. A failed connection leaves done at 1, so the final count check fails as
// well.
void client_run(int port, int index, Tally &tally)
{
    modbus_t *context = modbus_new_tcp("127.0.0.1", port);
    modbus_set_response_timeout(context, 10, 0);
    if (modbus_connect(context) != 0) {
        tally.check(false, std::string("connect: ") + modbus_strerror(errno));
        modbus_free(context);
        return;
    }
    const OwnRegister own = kOwned[index];
    // Seeded with the client's index, so each client draws the same values on every run.
    std::mt19937 random(static_cast<unsigned>(index));
    uint16_t written = 0;
    uint16_t registers[125];
    uint8_t bits[128];
    for (int i = 0; i < kRequests; ++i) {
        const std::string at = "client " + std::to_string(index) + " request " + std::to_string(i);
        // The order matters: case 0 sets the value that case 1 reads back on the next pass. The
        // default case makes two checks, which the expected total allows for.
        switch (i % 6) {
        case 0:
            // The unsigned 1u keeps the sum from wrapping: a largest value of 0xFFFF gives a
            // modulus of 65536, so the full range can be drawn.
            written = static_cast<uint16_t>(random() % (own.max + 1u));
            modbus_set_slave(context, own.unit);
            tally.check(modbus_write_register(context, own.address, written) == 1, at + " write");
            break;
        case 1:
            modbus_set_slave(context, own.unit);
            tally.check(modbus_read_registers(context, own.address, 1, registers) == 1 &&
                            registers[0] == written,
                        at + " read back");
            break;
        case 2:
            modbus_set_slave(context, 1);
            // Eight slots of three registers each, the type first, then the module count at index
            // 24.
            tally.check(modbus_read_input_registers(context, 9000, 25, registers) == 25 &&
                            [&] {
                                for (int s = 0; s < 8; ++s)
                                    if (registers[3 * s] != kCard1Types[s])
                                        return false;
                                return registers[24] == 8;
                            }(),
                        at + " identification");
            break;
        case 3: {
            modbus_set_slave(context, 1);
            const bool read = modbus_read_input_bits(context, 0, 16, bits) == 16;
            int active = 0;
            for (int line = 0; line < 16; ++line)
                active += bits[line];
            // Which line is active changes with time, so only the number of active lines is
            // checked, not the position.
            tally.check(read && active == 1, at + " walking line of slot A");
            break;
        }
        case 4: {
            modbus_set_slave(context, 2);
            bool ok = modbus_read_input_registers(context, 0, 32, registers) == 32;
            // The codes have 12 bits, so 4095 is the largest valid one; a failed read skips the
            // loop.
            for (int k = 0; ok && k < 32; ++k)
                ok = registers[k] <= 4095;
            tally.check(ok, at + " analog codes");
            break;
        }
        default:
            // Many registers in one request, own value among them.
            written = static_cast<uint16_t>(random() % (own.max + 1u));
            modbus_set_slave(context, own.unit);
            tally.check(modbus_write_registers(context, own.address, 1, &written) == 1,
                        at + " multiple write");
            // Reads the block of eight that holds the client's register: address 205 starts at 200
            // and is found at index 5. Other clients write to neighbouring registers, so only its
            // own is compared.
            tally.check(modbus_read_registers(context, own.address - own.address % 8, 8,
                                              registers) == 8 &&
                            registers[own.address % 8] == written,
                        at + " block read");
        }
    }
    modbus_close(context);
    modbus_free(context);
}

TEST(GatewayLoad, SixteenClientsNothingLostOrWrong)
{
    vx40::gateway::testing::GatewayChild gateway({"--simulate"});
    // The port stays 0 when the child did not start or never logged its address.
    ASSERT_GT(gateway.port(), 0);
    // Sized before the threads start and not resized afterwards, because each thread holds a
    // reference to its element.
    std::vector<Tally> tallies(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back(client_run, gateway.port(), i, std::ref(tallies[i]));
    for (std::thread &client : clients)
        client.join();
    for (int i = 0; i < kClients; ++i) {
        EXPECT_EQ(0, tallies[i].failed) << tallies[i].first_failure;
        // Every sixth request counts twice: 10000 + 1666 = 11666. This catches a client that
        // stopped early without a failed check.
        EXPECT_EQ(kRequests + kRequests / 6, tallies[i].done) << "client " << i;
    }
    // stop() gives -1 unless the child exited normally, so 0 also shows that SIGTERM led to an
    // orderly end under this load.
    EXPECT_EQ(0, gateway.stop());
}

} // namespace
