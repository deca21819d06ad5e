// vx40 watch: timestamped readings at a fixed rate, a header, CSV, the end by
// count or interruption, and a card lost on the way.
#include <gtest/gtest.h>

#include <cerrno>
#include <regex>

#include "sim_rack.h"
#include "timestamp.h"
#include "case_names.h"
#include "tool_runner.h"

namespace vx40::tool::test {
namespace {

using namespace std::chrono_literals;

// Runs the watch command on a simulated rack with a callback in place of the real wait, so the
// tests take no real time and can change inputs, unplug a card or interrupt between two readings.
// The callback gets a running count and the next deadline, and returning false ends the watch like
// an interruption. Rows are checked as text in both layouts, aligned and CSV, for digital, analog
// and counter modules. The tests that end a watch early also check that the cards were closed, and
// the last suite covers command lines refused before any reading.
const std::string kTimestamp = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)";

class Watch : public ToolOnRack {};

TEST(Timestamp, LocalTimeWithMillisecondsAndOffset)
{
    // Five milliseconds past a whole second, so a missing zero pad would show as ".5" instead of
    // ".005".
    const auto time = std::chrono::system_clock::time_point(1'700'000'000'005ms);
    const std::string text = format_timestamp(time);
    EXPECT_TRUE(std::regex_match(text, std::regex(kTimestamp))) << text;
    // Date and time to the second take 19 characters, so the fraction starts at index 19 in
    // whatever time zone the test runs.
    EXPECT_EQ(text.substr(19, 4), ".005") << text;
}

TEST_F(Watch, CountedReadingsUnderAHeader)
{
    // Inputs are held as levels, where a 0 bit is an active line: 0xFE has bit 0 low and is read
    // as the word 0x01.
    install("ML13-24").hold_inputs(1, 1, 0xFE);
    std::vector<std::chrono::steady_clock::time_point> deadlines;
    const ToolResult result = run_tool({"watch", "1", "A", "--count", "3", "--interval", "250"},
                                       [&](int readings, std::chrono::steady_clock::time_point deadline) {
                                           deadlines.push_back(deadline);
                                           if (readings == 2)
                                               simulator->hold_inputs(1, 1, 0x7F);
                                           return true;
                                       });
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 4u) << result.out;
    EXPECT_EQ(lines[0], "time                           word  E1 E2 E3 E4 E5 E6 E7 E8");
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(kTimestamp + "  0x01   1  0  0  0  0  0  0  0")))
        << lines[1];
    // The timestamp is 29 characters long: 19 to the second, 4 for the milliseconds and 6 for the
    // offset. What follows is the same from row to row while the inputs don't change.
    EXPECT_EQ(lines[2].substr(29), lines[1].substr(29));
    EXPECT_EQ(lines[3].substr(29), "  0x80   0  0  0  0  0  0  0  1");
    // No wait after the last reading; a fixed rate between the others.
    ASSERT_EQ(deadlines.size(), 2u);
    // The difference of deadlines is exact, since it comes from the schedule and not from the time
    // the readings took.
    EXPECT_EQ(deadlines[1] - deadlines[0], 250ms);
    expect_cards_closed();
}

TEST_F(Watch, CsvWithAHeaderRow)
{
    // Codes 0, 2048 and 4095 cover both ends and the middle; the 7 in the last channel shows that
    // the channels keep their order.
    install("MR23,MQ31").hold_analog_inputs(1, 1, {0, 2048, 4095, 0, 0, 0, 0, 7});
    const ToolResult analog = run_tool({"watch", "1", "A", "--csv", "--count=2"});
    ASSERT_EQ(analog.exit_code, 0) << analog.err;
    const auto lines = lines_of(analog.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "time,E1_code,E1_mA,E2_code,E2_mA,E3_code,E3_mA,E4_code,E4_mA,"
                        "E5_code,E5_mA,E6_code,E6_mA,E7_code,E7_mA,E8_code,E8_mA");
    // Each channel gives its raw code and then its value with six significant digits: 2048 * 20 /
    // 4095 = 10.0024 and 7 * 20 / 4095 = 0.034188.
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(kTimestamp + ",0,0,2048,10.0024,4095,20,"
                                                      "0,0,0,0,0,0,0,0,7,0.034188")))
        << lines[1];

    // Writing to the counter module sets the value that the watch then reads back.
    ASSERT_EQ(run_tool({"write", "1", "B", "123456"}).exit_code, 0);
    const ToolResult counter = run_tool({"watch", "1", "B", "--csv", "--count", "1"});
    ASSERT_EQ(counter.exit_code, 0) << counter.err;
    ASSERT_EQ(lines_of(counter.out).size(), 2u);
    EXPECT_EQ(lines_of(counter.out)[0], "time,value,irq");
    EXPECT_TRUE(std::regex_match(lines_of(counter.out)[1], std::regex(kTimestamp + ",123456,0")));
}

