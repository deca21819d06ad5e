// vx40 watch on a test rig: several slots of several cards per scan, the
// digital inputs of a card in one frame cycle, JSON Lines, a schedule on
// multiples of the interval, and a card that goes away and comes back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <regex>
#include <sstream>

#include "sim_rack.h"
#include "tool_runner.h"

namespace vx40::tool::test {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Kind = sim::Exchange::Kind;

// Watches several slots across two simulated cards and checks what one scan costs and prints: the
// transfers on each card, one row or JSON object, one timestamp. The run callback stands in for
// waiting; it gets a count that starts at 1 and the next deadline, and the tests use it to unplug,
// replug or break a card at a known point. The reconnect tests follow a lost card through the gap
// row, the retries and its return, also under a new number or with other modules. Expected values
// come from the inputs held on the rack, where digital levels are active low.
const std::string kTimestamp = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)";

class WatchRig : public ToolOnRack {
protected:
    // The rig: two cards, digital, analog and counter modules.
    sim::Simulator &install_rig()
    {
        // Commas separate slots and the semicolon separates cards: card 1 has 16 and 8 digital
        // lines, an analog module and a counter in A to D, card 2 has 16 digital lines in A.
        sim::Simulator &rack = install("ML11-16-24,ML13-24,MR22-05,MQ31;ML14-5");
        rack.hold_inputs(1, 1, 0xFFFF7FFE);
        rack.hold_inputs(1, 2, 0xFE);
        rack.hold_analog_inputs(1, 3, {0, 4095, 2048, 0, 0, 0, 0, 1});
        // Every line is high, so card 2 reads as inactive throughout and can't be mistaken for
        // card 1.
        rack.hold_inputs(2, 1, 0xFFFF);
        return rack;
    }

    // Collects the bulk reads on pipe 4 of one card, in the order they happened. Their number and
    // size tell whether slots were read together or one by one.
    std::vector<sim::Exchange> answers_of(int card)
    {
        std::vector<sim::Exchange> answers;
        for (const sim::Exchange &exchange : simulator->exchanges())
            if (exchange.kind == Kind::BulkRead && exchange.card == card && exchange.pipe == 4)
                answers.push_back(exchange);
        return answers;
    }
};

