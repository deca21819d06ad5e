// vx40 --trace: every transfer on the error stream, byte for byte what the
// card saw; cards chosen by location; unknown modules shown as such.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>

#include "sim_rack.h"
#include "tool_runner.h"
#include "trace_driver.h"

namespace vx40::tool::test {
namespace {

using nlohmann::json;
using Kind = sim::Exchange::Kind;

// Runs the tool on a simulated rack and checks what --trace writes, how --card picks a card by its
// location, and how modules missing from the catalogue are listed. The trace is compared with the
// simulator's own log of exchanges, rendered into the same line format, so neither side vouches
// for itself. One test drives TraceDriver directly, without the tool, to see a failed read and a
// request that leaves no line. The timestamp pattern has no capture groups, so a group added after
// it is number 1.
const std::string kTimestamp = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)";

class Trace : public ToolOnRack {};

// The simulator's log of the transfers as the trace writes them.
std::vector<std::string> logged_transfers(const sim::Simulator &simulator)
{
    // The log's order is kept, one line for each exchange except a failed open. Bulk and control
    // lines end in "ok" whatever the exchange's status, so this rendering suits runs in which no
    // transfer fails.
    std::vector<std::string> lines;
    for (const sim::Exchange &exchange : simulator.exchanges()) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) at -O3
        // on a literal put in front of a temporary.
        std::string card = "card ";
        card += std::to_string(exchange.card);
        std::string bytes = "[";
        bytes += hex_bytes(exchange.bytes.data(), static_cast<uint32_t>(exchange.bytes.size()));
        bytes += "]";
        const std::string size = std::to_string(exchange.bytes.size());
        switch (exchange.kind) {
        case Kind::BulkWrite:
            lines.push_back(card + " pipe " + std::to_string(exchange.pipe) + " out " + size + " " +
                            bytes + " ok");
            break;
        case Kind::BulkRead:
            lines.push_back(card + " pipe " + std::to_string(exchange.pipe) + " in " + size + " " +
                            bytes + " ok");
            break;
        case Kind::VendorRequest:
            lines.push_back(card + " control out " + size + " " + bytes + " ok");
            break;
        case Kind::Open:
            // An open that failed gets no line, so the comparison holds only if the trace is
            // silent about it too.
            if (exchange.status == 0)
                lines.push_back(card + " open " + exchange.name);
            break;
        case Kind::Close:
            lines.push_back(card + " close ok");
            break;
        }
    }
    return lines;
}