// The word (as the library delivers it, complemented from the card's levels)
// in decimal, then one 0/1 column per line, line 1 first.
TEST_F(Watch, CsvRowsOfDigitalModules)
{
    sim::Simulator &rack = install("ML13-24,ML11-16-24");
    rack.hold_inputs(1, 1, 0xF9);       // lines 2 and 3 active
    rack.hold_inputs(1, 2, 0xFFFF7FFE); // lines 1 and 16 active
    const ToolResult eight = run_tool({"watch", "1", "A", "--csv", "--count", "2"});
    ASSERT_EQ(eight.exit_code, 0) << eight.err;
    const auto rows = lines_of(eight.out);
    ASSERT_EQ(rows.size(), 3u) << eight.out;
    EXPECT_EQ(rows[0], "time,word,E1,E2,E3,E4,E5,E6,E7,E8");
    // Levels 0xF9 complement to 0x06, so the word is 6 and columns E2 and E3 are 1. Both rows
    // match because the inputs are held.
    for (const std::size_t row : {1u, 2u})
        EXPECT_TRUE(std::regex_match(rows[row], std::regex(kTimestamp + ",6,0,1,1,0,0,0,0,0")))
            << rows[row];

    const ToolResult sixteen = run_tool({"watch", "1", "B", "--csv", "--count", "1"});
    ASSERT_EQ(sixteen.exit_code, 0) << sixteen.err;
    const auto wide = lines_of(sixteen.out);
    ASSERT_EQ(wide.size(), 2u) << sixteen.out;
    EXPECT_EQ(wide[0], "time,word,E1,E2,E3,E4,E5,E6,E7,E8,E9,E10,E11,E12,E13,E14,E15,E16");
    // The low 16 bits 0x7FFE complement to 0x8001, which is 32769 in decimal; the upper half of
    // the held value must not reach the word.
    EXPECT_TRUE(std::regex_match(
        wide[1], std::regex(kTimestamp + ",32769,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1")))
        << wide[1];
    expect_cards_closed();
}

TEST_F(Watch, TextRowsOfAnalogAndCounterModules)
{
    // Code 1 is one step above the bottom of the range: -10 + 20 / 4095 = -9.99512 with six
    // digits.
    install("MR21-20,MQ31").hold_analog_inputs(1, 1, {0, 2048, 4095, 1, 1, 1, 1, 1});
    const ToolResult analog = run_tool({"watch", "1", "A", "--count", "1"});
    ASSERT_EQ(analog.exit_code, 0) << analog.err;
    const auto lines = lines_of(analog.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "time                                   E1 V          E2 V          E3 "
                        "V          E4 V          E5 V          E6 V          E7 V          E8 V");
    EXPECT_EQ(lines[1].substr(29), "           -10      0.002442            10      -9.99512"
                                   "      -9.99512      -9.99512      -9.99512      -9.99512");
    const ToolResult coarse = run_tool({"watch", "1", "A", "--count", "1", "--digits", "3"});
    // Three digits give 0.00244 for code 2048, and the columns shrink from 14 to 12 characters, so
    // the first two fill 24.
    EXPECT_EQ(lines_of(coarse.out).at(1).substr(29, 24), "         -10     0.00244");
    const ToolResult counter = run_tool({"watch", "1", "B", "--count", "1"});
    EXPECT_EQ(lines_of(counter.out).at(0), "time                                value  irq");
    // In text the irq byte is written in hex, while CSV gives a plain 0.
    EXPECT_EQ(lines_of(counter.out).at(1).substr(29), "           0  0x00");
}

