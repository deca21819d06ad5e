// vx40 read: by the module's family, against the simulated card.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>

#include "sim_rack.h"
#include "case_names.h"
#include "tool_runner.h"

namespace vx40::tool::test {
namespace {

using nlohmann::json;

// Tests the read verb on simulated modules: digital inputs, analog inputs and counters, then the
// cases in which it must refuse or report an error. A test installs a rack, sets input levels,
// codes or a fault on the simulator and then runs the tool on that installed driver. Text and JSON
// output are compared with values worked out from what was set. The derived fixtures add
// parameters, for the digital models and for the refused command lines. Simulated time stands
// still unless a test moves it, so repeated reads see the same inputs.
class Read : public ToolOnRack {};

TEST_F(Read, ADigitalWordInHexAndOneColumnPerLine)
{
    install("ML11-16-24").hold_inputs(1, 1, 0xEDCB); // the card sends the complement
    const ToolResult result = run_tool({"read", "1", "A"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // The low 16 bits of the complement of 0xEDCB are 0x1234. E1 is bit 0, so the columns show the
    // word from its lowest bit upwards: 4 is 0 0 1 0, then 3 is 1 1 0 0.
    EXPECT_EQ(result.out, "card 1 slot A: ML11-16-24, 16 entrées digitales optoisolées\n"
                          "inputs 0x1234\n"
                          "E1 E2 E3 E4 E5 E6 E7 E8 E9 E10 E11 E12 E13 E14 E15 E16\n"
                          " 0  0  1  0  1  1  0  0  0   1   0   0   1   0   0   0\n");
    EXPECT_EQ(result.err, "");
    expect_cards_closed();
}

struct DigitalCase {
    const char *slot;
    uint32_t levels; // as the card sends them
    // The complement of levels, cut to the module's number of lines.
    uint16_t word;
    int lines;
};

// Read is already a Test, so only the parameter interface is added; TestWithParam would bring in a
// second Test base.
class DigitalInputs : public Read, public ::testing::WithParamInterface<DigitalCase> {};

TEST_P(DigitalInputs, JsonHasTheWordAndEveryLine)
{
    install("ML11-16-24,ML11-8-24,ML13-24,ML14-5");
    const DigitalCase &c = GetParam();
    // The simulator counts slots from 1, so "C" becomes 3.
    simulator->hold_inputs(1, c.slot[0] - 'A' + 1, c.levels);
    const ToolResult result = run_tool({"read", "1", c.slot, "--json"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const json parsed = json::parse(result.out);
    EXPECT_EQ(parsed["card"], 1);
    EXPECT_EQ(parsed["slot"], c.slot);
    EXPECT_EQ(parsed["kind"], "digital");
    EXPECT_EQ(parsed["word"], c.word);
    ASSERT_EQ(parsed["lines"].size(), static_cast<std::size_t>(c.lines));
    for (int line = 0; line < c.lines; ++line)
        EXPECT_EQ(parsed["lines"][line], (c.word >> line) & 1) << "line " << line + 1;
}

// The unused high bits must not leak into the word: for slot C the complement of 0x0000000F is
// 0xFFFFFFF0, and eight lines leave 0xF0. Slot A sets only the first and last line, which would
// show a reversed bit order in neither but a shifted one in both.
INSTANTIATE_TEST_SUITE_P(EveryInputModel, DigitalInputs,
                         ::testing::Values(DigitalCase{"A", 0xFFFF7FFE, 0x8001, 16},
                                           DigitalCase{"B", 0xFFFFFFF0, 0x0F, 8},
                                           DigitalCase{"C", 0x0000000F, 0xF0, 8},
                                           DigitalCase{"D", 0x00000000, 0xFFFF, 16}),
                         [](const auto &param_info) { return std::string("Slot") + param_info.param.slot; });

TEST_F(Read, AnalogCodesWithTheDialogsConversions)
{
    install("MR21-20,MR22-05,MR23,MR27");
    for (int slot = 1; slot <= 4; ++slot)
        simulator->hold_analog_inputs(1, slot, {0, 2048, 4095, 1, 2, 3, 4, 5});
    const ToolResult mr21 = run_tool({"read", "1", "A"});
    ASSERT_EQ(mr21.exit_code, 0) << mr21.err;
    // MR21-20 spreads 20 V over 4095 steps from -10 V: code 1 gives -10 + 20 / 4095 = -9.99512 V.
    EXPECT_EQ(mr21.out, "card 1 slot A: MR21-20, 8 entrées analogiques en tension +/-10V\n"
                        "E1     0  -10 V\n"
                        "E2  2048  0.002442 V\n"
                        "E3  4095  10 V\n"
                        "E4     1  -9.99512 V\n"
                        "E5     2  -9.99023 V\n"
                        "E6     3  -9.98535 V\n"
                        "E7     4  -9.98046 V\n"
                        "E8     5  -9.97558 V\n");
    // Text takes --digits; JSON always carries 15 significant digits.
    const ToolResult fine = run_tool({"read", "1", "A", "--digits", "15"});
    EXPECT_EQ(lines_of(fine.out).at(2), "E2  2048  0.00244200244200243 V");

    struct Expected {
        const char *slot, *unit, *at_0, *at_2048, *at_4095;
    };
    // MR22-05 and MR23 divide by 4095 and reach their full 5 V and 20 mA. MR27 divides by 4096
    // instead: 4 + 16 * 4095 / 4096 = 19.99609375 mA, just short of 20.
    for (const Expected &e : {Expected{"B", "V", "0", "2.5006105006105", "5"},
                              Expected{"C", "mA", "0", "10.002442002442", "20"},
                              Expected{"D", "mA", "4", "12", "19.99609375"}}) {
        const ToolResult result = run_tool({"read", "1", e.slot, "--json"});
        ASSERT_EQ(result.exit_code, 0) << result.err;
        const json parsed = json::parse(result.out);
        EXPECT_EQ(parsed["kind"], "analog");
        EXPECT_EQ(parsed["unit"], e.unit) << e.slot;
        const json &channels = parsed["channels"];
        ASSERT_EQ(channels.size(), 8u);
        // The numbers are compared as doubles for exact equality, so the expected text has to
        // carry all the digits that the tool prints.
        EXPECT_EQ(channels[1], json::parse(std::string(R"({"channel":2,"code":2048,"value":)") +
                                           e.at_2048 + "}"))
            << e.slot;
        EXPECT_EQ(channels[0]["value"], std::stod(e.at_0));
        EXPECT_EQ(channels[2]["value"], std::stod(e.at_4095));
        EXPECT_EQ(channels[7]["code"], 5);
    }
}

TEST_F(Read, TheCounterValueAndInterruptState)
{
    install("MQ31");
    // The counter is set up before the clock moves, and the simulator keeps that setup between
    // separate runs of the tool.
    ASSERT_EQ(run_tool({"write", "1", "A", "0", "--config", "2"}).exit_code, 0); // count down
    simulator->set_time(1.0); // ten steps down from 0: past zero
    const ToolResult result = run_tool({"read", "1", "A"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // Ten steps below 0 wrap around in 32 bits: 4294967296 - 10 = 4294967286, which is 0xFFFFFFF6.
    EXPECT_EQ(result.out, "card 1 slot A: MQ31, 1 voie de comptage incrémental 32 bit diff. ou TTL\n"
                          "value 4294967286 (0xFFFFFFF6)\n"
                          "interrupt state 0x01\n");
    // The value is unchanged because the clock has not moved since, but the first read has used up
    // the interrupt state.
    const json parsed = json::parse(run_tool({"read", "1", "A", "--json"}).out);
    EXPECT_EQ(parsed["kind"], "counter");
    EXPECT_EQ(parsed["value"], 4294967286u);
    EXPECT_EQ(parsed["irq"], 0); // the state is cleared by its reading
}

class Refusals : public Read, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, NameTheSlotAndSendNothingToTheModule)
{
    // Slot B is empty by name and slot H by being left out of the rack text; slot C holds raw
    // bytes that match no model.
    install("ML12-16-24,Vide,01:10:24,MQ32,MR24-10;ML11-8-24");
    expect_refused(GetParam());
    for (const sim::Exchange &exchange : simulator->exchanges()) {
        // A request to a module would show up as a bulk write of another length; identification
        // requests have two bytes.
        if (exchange.kind == sim::Exchange::Kind::BulkWrite) {
            EXPECT_EQ(exchange.bytes.size(), 2u) << "only identification requests";
        }
    }
    expect_cards_closed();
}

// Code 1 is for a well-formed request that the rack cannot satisfy, code 2 for an operand or
// option that is wrong in itself. Slots are accepted as letters in either case or as numbers, so
// "5" is reported as slot E and "h" as slot H.
INSTANTIATE_TEST_SUITE_P(
    WrongSlotsAndFamilies, Refusals,
    ::testing::Values(
        Refusal{{"read", "1", "A"}, 1, "vx40: card 1 slot A: ML12-16-24 has no inputs to read"},
        Refusal{{"read", "1", "B"}, 1, "vx40: card 1 slot B is empty"},
        Refusal{{"read", "1", "C"}, 1,
                    "vx40: card 1 slot C: an unknown module (01:10:24) has no inputs to read"},
        Refusal{{"read", "1", "D"}, 1, "vx40: card 1 slot D: MQ32 has no inputs to read"},
        Refusal{{"read", "1", "5"}, 1, "vx40: card 1 slot E: MR24-10 has no inputs to read"},
        Refusal{{"read", "1", "h"}, 1, "vx40: card 1 slot H is empty"},
        Refusal{{"read", "3", "A"}, 1, "vx40: card 3 not found: 2 cards found"},
        Refusal{{"read", "1", "I"}, 2, "vx40: SLOT must be A to H or 1 to 8, not 'I'"},
        Refusal{{"read", "1", "9"}, 2, "vx40: SLOT must be A to H or 1 to 8, not '9'"},
        Refusal{{"read", "0", "A"}, 2, "vx40: CARD must be 1 to 4, not '0'"},
        Refusal{{"read", "1"}, 2, "vx40: read needs CARD and SLOT"},
        Refusal{{"read", "1", "A", "B"}, 2, "vx40: too many arguments for read: 'B'"},
        Refusal{{"read", "1", "A", "--csv"}, 2,
                    "vx40: option '--csv' does not apply to 'read'"}),
    ArgumentsName{});

TEST_F(Read, AChannelMismatchIsTheLibrarysError)
{
    // One wrong channel number spoils the whole reading: the output stays empty, and the other
    // channels are not printed.
    install("MR21-20").corrupt_next_channel_index(1, 2);
    const ToolResult result = run_tool({"read", "1", "A"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "vx40: card 1 slot A: ERR_CHANNEL_MISMATCH (0xE0560011): an analog "
                          "answer carries the wrong channel number\n");
    EXPECT_EQ(result.out, "");
}

TEST_F(Read, AShortAnswerIsTheLibrarysError)
{
    install("ML13-24");
    // The identification answer, then the digital answer one byte short.
    simulator->queue_answer(1, VX40_PIPE_IDENT, {1, 0x03, 0x00, 0x24});
    // Four bytes arrive where five are expected, and the read ends with an error instead of a word
    // built from part of an answer.
    simulator->queue_answer(1, VX40_PIPE_ANSWERS, {0, 1, 2, 3});
    const ToolResult result = run_tool({"read", "1", "A"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "vx40: card 1 slot A: ERR_LENGTH (0xE056000D): the card answered "
                          "with an unexpected number of bytes\n");
}

TEST_F(Read, AnUnpluggedCardIsNotFound)
{
    install("MR21-20").unplug(1);
    const ToolResult result = run_tool({"read", "1", "A"});
    EXPECT_EQ(result.exit_code, 1);
    // With no card at all the library's error is shown, not the "card 1 not found" form used when
    // other cards are present.
    EXPECT_EQ(lines_of(result.err).at(0).rfind("vx40: ERR_NO_CARD (0xE0560003): no card found", 0), 0u);
}

} // namespace
} // namespace vx40::tool::test
