// vx40 watch CARD SLOT: timestamped readings at a fixed rate until
// interrupted or the count is reached.
#include <chrono>

#include "failures.h"
#include "module_io.h"
#include "numbers.h"
#include "operands.h"
#include "readings.h"
#include "session.h"
#include "verbs.h"

namespace vx40::tool {

namespace {

constexpr int kDefaultIntervalMs = 500;
constexpr uint64_t kMaxIntervalMs = 3'600'000;
constexpr uint64_t kMaxCount = 1'000'000'000;

uint64_t positive_option(const std::optional<std::string> &text, const char *name, uint64_t max,
                         uint64_t fallback)
{
    if (!text)
        return fallback;
    const auto value = parse_unsigned(*text, max);
    if (!value || *value == 0)
        throw UsageError(std::string("--") + name + " takes a number from 1 to " +
                         std::to_string(max) + ", not '" + *text + "'");
    return *value;
}

} // namespace

int watch_verb(const Command &command, Environment &environment)
{
    expect_operands(command, 2, 2, "CARD and SLOT");
    const auto [card, slot] = card_and_slot(command);
    const auto interval = std::chrono::milliseconds(
        positive_option(command.interval, "interval", kMaxIntervalMs, kDefaultIntervalMs));
    const uint64_t count = positive_option(command.count, "count", kMaxCount, 0); // 0: no end
    Session session(command.simulate);
    const SlotModule module = session.module_in(card, slot);
    if (!abilities_of(module).readable())
        refuse_module(module, "inputs to read");

    std::ostream &out = environment.out;
    auto deadline = std::chrono::steady_clock::now();
    for (uint64_t taken = 0;;) {
        const Reading reading = read_module(module);
        const auto time = environment.now();
        if (taken == 0)
            out << (command.csv ? csv_header(reading) : watch_header(reading)) << "\n";
        out << (command.csv ? csv_row(time, reading) : watch_row(time, reading)) << std::endl;
        if (!out || ++taken == count)
            break; // the reader went away, or enough readings
        // A fixed rate; after a slow reading the next one follows at once.
        deadline = std::max(deadline + interval, std::chrono::steady_clock::now());
        if (!environment.wait_until(deadline))
            break;
    }
    return kExitSuccess;
}

} // namespace vx40::tool
