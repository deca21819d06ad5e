// A C++17 program built against the installed package: it includes every
// public header and drives a simulated card through vx40::sim::Simulator.
#include <vx40.h>
#include <vx40_api.h>
#include <vx40_driver.h>
#include <vx40_exports.h>
#include <vx40_sim.h>

#include <cstdio>
#include <cstring>

#if __cplusplus != 201703L
#error "this consumer checks that the public headers build as C++17"
#endif

// Leaves the calling function with 1 at the first failed condition, so later steps can rely on the
// earlier ones having succeeded.
#define CHECK(condition)                                                                  \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "consumer_sim: failed: %s (last error 0x%08X)\n",        \
                         #condition, static_cast<unsigned>(VX40_errors()));               \
            return 1;                                                                     \
        }                                                                                 \
    } while (0)

int main()
{
    vx40::sim::Simulator simulator("ML12-8-24");
    // Must come before VX40_OpenDevices, which then finds the simulated card instead of looking
    // for a real one.
    simulator.install();
    uint8_t count = 0;
    CHECK(VX40_OpenDevices(&count) == 1 && count == 1);
    ModuleInfo info;
    CHECK(VX40_GetInfosModule(1, 0, &info) == 1);
    CHECK(std::strcmp(info.ModelName[0], "ML12-8-24") == 0);
    // Drops what opening and identification exchanged, so that the list read below holds the
    // output write alone.
    simulator.clear_exchanges();
    CHECK(VX40_RawOutport(1, 1, 0, 0, 0x5A) == 1);
    const auto exchanges = simulator.exchanges();
    using vx40::sim::Exchange;
    // The payload is the same five bytes the C consumer expects for this call: header 0x80, then
    // 0x5A and three zero bytes.
    const Exchange expected{Exchange::Kind::BulkWrite, 1, {}, 2, {0x80, 0x5A, 0, 0, 0}, 0};
    CHECK(exchanges.size() == 1 && exchanges[0] == expected);
    // The exchange shows what was sent; this shows that the simulated card took it as its output
    // value.
    CHECK(simulator.output_word(1, 1) == 0x5A);
    CHECK(VX40_CloseAll() == 1);
    std::puts("consumer_sim: ok");
    return 0;
}
