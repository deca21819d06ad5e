// The command line: verbs, options before or after them, usage errors.
#include <gtest/gtest.h>

#include "arguments.h"
#include "case_names.h"
#include "failures.h"
#include "tool_runner.h"

namespace vx40::tool::test {
namespace {

// Checks how command lines are parsed and how mistakes in them are reported. The Arguments and
// UsageErrors tests call the parser through this helper, which drops the separate verb string and
// returns the Command, or lets UsageError through. The Usage tests go through run_tool instead and
// look at exit code, output and error text, including which help page the error points to.
Command parse(std::vector<std::string> arguments)
{
    std::string verb;
    return parse_command_line(arguments, verb);
}

TEST(Arguments, OptionsStandBeforeOrAfterTheVerb)
{
    const Command before = parse({"--simulate=MQ31", "list", "--json"});
    EXPECT_EQ(before.verb, "list");
    EXPECT_EQ(before.simulate, "MQ31");
    EXPECT_TRUE(before.json);
    // A bare --simulate leaves the following word alone; a value has to be attached with '='. It
    // yields an empty string, which differs from the nullopt of a line without the option.
    const Command after = parse({"info", "2", "--simulate", "--json"});
    EXPECT_EQ(after.verb, "info");
    EXPECT_EQ(after.simulate, "");
    EXPECT_EQ(after.operands, std::vector<std::string>{"2"});
    EXPECT_FALSE(parse({"list"}).simulate.has_value());
}

TEST(Arguments, HelpForTheToolAndEachVerb)
{
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"-h"}).help);
    EXPECT_EQ(parse({"info", "--help"}).verb, "info");
    // The word after help becomes the command's verb, so this equals "list --help".
    const Command help_verb = parse({"help", "list"});
    EXPECT_TRUE(help_verb.help);
    EXPECT_EQ(help_verb.verb, "list");
    EXPECT_TRUE(parse({"help"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
}

TEST(Arguments, NegativeNumbersAreOperandsAndDoubleDashEndsTheOptions)
{
    // A dash followed by a digit or a point starts an operand, while "-x" is refused as an option
    // below. The extra parentheses keep the comma in the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(parse({"list", "-5V", "-.5"}).operands, (std::vector<std::string>{"-5V", "-.5"}));
    EXPECT_EQ(parse({"list", "--", "--json"}).operands, std::vector<std::string>{"--json"});
}

struct UsageCase {
    std::vector<std::string> arguments;
    const char *message;
};

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, AreRefusedWithAClearMessage)
{
    try {
        parse(GetParam().arguments);
        // Reached only when parse() did not throw; an exception of another type is not caught here
        // and fails the test through the framework.
        FAIL() << "accepted";
    } catch (const UsageError &error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

// ArgumentsName builds the case names from the words, and the framework needs them unique:
// {"list", "--json=yes"} becomes list_json_yes and the empty line NoArguments. Rows that differ
// only in punctuation, such as "-x" and "--x", would collide.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageErrors,
    ::testing::Values(UsageCase{{}, "no verb given"},
                      UsageCase{{"frobnicate"}, "unknown verb 'frobnicate'"},
                      UsageCase{{"list", "--colour"}, "unknown option '--colour'"},
                      UsageCase{{"list", "-x"}, "unknown option '-x'"},
                      UsageCase{{"list", "--json=yes"}, "option '--json' takes no value"},
                      UsageCase{{"list", "--json", "--json"}, "option '--json' given twice"},
                      UsageCase{{"help", "frobnicate"}, "no help on 'frobnicate'"},
                      UsageCase{{"help", "list", "info"}, "'help' takes one verb at most"},
                      UsageCase{{"--simulate"}, "no verb given"},
                      UsageCase{{"read", "1", "A", "--codes"},
                                "option '--codes' does not apply to 'read'"},
                      UsageCase{{"list", "--reconnect"},
                                "option '--reconnect' does not apply to 'list'"},
                      UsageCase{{"watch", "1", "A", "--json", "--csv"},
                                "--json and --csv exclude each other"},
                      UsageCase{{"watch", "1", "A", "--card"}, "option '--card' needs a value"}),
    ArgumentsName{});

TEST(Arguments, TraceGoesWithEveryVerbAndCardStandsForTheCardOperand)
{
    std::string verb;
    // Unlike --simulate, --card takes the next word as its value, which leaves the slot as the
    // only operand.
    const std::vector<std::string> line{"--trace", "read", "--card", "usb:1-2.4", "B"};
    const Command command = parse_command_line(line, verb);
    EXPECT_TRUE(command.trace);
    EXPECT_EQ(command.card, "usb:1-2.4");
    EXPECT_EQ(command.operands, std::vector<std::string>{"B"});
}

// Through the whole tool: exit code 2, the message, and a pointer to the help.
TEST(Usage, ExitsWithTwoAndPointsAtTheHelp)
{
    const ToolResult unknown = run_tool({"frobnicate"});
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_EQ(unknown.err, "vx40: unknown verb 'frobnicate'\nTry 'vx40 --help'.\n");
    EXPECT_EQ(unknown.out, "");

    // Once the verb is known, the hint names that verb's own help instead of the general one.
    const ToolResult missing = run_tool({"info", "--simulate"});
    EXPECT_EQ(missing.exit_code, 2);
    EXPECT_EQ(missing.err, "vx40: info needs CARD\nTry 'vx40 info --help'.\n");

    const ToolResult extra = run_tool({"list", "1"});
    EXPECT_EQ(extra.exit_code, 2);
    EXPECT_EQ(extra.err, "vx40: too many arguments for list: '1'\nTry 'vx40 list --help'.\n");

    // A number outside 1 to 4 is a usage error with exit code 2, whereas a card in range but
    // absent gives 1.
    const ToolResult bad_card = run_tool({"info", "5", "--simulate"});
    EXPECT_EQ(bad_card.exit_code, 2);
    EXPECT_EQ(lines_of(bad_card.err)[0], "vx40: CARD must be 1 to 4, not '5'");
}

TEST(Usage, HelpGoesToTheOutputWithExitZero)
{
    const ToolResult tool = run_tool({"--help"});
    EXPECT_EQ(tool.exit_code, 0);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(tool.out.rfind("Usage: vx40 [--simulate[=RACK]] VERB", 0), 0u);
    EXPECT_EQ(tool.err, "");
    for (const char *verb : kVerbs) {
        const ToolResult help = run_tool({verb, "--help"});
        EXPECT_EQ(help.exit_code, 0) << verb;
        EXPECT_EQ(help.out.rfind(std::string("Usage: vx40 ") + verb, 0), 0u) << help.out;
        // The spaces on both sides stop a verb from being found inside a longer word of the
        // general help.
        EXPECT_NE(tool.out.find(std::string("  ") + verb + " "), std::string::npos) << verb;
        EXPECT_EQ(run_tool({"help", verb}).out, help.out);
    }
    EXPECT_EQ(run_tool({"--version"}).out.rfind("vx40 ", 0), 0u);
}

} // namespace
} // namespace vx40::tool::test
