// vx40 write: output words, analog codes and values, the counter; values
// that do not fit the module are refused before anything is written.
#include <gtest/gtest.h>

#include <array>

#include "sim_rack.h"
#include "case_names.h"
#include "tool_runner.h"

namespace vx40::tool::test {
namespace {

// Card numbers and slot letters in the tests below refer to the rack that SetUp installs, so the
// command lines and expected messages hold only as long as that layout does.
class Write : public ToolOnRack {
protected:
    void SetUp() override
    {
        // A semicolon separates the cards, commas the slots, filled from A on. Card 1 fills all
        // eight slots, up to MQ32 in H; card 2 ends with MR21-20 in E, which leaves F empty for
        // the refusal of an empty slot. Moving a module means changing the slot letters and the
        // messages that name it.
        install("ML12-16-24,ML12-8-24,ML13-24,ML14-5,ML15-8-24,ML15-16-24,ML11-16-24,MQ32;"
                "MR24-10,MR25-20,MR26,MQ31,MR21-20");
    }
};

// One row per model with digital outputs: the value as typed, the word the simulator must then
// hold, and the whole standard output including its newline.
struct DigitalCase {
    const char *slot;
    const char *value;
    uint32_t written;
    const char *echo;
};

class DigitalOutputs : public Write, public ::testing::WithParamInterface<DigitalCase> {};

TEST_P(DigitalOutputs, SetTheWholeWord)
{
    const DigitalCase &c = GetParam();
    const ToolResult result = run_tool({"write", "1", c.slot, c.value});
    // ASSERT stops here when the tool failed and shows its error text, so the checks below only
    // judge a write that was accepted.
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, c.echo);
    // The simulator counts slots from 1, so 'A' gives 1 and 'F' gives 6.
    EXPECT_EQ(simulator->output_word(1, c.slot[0] - 'A' + 1), c.written);
    expect_cards_closed();
}

// The echo has as many hex digits as the module's outputs need: 0b1010 on the eight outputs of
// slot B comes back as 0x0A, while sixteen outputs show four digits. Each test is named after its
// slot letter, so a slot can appear only once in this list.
INSTANTIATE_TEST_SUITE_P(
    EveryOutputModel, DigitalOutputs,
    ::testing::Values(
        DigitalCase{"A", "0xABCD", 0xABCD, "card 1 slot A: ML12-16-24 outputs set to 0xABCD\n"},
        DigitalCase{"B", "0b1010", 0x0A, "card 1 slot B: ML12-8-24 outputs set to 0x0A\n"},
        DigitalCase{"C", "255", 0xFF, "card 1 slot C: ML13-24 outputs set to 0xFF\n"},
        DigitalCase{"D", "0x80", 0x80, "card 1 slot D: ML14-5 outputs set to 0x80\n"},
        DigitalCase{"E", "1", 0x01, "card 1 slot E: ML15-8-24 outputs set to 0x01\n"},
        DigitalCase{"F", "0xFFFF", 0xFFFF, "card 1 slot F: ML15-16-24 outputs set to 0xFFFF\n"}),
    [](const auto &param_info) { return std::string("Slot") + param_info.param.slot; });

TEST_F(Write, AnalogCodesAndValuesWithUnits)
{
    // A value with a unit is converted even under --codes, which only lets bare numbers through as
    // raw codes. 5 V of 10 V is 0.5 * 4095 = 2047.5, rounded to 2048; the echo converts that code
    // back, 2048 * 10 / 4095 = 5.00122 V.
    const ToolResult mr24 = run_tool({"write", "2", "A", "5V", "0", "10 V", "0xFFF", "--codes"});
    ASSERT_EQ(mr24.exit_code, 0) << mr24.err;
    EXPECT_EQ(simulator->analog_outputs(2, 1), (std::array<uint16_t, 4>{2048, 0, 4095, 4095}));
    EXPECT_EQ(mr24.out, "card 2 slot A: MR24-10 outputs set\n"
                        "S1  2048  5.00122 V\n"
                        "S2     0  0 V\n"
                        "S3  4095  10 V\n"
                        "S4  4095  10 V\n");

    // This range runs from -10 V to 10 V, so code 0 is -10 V. 0 V is 2047.5, rounded to 2048, and
    // -2.5 V is 7.5 / 20 * 4095 = 1535.6, rounded to 1536. The leading minus must be read as a
    // value and not as an option; the case of the unit does not matter.
    const ToolResult mr25 = run_tool({"write", "2", "B", "-10V", "0v", "+10V", "-2.5V"});
    ASSERT_EQ(mr25.exit_code, 0) << mr25.err;
    EXPECT_EQ(simulator->analog_outputs(2, 2), (std::array<uint16_t, 4>{0, 2048, 4095, 1536}));
    EXPECT_EQ(lines_of(mr25.out)[1], "S1     0  -10 V");

    // The range starts at 4 mA: 12 mA is 8 / 16 * 4095 = 2047.5, rounded to 2048. Code 255 is
    // about 4.996 mA and still shows as 4 mA, so the echo cuts the fraction off and does not
    // round.
    const ToolResult mr26 = run_tool({"write", "2", "C", "12mA", "4mA", "20MA", "255", "--codes"});
    ASSERT_EQ(mr26.exit_code, 0) << mr26.err;
    EXPECT_EQ(simulator->analog_outputs(2, 3), (std::array<uint16_t, 4>{2048, 0, 4095, 255}));
    EXPECT_EQ(lines_of(mr26.out)[1], "S1  2048  12 mA");
    EXPECT_EQ(lines_of(mr26.out)[4], "S4   255  4 mA"); // whole milliamperes, as the dialog shows

    // With three significant digits the 5.00122 V of code 2048 shortens to 5 V; the code itself
    // stays the same.
    const ToolResult digits = run_tool({"write", "2", "A", "5V", "0V", "0V", "0V", "--digits=3"});
    ASSERT_EQ(digits.exit_code, 0) << digits.err;
    EXPECT_EQ(lines_of(digits.out)[1], "S1  2048  5 V");
}

TEST_F(Write, TheCounterPresetAndConfiguration)
{
    // The configuration is reported before the preset although --config comes last on the command
    // line.
    const ToolResult both = run_tool({"write", "2", "D", "1000", "--config=0x03"});
    ASSERT_EQ(both.exit_code, 0) << both.err;
    EXPECT_EQ(both.out, "card 2 slot D: MQ31 configuration set to 0x03\n"
                        "card 2 slot D: MQ31 counter preset to 1000\n");
    EXPECT_EQ(simulator->configuration(2, 4), 0x03);
    EXPECT_EQ(simulator->output_word(2, 4), 1000u);

    // Without a VALUE only the configuration changes; the preset of 1000 from the write before
    // must survive.
    ASSERT_EQ(run_tool({"write", "2", "D", "--config", "0"}).exit_code, 0);
    EXPECT_EQ(simulator->configuration(2, 4), 0);
    EXPECT_EQ(simulator->output_word(2, 4), 1000u);
    // The largest preset, all 32 bits set. One more, 0x100000000, is among the refusals below.
    ASSERT_EQ(run_tool({"write", "2", "D", "0xFFFFFFFF"}).exit_code, 0);
    EXPECT_EQ(simulator->output_word(2, 4), 0xFFFFFFFFu);
}

class RefusedWrites : public Write, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedWrites, WriteNothing)
{
    // Known outputs beforehand, to see that they stay.
    ASSERT_EQ(run_tool({"write", "1", "D", "0x5A"}).exit_code, 0);
    // Four different codes, so that a change to a single output would show.
    ASSERT_EQ(run_tool({"write", "2", "A", "1", "2", "3", "4", "--codes"}).exit_code, 0);
    // Both parts of the counter get known values, because a refusal may concern one of them only:
    // in the case with preset 5 and --config 256 the preset fits, yet 77 must stay.
    ASSERT_EQ(run_tool({"write", "2", "D", "77", "--config", "1"}).exit_code, 0);
    expect_refused(GetParam());
    EXPECT_EQ(simulator->output_word(1, 4), 0x5Au);
    EXPECT_EQ(simulator->analog_outputs(2, 1), (std::array<uint16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(simulator->output_word(2, 4), 77u);
    EXPECT_EQ(simulator->configuration(2, 4), 1);
    expect_cards_closed();
}

// Exit code 2 goes with a command line that is wrong in itself or does not suit the module in the
// slot; exit code 1 with a slot that has no outputs or no module. Several values lie just past a
// limit, such as 0x100 for eight outputs or 4096 for a code.
INSTANTIATE_TEST_SUITE_P(
    ValuesThatDoNotFit, RefusedWrites,
    ::testing::Values(
        Refusal{{"write", "1", "D", "0x100"}, 2,
                     "vx40: VALUE '0x100' does not fit the 8 outputs of ML14-5: 0 to 0xFF"},
        Refusal{{"write", "1", "D", "-1"}, 2,
                     "vx40: VALUE '-1' does not fit the 8 outputs of ML14-5: 0 to 0xFF"},
        Refusal{{"write", "1", "D", "1", "2"}, 2,
                     "vx40: ML14-5 takes one VALUE, the word of its 8 outputs"},
        Refusal{{"write", "2", "A", "11V", "0", "0", "0"}, 2,
                     "vx40: '11V' is outside the range of MR24-10, 0 to 10 V"},
        Refusal{{"write", "2", "A", "0", "0", "0", "-0.1V", "--codes"}, 2,
                     "vx40: '-0.1V' is outside the range of MR24-10, 0 to 10 V"},
        Refusal{{"write", "2", "C", "3.9mA", "4mA", "4mA", "4mA"}, 2,
                     "vx40: '3.9mA' is outside the range of MR26, 4 to 20 mA"},
        Refusal{{"write", "2", "A", "5mA", "0", "0", "0"}, 2,
                     "vx40: '5mA': the outputs of MR24-10 take V"},
        Refusal{{"write", "2", "A", "4096", "0", "0", "0", "--codes"}, 2,
                     "vx40: '4096' is neither a code 0 to 4095 nor a value in V"},
        // A bare number is no value: for an MR25 the code 0 would be -10 V.
        Refusal{{"write", "2", "B", "0", "0", "0", "0"}, 2,
                     "vx40: '0' needs a unit: the outputs of MR25-20 take values in V, e.g. "
                     "'-2.5V'; raw codes 0 to 4095 need --codes"},
        Refusal{{"write", "2", "C", "12mA", "12", "4mA", "4mA"}, 2,
                     "vx40: '12' needs a unit: the outputs of MR26 take values in mA, e.g. "
                     "'12mA'; raw codes 0 to 4095 need --codes"},
        Refusal{{"write", "1", "D", "1", "--codes"}, 2,
                     "vx40: --codes is for analog outputs; card 1 slot D holds ML14-5"},
        Refusal{{"write", "2", "B", "1V", "1V", "1V", "1V", "--digits", "0"}, 2,
                     "vx40: --digits takes a number from 1 to 17, not '0'"},
        Refusal{{"write", "2", "A", "1", "2", "3"}, 2,
                     "vx40: MR24-10 takes four VALUEs, outputs 1 to 4; 3 given"},
        Refusal{{"write", "2", "D", "0x100000000"}, 2,
                     "vx40: VALUE '0x100000000' is no counter preset: 0 to 0xFFFFFFFF"},
        Refusal{{"write", "2", "D", "5", "--config", "256"}, 2,
                     "vx40: --config takes a byte, 0 to 255, not '256'"},
        Refusal{{"write", "1", "D", "1", "--config", "1"}, 2,
                     "vx40: --config is for the MQ31 counter; card 1 slot D holds ML14-5"},
        Refusal{{"write", "1", "D"}, 2, "vx40: write needs CARD, SLOT and VALUE"},
        Refusal{{"write", "1", "J", "1"}, 2, "vx40: SLOT must be A to H or 1 to 8, not 'J'"},
        Refusal{{"write", "1", "G", "1"}, 1,
                     "vx40: card 1 slot G: ML11-16-24 has no outputs to write"},
        Refusal{{"write", "1", "H", "1"}, 1,
                     "vx40: card 1 slot H: MQ32 has no outputs to write"},
        Refusal{{"write", "2", "E", "1", "2", "3", "4"}, 1,
                     "vx40: card 2 slot E: MR21-20 has no outputs to write"},
        Refusal{{"write", "2", "F", "1"}, 1, "vx40: card 2 slot F is empty"}),
    ArgumentsName{});

TEST_F(Write, AnUnpluggedCardIsRefused)
{
    // One of the two cards goes, so number 2 no longer exists. The zeros have neither unit nor
    // --codes, yet the message is about the card: the card is looked up before the values are
    // judged.
    simulator->unplug(1);
    const ToolResult result = run_tool({"write", "2", "A", "0", "0", "0", "0"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "vx40: card 2 not found: 1 card found\n");
}

} // namespace
} // namespace vx40::tool::test