TEST_F(Watch, AnInterruptionEndsCleanlyWithTheCardsClosed)
{
    install("ML11-8-24");
    const ToolResult result =
        run_tool({"watch", "1", "A"}, [](int readings, auto) { return readings < 4; });
    // The callback refuses the wait after the fourth reading, which counts as an interruption: a
    // normal end with exit code 0 and nothing on the error stream.
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(lines_of(result.out).size(), 5u); // the header and four readings
    EXPECT_EQ(result.err, "");
    expect_cards_closed();
}

TEST_F(Watch, ACardUnpluggedOnTheWayEndsWithTheError)
{
    install("ML11-16-24,MR22-05");
    // The card disappears during the first wait, so the header and one row are already out when
    // the next reading fails.
    const ToolResult digital = run_tool({"watch", "1", "A"}, [&](int, auto) {
        simulator->unplug(1);
        return true;
    });
    EXPECT_EQ(digital.exit_code, 1);
    EXPECT_EQ(lines_of(digital.out).size(), 2u);
    // The same unplug reads the same for every module family.
    EXPECT_EQ(digital.err, "vx40: card 1 slot A: the card is gone (unplugged?): ENODEV (19): No "
                           "such device\n");
    // Cards have to be closed on this path too, although the device behind the handle is gone.
    expect_cards_closed();

    // Back in place, the card serves a second run, this time through the analog path and with CSV,
    // which must end with the same message.
    simulator->plug(1);
    const ToolResult analog = run_tool({"watch", "1", "B", "--csv"}, [&](int, auto) {
        simulator->unplug(1);
        return true;
    });
    EXPECT_EQ(analog.exit_code, 1);
    EXPECT_EQ(analog.err, "vx40: card 1 slot B: the card is gone (unplugged?): ENODEV (19): No "
                          "such device\n");
    expect_cards_closed();
}

// Takes the parameter through WithParamInterface, because Watch already brings the GoogleTest base
// class and TestWithParam would add a second one.
class WatchRefusals : public Watch, public ::testing::WithParamInterface<Refusal> {};

TEST_P(WatchRefusals, TakeNoReading)
{
    // Slot A has outputs only, B has inputs and C is empty, so the option cases use B, where
    // nothing but the option can be the reason for a refusal.
    install("ML12-8-24,ML11-8-24");
    expect_refused(GetParam());
}

// Exit code 2 stands for a wrong command line, 1 for a well-formed one that this rack can't serve.
// The interval cases lie one step outside the range at both ends, 0 and 3600001.
INSTANTIATE_TEST_SUITE_P(
    OptionsAndModules, WatchRefusals,
    ::testing::Values(
        Refusal{{"watch", "1", "B", "--interval", "0"}, 2,
                     "vx40: --interval takes a number from 1 to 3600000, not '0'"},
        Refusal{{"watch", "1", "B", "--interval", "3600001"}, 2,
                     "vx40: --interval takes a number from 1 to 3600000, not '3600001'"},
        Refusal{{"watch", "1", "B", "--count", "many"}, 2,
                     "vx40: --count takes a number from 1 to 1000000000, not 'many'"},
        Refusal{{"watch", "1", "B", "--count"}, 2, "vx40: option '--count' needs a value"},
        Refusal{{"watch", "1", "B", "--json", "--csv"}, 2,
                     "vx40: --json and --csv exclude each other"},
        Refusal{{"watch", "1", "A"}, 1, "vx40: card 1 slot A: ML12-8-24 has no inputs to read"},
        Refusal{{"watch", "1", "C"}, 1, "vx40: card 1 slot C is empty"},
        Refusal{{"watch", "1", "Z"}, 2, "vx40: SLOT must be A to H or 1 to 8, not 'Z'"}),
    ArgumentsName{});

} // namespace
} // namespace vx40::tool::test