TEST_F(WatchRig, OneRowPerScanWithAColumnPerLineOrChannel)
{
    install_rig();
    // 1:C is named before 1:B on purpose: the columns follow the order of the operands, not that
    // of the slots.
    const ToolResult result =
        run_tool({"watch", "1:A", "1:C", "1:B", "1:D", "2:A", "--csv", "--count", "2"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 3u) << result.out;
    // Built by hand from the module layouts. Names carry card number and slot, as E1 alone would
    // be ambiguous with several slots.
    std::string header = "time";
    for (int line = 1; line <= 16; ++line)
        header += ",1A.E" + std::to_string(line);
    for (int channel = 1; channel <= 8; ++channel)
        header += ",1C.ch" + std::to_string(channel);
    for (int line = 1; line <= 8; ++line)
        header += ",1B.E" + std::to_string(line);
    header += ",1D.value,1D.irq";
    for (int line = 1; line <= 16; ++line)
        header += ",2A.E" + std::to_string(line);
    EXPECT_EQ(lines[0], header);
    // The same words as an immediate read gives: 1 for an active input.
    EXPECT_TRUE(std::regex_match(
        lines[1], std::regex(kTimestamp + ",1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"
                                          ",0,5,2.50061,0,0,0,0,0.001221"
                                          ",1,0,0,0,0,0,0,0,0,0"
                                          ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0")))
        << lines[1];
    // Beyond the 29 characters of the timestamp the rows agree, as the inputs are held.
    EXPECT_EQ(lines[2].substr(29), lines[1].substr(29));
    expect_cards_closed();
}

TEST_F(WatchRig, ACardsDigitalInputsTravelInOneFrameCyclePerScan)
{
    install_rig();
    // Slot B is named before A, yet the answer below holds A first: the place in a frame goes by
    // slot and not by operand.
    const ToolResult result = run_tool({"watch", "1:B", "1:A", "2:A", "--count", "3"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // Card 1: one frame answer per scan, the presence byte and two slots.
    const auto card1 = answers_of(1);
    // Three scans of two slots make three answers; reading the slots one by one would make six.
    ASSERT_EQ(card1.size(), 3u);
    // Presence byte 0x03 has a bit for A and one for B. Then come four bytes for each slot, lowest
    // first: FE 7F FF FF is 0xFFFF7FFE and FE 00 00 00 is 0xFE.
    for (const sim::Exchange &answer : card1)
        EXPECT_EQ(answer.bytes, (std::vector<uint8_t>{0x03, 0xFE, 0x7F, 0xFF, 0xFF, 0xFE, 0, 0, 0}));
    const auto card2 = answers_of(2);
    ASSERT_EQ(card2.size(), 3u);
    // One presence byte and four bytes for the single slot asked for; two slots as on card 1 take
    // 9.
    EXPECT_EQ(card2[0].bytes.size(), 5u);
}

// A frame answer holds only as many slots as were asked for, at the places
// of their slot numbers: slots with a hole before them are read one by one.
TEST_F(WatchRig, SlotsAFrameCannotCarryAreReadOneByOne)
{
    // The counter in slot B is the hole. A frame for two slots would carry A and B, and C would be
    // lost.
    install("ML13-24,MQ31,ML13-24").hold_inputs(1, 3, 0x7F);
    const ToolResult result = run_tool({"watch", "1:A", "1:C", "--csv", "--count", "1"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(lines_of(result.out).at(1).substr(29), ",1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1");
    for (const sim::Exchange &answer : answers_of(1))
        EXPECT_EQ(answer.bytes.size(), 5u); // immediate answers
}

TEST_F(WatchRig, TextRowsAlignUnderTheirNames)
{
    install("ML13-24,MQ31").hold_inputs(1, 1, 0x7F);
    // Gives the counter a value of two digits, so its right alignment can be seen.
    ASSERT_EQ(run_tool({"write", "1", "B", "42"}).exit_code, 0);
    const ToolResult result = run_tool({"watch", "1:A", "1:B", "--count", "1"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 2u);
    // Each column is as wide as its heading needs and the values end under the last letter of
    // their name: 7 characters for a line, 12 for the counter value, 8 for irq.
    EXPECT_EQ(lines[0].substr(29), "  1A.E1  1A.E2  1A.E3  1A.E4  1A.E5  1A.E6  1A.E7  1A.E8"
                                   "    1B.value  1B.irq");
    EXPECT_EQ(lines[1].substr(29), "      0      0      0      0      0      0      0      1"
                                   "          42    0x00");
}

TEST_F(WatchRig, JsonLinesParseBackOneObjectPerScan)
{
    install_rig();
    const ToolResult result = run_tool({"watch", "1:A", "1:C", "2:A", "--json", "--count", "2"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 2u); // no header
    for (const std::string &line : lines) {
        const json row = json::parse(line);
        // In JSON the time is a field of the object, so it is matched alone and not cut off a row.
        EXPECT_TRUE(std::regex_match(row["time"].get<std::string>(), std::regex(kTimestamp)));
        const json &readings = row["readings"];
        ASSERT_EQ(readings.size(), 3u);
        EXPECT_EQ(readings[0]["card"], 1);
        EXPECT_EQ(readings[0]["slot"], "A");
        EXPECT_EQ(readings[0]["word"], 0x8001);
        EXPECT_EQ(readings[1]["kind"], "analog");
        // Fifteen significant digits, whatever --digits says for text.
        EXPECT_EQ(readings[1]["channels"][2]["value"].get<double>(), 2.5006105006105);
        EXPECT_EQ(readings[2]["card"], 2);
        EXPECT_EQ(readings[2]["model"], "ML14-5");
    }
}

TEST_F(WatchRig, ScansFallOnMultiplesOfTheIntervalUntilTheDuration)
{
    install("ML13-24");
    std::vector<std::chrono::steady_clock::time_point> deadlines;
    const ToolResult result =
        run_tool({"watch", "1", "A", "--interval", "250", "--duration", "2s"},
                 [&](int, std::chrono::steady_clock::time_point deadline) {
                     deadlines.push_back(deadline);
                     return true;
                 });
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // The end of the duration is exclusive: a scan due at 2000 ms would be the ninth and is not
    // taken.
    EXPECT_EQ(lines_of(result.out).size(), 1u + 8u); // 0, 250, ... 1750 ms
    // Eight scans have seven waits between them, none after the last.
    ASSERT_EQ(deadlines.size(), 7u);
    // Each deadline is measured from the first one, so a small drift that adds up from scan to
    // scan would be caught.
    for (std::size_t k = 0; k < deadlines.size(); ++k)
        EXPECT_EQ(deadlines[k] - deadlines[0], std::chrono::milliseconds(250 * k));
}

// The timestamp is taken once per scan, whatever the number of slots.
TEST_F(WatchRig, EachRowHasTheTimeOfItsScan)
{
    install_rig();
    std::ostringstream out, err;
    Environment environment{out, err};
    const auto start = std::chrono::system_clock::time_point(1'700'000'000s);
    int clock_reads = 0;
    // Each call moves the clock on by a second and is counted, which exposes a timestamp taken for
    // each slot.
    environment.now = [&] { return start + std::chrono::seconds(clock_reads++); };
    // Reports each wait as finished at once, so the three scans follow without delay.
    environment.wait_until = [](auto) { return true; };
    const std::vector<std::string> arguments{"watch", "1:A", "1:B", "1:C", "2:A", "--json",
                                             "--count", "3"};
    ASSERT_EQ(run(arguments, environment), 0) << err.str();
    // Three scans of four slots read the clock three times; one read per slot would give twelve.
    EXPECT_EQ(clock_reads, 3);
}

TEST_F(WatchRig, ReconnectMarksTheGapAndGoesOn)
{
    install_rig();
    // The scan after the first wait fails and prints the gap. The try after the second wait still
    // finds no card, and the one after the third succeeds.
    const ToolResult result =
        run_tool({"watch", "1:A", "2:A", "1:C", "--csv", "--reconnect", "--count", "4"},
                 [&](int waits, auto) {
                     if (waits == 1)
                         simulator->unplug(1);
                     if (waits == 3) // the second try after the loss
                         simulator->plug(1);
                     return true;
                 });
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto lines = lines_of(result.out);
    // The header and four rows: the gap counts towards --count, while a failed try adds no row.
    ASSERT_EQ(lines.size(), 5u) << result.out;
    // A gap row keeps the number of columns: one comma for each in the header and nothing between
    // them. Card 2 is left blank as well, although it is still there.
    const auto columns = std::count(lines[0].begin(), lines[0].end(), ',');
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(kTimestamp + std::string(columns, ','))))
        << lines[2];
    EXPECT_EQ(lines[3].substr(29), lines[1].substr(29)); // the same inputs after the return
    // Two messages for the whole outage, the loss and the return; the unsuccessful try in between
    // stays silent.
    EXPECT_EQ(result.err, "vx40: card 1 slot C: the card is gone (unplugged?): ENODEV (19): No "
                          "such device; trying card 1 (sim:1) again every second\n"
                          "vx40: card 1 (sim:1) is back\n");
    expect_cards_closed();
}

TEST_F(WatchRig, TextRowsMarkTheGapToo)
{
    install("ML13-24");
    const ToolResult result =
        run_tool({"watch", "1:A", "--reconnect", "--count", "3"}, [&](int waits, auto) {
            if (waits == 1)
                simulator->unplug(1);
            // Replugged one wait after the loss, so the first try succeeds and the third counted
            // row is a reading again.
            if (waits == 2)
                simulator->plug(1);
            return true;
        });
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 4u);
    // Text output has no cells to leave empty, so one remark takes the place of the columns.
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(kTimestamp + "  \\(no reading\\)")))
        << lines[2];
}

TEST_F(WatchRig, ReconnectFollowsTheCardToItsNewNumber)
{
    install("ML13-24;ML11-8-24");
    // The operand is a location with a colon of its own followed by the slot: sim:2, then A.
    const ToolResult result =
        run_tool({"watch", "sim:2:A", "--json", "--reconnect", "--count", "3"},
                 [&](int waits, auto) {
                     if (waits == 1)
                         simulator->unplug(2);
                     if (waits == 2) { // back, and card 1 gone: it is card 1 now
                         simulator->plug(2);
                         simulator->unplug(1);
                     }
                     return true;
                 });
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto lines = lines_of(result.out);
    ASSERT_EQ(lines.size(), 3u);
    // The object gives the number the card has at that moment, 2 before the gap and 1 after it;
    // the location is what the watch holds on to.
    EXPECT_EQ(json::parse(lines[0])["readings"][0]["card"], 2);
    EXPECT_EQ(json::parse(lines[1])["gap"], true);
    // A reader can tell a gap by its own flag and must not expect a readings array beside it.
    EXPECT_FALSE(json::parse(lines[1]).contains("readings"));
    EXPECT_EQ(json::parse(lines[2])["readings"][0]["card"], 1);
    EXPECT_EQ(json::parse(lines[2])["readings"][0]["model"], "ML11-8-24");
}

TEST_F(WatchRig, ACardBackWithOtherModulesEndsTheWatch)
{
    install_rig();
    const ToolResult result =
        run_tool({"watch", "1:A", "--reconnect"}, [&](int waits, auto) {
            if (waits == 1)
                simulator->unplug(1);
            if (waits == 2) {
                simulator->plug(1);
                // The card returns with two modules reported instead of four, so the layout the
                // columns were built on no longer holds.
                simulator->report_module_count(1, 2);
            }
            // A backstop: if the watch failed to end by itself, it would be interrupted after ten
            // waits instead of running on.
            return waits < 10;
        });
    // Other modules are an error even with --reconnect, which forgives the loss of a card but not
    // a change of its contents.
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(lines_of(result.out).size(), 3u); // the header, one row and the gap
    // The line before it reports the loss itself.
    EXPECT_EQ(lines_of(result.err).at(1),
              "vx40: card 1 (sim:1) is back with other modules; the watch ends");
    expect_cards_closed();
}

TEST_F(WatchRig, WithoutReconnectAFailedTransferEndsTheWatch)
{
    install_rig();
    // The transfer fails while the card stays plugged in. Without --reconnect the first failure is
    // final, and EPIPE gets another wording than the ENODEV of an unplugged card.
    const ToolResult result = run_tool({"watch", "1:A", "1:B"}, [&](int, auto) {
        simulator->fail_next_transfer(1, EPIPE);
        return true;
    });
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "vx40: card 1 slot A: a transfer to the card failed: EPIPE (32): "
                          "Broken pipe\n");
}

// Combines the rig's fixture with a parameter through WithParamInterface, since the fixture
// already derives from GoogleTest's base class.
class WatchRigRefusals : public WatchRig, public ::testing::WithParamInterface<Refusal> {};

TEST_P(WatchRigRefusals, TakeNoReading)
{
    // Slot B of card 1 has outputs only, and there is no third card, which two of the cases below
    // rely on.
    install("ML13-24,ML12-8-24;MQ31");
    expect_refused(GetParam());
}

// 5:A is refused with 2, as no card can have that number, while 3:A is a valid name for a card
// that isn't there and gives 1. 1:a repeats 1:A because slot letters are compared regardless of
// case. Most cases name a good slot first, so one wrong target must stop the whole watch before it
// reads anything.
INSTANTIATE_TEST_SUITE_P(
    Targets, WatchRigRefusals,
    ::testing::Values(
        Refusal{{"watch", "1:A", "2"}, 2, "vx40: '2' is no CARD:SLOT such as 1:A or sim:2:C"},
        Refusal{{"watch", "1:A", "1:a"}, 2, "vx40: slot A of that card is named twice"},
        Refusal{{"watch", "1:A", "5:A"}, 2, "vx40: CARD must be 1 to 4, not '5'"},
        Refusal{{"watch", "1:A", "1:B"}, 1, "vx40: card 1 slot B: ML12-8-24 has no inputs to read"},
        Refusal{{"watch", "1:A", "3:A"}, 1, "vx40: card 3 not found"},
        Refusal{{"watch", "sim:7:A"}, 1, "vx40: no card at sim:7 not found"},
        Refusal{{"watch", "1:A", "--duration", "soon"}, 2,
                "vx40: --duration takes a time such as 90s, 15m, 2h or 500ms, not 'soon'"},
        Refusal{{"watch", "1:A", "--simulate-outage", "1:0-10"}, 2,
                "vx40: --simulate-outage needs --simulate"}));

} // namespace
} // namespace vx40::tool::test
