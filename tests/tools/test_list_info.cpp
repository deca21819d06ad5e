// vx40 list and vx40 info against the simulated card.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>

#include "sim_rack.h"
#include "tool_runner.h"

namespace vx40::tool::test {
namespace {

using nlohmann::json;

// Runs the list and info verbs against simulated racks and compares exit code, output and error
// text. The plain tests pass the rack with --simulate; those on ToolOnRack install the simulator
// themselves, so that they can unplug a card or inject a fault before the tool runs. Text output
// is compared literally, column padding included, while JSON output is parsed first, so key order
// and spacing do not matter there. Both verbs are also checked for what they print about empty
// slots and absent cards.
TEST(List, ShowsTheDemoRackInUtf8)
{
    const ToolResult result = run_tool({"--simulate", "list"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "2 cards found\n"
                          "VX40 - 1 at sim:1\n"
                          "  Module A  ML11-16-24  16 entrées digitales optoisolées\n"
                          "  Module B  ML12-16-24  16 sorties digitales optoisolées, transistors PNP\n"
                          "  Module C  ML13-24     8 entrées et 8 sorties digitales optoisolées\n"
                          "  Module D  ML14-5      16 entrées et 8 sorties digitales TTL\n"
                          "  Module E  ML15-8-24   8 sorties digitales relais\n"
                          "  Module F  ML15-16-24  16 sorties digitales relais\n"
                          "  Module G  MQ31        1 voie de comptage incrémental 32 bit diff. ou TTL\n"
                          "  Module H  Vide        Aucun module\n"
                          "VX40 - 2 at sim:2\n"
                          "  Module A  MR21-20     8 entrées analogiques en tension +/-10V\n"
                          "  Module B  MR22-05     8 entrées analogiques en tension 0-5V\n"
                          "  Module C  MR23        8 entrées analogiques en courant 0-20mA\n"
                          "  Module D  MR27        8 conditionneurs 4-20mA -> 0-5V\n"
                          "  Module E  MR24-10     4 sorties analogiques en tension 0/10V\n"
                          "  Module F  MR25-20     4 sorties analogiques en tension +/-10V\n"
                          "  Module G  MR26        4 sorties analogiques en courant 4-20mA\n"
                          "  Module H  MQ32        1 voie de comptage incrémental 32 bit optoisolé\n");
}

TEST(List, JsonParsesBackWithEveryCardAndSlot)
{
    // In the rack text ';' separates cards, ',' separates slots and '-' leaves a slot empty. MR26
    // therefore sits in slot B of card 2, which is modules[1], and slots not mentioned are empty.
    const ToolResult result = run_tool({"list", "--json", "--simulate=ML11-8-24,MQ34;-,MR26"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const json parsed = json::parse(result.out);
    ASSERT_EQ(parsed["cards"].size(), 2u);
    EXPECT_EQ(parsed["cards"][0]["card"], 1);
    const json &modules = parsed["cards"][0]["modules"];
    ASSERT_EQ(modules.size(), 8u);
    EXPECT_EQ(parsed["cards"][0]["location"], "sim:1");
    // The whole object is compared, so an extra or missing key fails too. JSON gives the
    // identification bytes in decimal: range_code 36 is the 0x24 that info prints as text.
    EXPECT_EQ(modules[0], json::parse(R"({"slot":"A","model":"ML11-8-24",
                                          "description":"8 entrées digitales optoisolées",
                                          "empty":false,"known":true,
                                          "type":1,"channel_code":8,"range_code":36})"));
    EXPECT_EQ(modules[1]["description"], "1 voie de comptage d'impulsions 32 bit");
    EXPECT_EQ(modules[7]["slot"], "H");
    EXPECT_EQ(modules[7]["model"], "Vide");
    EXPECT_EQ(modules[7]["empty"], true);
    // An empty slot leaves the key out altogether rather than setting it to false.
    EXPECT_FALSE(modules[7].contains("known"));
    EXPECT_EQ(parsed["cards"][1]["modules"][1]["model"], "MR26");
}

TEST(List, ABadRackTextIsAUsageErrorWithTheSimulatorsMessage)
{
    // The error is in the option's value, yet the hint names the help of list, although the option
    // stands before the verb.
    const ToolResult result = run_tool({"--simulate=ML11-16-24,XX99", "list"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "vx40: --simulate: card 1, slot B: unknown module 'XX99'\n"
                          "Try 'vx40 list --help'.\n");
}

TEST_F(ToolOnRack, ListWithNoCardNamesTheError)
{
    // With its only card unplugged the rack has nothing to open, so the tool ends with code 1 and
    // the library's error instead of an empty list.
    install("ML11-16-24").unplug(1);
    const ToolResult result = run_tool({"list"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(lines_of(result.err)[0].rfind("vx40: ERR_NO_CARD (0xE0560003): no card found", 0), 0u)
        << result.err;
}

TEST_F(ToolOnRack, AnUnpluggedCardIsNotListed)
{
    install("ML11-16-24;MR21-20").unplug(1);
    const ToolResult result = run_tool({"list"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto lines = lines_of(result.out);
    EXPECT_EQ(lines[0], "1 card found");
    EXPECT_EQ(lines[2], "  Module A  MR21-20     8 entrées analogiques en tension +/-10V");
}

TEST_F(ToolOnRack, AFailedIdentificationIsReportedAndTheOtherCardsListed)
{
    // Nine is one more than the eight slots a card can have, so identifying card 1 fails while
    // card 2 is still listed.
    install("ML11-16-24;MR21-20").report_module_count(1, 9);
    const ToolResult text = run_tool({"list"});
    EXPECT_EQ(text.exit_code, 1);
    EXPECT_EQ(text.err, "vx40: card 1: ERR_MODULE_COUNT (0xE056000A): the card reported more "
                        "than eight modules\n");
    const auto lines = lines_of(text.out);
    // Ten lines are the count, one title and eight slots: the failed card gets no title in the
    // output, only its message on the error stream.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[1], "VX40 - 2 at sim:2");

    // The false module count applied to one identification only, so card 1 is listed normally in
    // this run and card 2 fails instead. The error then stands inside that card's JSON entry, in
    // place of its modules.
    simulator->fail_next_read(2, ETIMEDOUT);
    const ToolResult as_json = run_tool({"list", "--json"});
    EXPECT_EQ(as_json.exit_code, 1);
    const json parsed = json::parse(as_json.out);
    EXPECT_EQ(parsed["cards"][0]["modules"][0]["model"], "ML11-16-24");
    EXPECT_EQ(parsed["cards"][1]["error"], "card 2: ETIMEDOUT (110): Connection timed out");
    EXPECT_FALSE(parsed["cards"][1].contains("modules"));
}

TEST_F(ToolOnRack, SlotsBeyondTheReportedCountAreEmptyAsConfigShowsThem)
{
    // Three modules are fitted but only two are reported, so the MQ31 in slot C must not show up.
    // Its description, "Aucun module présent", differs from the "Aucun module" of a slot that was
    // reported empty.
    install("ML11-16-24,MR21-20,MQ31").report_module_count(1, 2);
    const ToolResult list = run_tool({"list"});
    ASSERT_EQ(list.exit_code, 0) << list.err;
    const auto lines = lines_of(list.out);
    EXPECT_EQ(lines[3], "  Module B  MR21-20     8 entrées analogiques en tension +/-10V");
    EXPECT_EQ(lines[4], "  Module C  Vide        Aucun module présent");

    // The count has to be set again because the list run above has used it up.
    simulator->report_module_count(1, 2);
    const ToolResult info = run_tool({"info", "1"});
    ASSERT_EQ(info.exit_code, 0) << info.err;
    EXPECT_EQ(lines_of(info.out)[1], "slots reported: 2");
    EXPECT_EQ(lines_of(info.out)[6], "C     not reported");
}

TEST(Info, ShowsTheRawBytesOfEverySlot)
{
    // The entry 01:10:24 gives type, channel and range directly as hex bytes. It differs from
    // ML11-16-24 only in the channel byte, 0x10 against 0x16, which is enough to make it an
    // unknown module. Empty slots answer 0x00, 0xFF, 0xFF.
    const ToolResult result = run_tool({"--simulate=ML11-16-24,01:10:24,MR22-05", "info", "1"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "VX40 - 1\n"
                          "slots reported: 8\n"
                          "TimerStarted: 0\n"
                          "slot  type  channel  range  model\n"
                          "A     0x01  0x16     0x24   ML11-16-24\n"
                          "B     0x01  0x10     0x24   unknown module\n"
                          "C     0x12  0x00     0x10   MR22-05\n"
                          "D     0x00  0xFF     0xFF   Vide\n"
                          "E     0x00  0xFF     0xFF   Vide\n"
                          "F     0x00  0xFF     0xFF   Vide\n"
                          "G     0x00  0xFF     0xFF   Vide\n"
                          "H     0x00  0xFF     0xFF   Vide\n");
}

TEST(Info, JsonParsesBack)
{
    // Card 1 is empty and card 2 carries two modules, yet module_count is 8, because the empty
    // slots are reported as well.
    const ToolResult result = run_tool({"info", "2", "--json", "--simulate=-;MQ31,MR27"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const json parsed = json::parse(result.out);
    EXPECT_EQ(parsed["card"], 2);
    EXPECT_EQ(parsed["module_count"], 8);
    EXPECT_EQ(parsed["timer_started"], 0);
    ASSERT_EQ(parsed["slots"].size(), 8u);
    // Type 23 is 0x17 and belongs to slot B, the second entry of card 2.
    EXPECT_EQ(parsed["slots"][1], json::parse(R"({"slot":"B","type":23,"channel_code":0,
                                                  "range_code":5,"model":"MR27","empty":false,
                                                  "known":true,"description":
                                                  "8 conditionneurs 4-20mA -> 0-5V"})"));
    EXPECT_EQ(parsed["slots"][7]["empty"], true);
    EXPECT_FALSE(parsed["slots"][7].contains("known"));
}

TEST(Info, ACardThatIsNotThereIsRefused)
{
    // Card 3 is within the permitted 1 to 4, so this is a refusal with exit code 1 and no hint at
    // the help, not a usage error.
    const ToolResult result = run_tool({"info", "3", "--simulate=MQ31;MQ31"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "vx40: card 3 not found: 2 cards found\n");
}

} // namespace
} // namespace vx40::tool::test