TEST_F(Trace, EveryTransferAsTheCardSawIt)
{
    install("ML11-16-24,MR21-20;MQ31").hold_inputs(1, 1, 0x1234);
    simulator->set_time(1.5);
    const ToolResult result = run_tool({"--trace", "watch", "1:A", "1:B", "--count", "2"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    std::vector<std::string> traced;
    // Group 1 takes what follows the timestamp, since the time itself can't be predicted.
    const std::regex line(kTimestamp + " (.*)");
    for (const std::string &text : lines_of(result.err)) {
        std::smatch match;
        // Nothing but trace lines may stand on the error stream of this run; any other text stops
        // the test.
        ASSERT_TRUE(std::regex_match(text, match, line)) << text;
        traced.push_back(match[1]);
    }
    EXPECT_EQ(traced, logged_transfers(*simulator));
    // Two empty lists would also compare equal, so this makes sure that transfers were really
    // traced.
    EXPECT_GT(traced.size(), 10u);
    expect_cards_closed();
}

TEST_F(Trace, AFailedTransferShowsItsCodeAndOnlyTraceWritesLines)
{
    install("ML13-24");
    // The callback runs while the tool waits between readings. The first reading therefore
    // succeeds, the card goes away, and the transfer for the second one fails.
    const ToolResult result = run_tool({"watch", "1", "A", "--trace"}, [&](int, auto) {
        simulator->unplug(1);
        return true;
    });
    EXPECT_EQ(result.exit_code, 1);
    const auto lines = lines_of(result.err);
    ASSERT_GE(lines.size(), 2u);
    // The failed request is shown with the bytes that were to be sent, so the trace tells what the
    // card never answered.
    EXPECT_TRUE(std::regex_search(
        result.err, std::regex("card 1 pipe 2 out 6 \\[01 00 00 00 00 03\\] failed: ENODEV \\(19\\)")))
        << result.err;
    // The tool's own message comes after the trace lines and has no timestamp.
    EXPECT_EQ(lines.back(), "vx40: card 1 slot A: the card is gone (unplugged?): ENODEV (19): No "
                            "such device");
    // A second run on the same rack, without --trace, leaves the error stream empty.
    simulator->plug(1);
    EXPECT_EQ(run_tool({"read", "1", "A"}).err, "");
}

TEST(TraceDriverLines, ReadsShowWhatArrivedAndFailuresTheirCode)
{
    sim::Simulator rack("ML13-24");
    std::ostringstream lines;
    // The clock is fixed at the epoch, but its text still depends on the local time zone, so the
    // checks below compare from " card" on.
    TraceDriver trace(rack.driver(), &lines, [] { return std::chrono::system_clock::time_point{}; });
    const VX40_Driver seam = trace.driver();
    const uintptr_t handle = seam.open(seam.context, "\\\\.\\Ezusb-0");
    ASSERT_NE(handle, 0u);
    // The pipe number travels as four bytes, least significant first; the trace prints it as "pipe
    // 4".
    const uint8_t pipe4[4] = {4, 0, 0, 0};
    uint8_t buffer[64] = {};
    uint32_t transferred = 0;
    // No request was sent before this read, so the simulator has no answer and the call returns a
    // nonzero error.
    EXPECT_NE(seam.ioctl(seam.context, handle, VX40_IOCTL_BULK_READ, pipe4, 4, buffer,
                         sizeof buffer, &transferred),
              0u); // nothing to answer
    // The failure stays readable after the call, until forget_failure clears it to 0.
    EXPECT_EQ(trace.last_failure(), static_cast<uint32_t>(ETIMEDOUT));
    trace.forget_failure();
    EXPECT_EQ(trace.last_failure(), 0u);
    char location[VX40_LOCATION_SIZE] = {};
    EXPECT_EQ(seam.ioctl(seam.context, handle, VX40_IOCTL_LOCATION, nullptr, 0, location,
                         sizeof location, &transferred),
              0u); // passed on, and not traced
    EXPECT_STREQ(location, "sim:1");
    EXPECT_EQ(seam.close(seam.context, handle), 0u);
    const auto text = lines_of(lines.str());
    // Open, failed read and close: the location request in between must not add a fourth line.
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(text[0].substr(text[0].find(" card")), " card 1 open \\\\.\\Ezusb-0");
    // The size is what arrived, 0 bytes, and not the 64 the buffer could hold.
    EXPECT_EQ(text[1].substr(text[1].find(" card")),
              " card 1 pipe 4 in 0 [] failed: ETIMEDOUT (110): Connection timed out");
    EXPECT_EQ(text[2].substr(text[2].find(" card")), " card 1 close ok");
}

class ByLocation : public ToolOnRack {};

TEST_F(ByLocation, ACardIsFoundWhereverTheProbingPutsIt)
{
    install("ML13-24;MQ31;ML11-8-24");
    // With the first card gone the numbers move up: sim:2 becomes card 1 and sim:3 card 2, while
    // the locations stay the same.
    simulator->unplug(1);
    const ToolResult list = run_tool({"list"});
    EXPECT_EQ(lines_of(list.out).at(1), "VX40 - 1 at sim:2");
    const ToolResult info = run_tool({"info", "--card", "sim:3", "--json"});
    ASSERT_EQ(info.exit_code, 0) << info.err;
    EXPECT_EQ(json::parse(info.out)["card"], 2);
    EXPECT_EQ(json::parse(info.out)["slots"][0]["model"], "ML11-8-24");
    const ToolResult read = run_tool({"read", "--card=sim:3", "A", "--json"});
    ASSERT_EQ(read.exit_code, 0) << read.err;
    EXPECT_EQ(json::parse(read.out)["model"], "ML11-8-24");
    const ToolResult operand = run_tool({"read", "sim:3", "A", "--json"}); // in CARD's place
    EXPECT_EQ(operand.out, read.out);
    ASSERT_EQ(run_tool({"write", "--card", "sim:2", "A", "77"}).exit_code, 0);
    // The simulator counts by its own places, so 2 means sim:2 here, although the tool now calls
    // that card number 1.
    EXPECT_EQ(simulator->output_word(2, 1), 77u);
    const ToolResult watch = run_tool({"watch", "--card", "sim:3", "A", "--count", "1", "--csv"});
    // Eight input columns belong to the module at sim:3; the counter at sim:2 would give value and
    // irq columns.
    EXPECT_EQ(lines_of(watch.out).at(0), "time,word,E1,E2,E3,E4,E5,E6,E7,E8");
    expect_cards_closed();
}

TEST_F(ByLocation, AnAbsentLocationNamesTheCardsThere)
{
    install("ML13-24;MQ31");
    // An absent card ends with exit code 1, as the arguments were well formed; the two wrong
    // command lines below end with 2.
    expect_refused({{"read", "--card", "usb:1-4", "A"}, 1,
                    "vx40: no card at usb:1-4; cards at sim:1, sim:2"});
    // Once --card names the card, the first operand is the slot, which leaves B as one too many.
    expect_refused({{"read", "--card", "sim:1", "A", "B"}, 2,
                    "vx40: too many arguments for read: 'B'"});
    expect_refused({{"list", "--card", "sim:1"}, 2,
                    "vx40: option '--card' does not apply to 'list'"});
}

class UnknownModules : public ToolOnRack {};

TEST_F(UnknownModules, AreToldApartFromEmptySlots)
{
    // The first slot gives type, channel code and range code in hex, and "-" leaves slot B empty.
    install("41:16:07,-,ML13-24");
    const auto lines = lines_of(run_tool({"list"}).out);
    EXPECT_EQ(lines.at(2), "  Module A  41:16:07    unknown module, not in the catalogue");
    EXPECT_EQ(lines.at(3).substr(0, 24), "  Module B  Vide        ");
    const json listed = json::parse(run_tool({"list", "--json"}).out);
    const json &modules = listed["cards"][0]["modules"];
    // JSON carries the same three codes in decimal: 0x41 is 65, 0x16 is 22 and 0x07 is 7. The
    // model is null instead of missing, so a reader finds the same keys.
    EXPECT_EQ(modules[0], json::parse(R"({"slot":"A","empty":false,"known":false,"model":null,
                                          "type":65,"channel_code":22,"range_code":7})"));
    EXPECT_EQ(modules[1]["empty"], true);
    EXPECT_EQ(modules[2]["known"], true);
}

} // namespace
} // namespace vx40::tool::test
