// The installed program itself: its exit codes, streams and help.
#include <gtest/gtest.h>

#include "subprocess.h"

namespace vx40::tool::test {
namespace {

TEST(Program, ListsTheSimulatedDemoRack)
{
    const ProgramResult result = run_program({"--simulate", "list"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out.rfind("2 cards found\nVX40 - 1\n  Module A  ML11-16-24  16 entrées", 0), 0u)
        << result.out;
    EXPECT_EQ(result.err, "");
}

TEST(Program, ExitCodesTellUsageFromRefusal)
{
    const ProgramResult bad_rack = run_program({"--simulate=ML99", "list"});
    EXPECT_EQ(bad_rack.exit_code, 2);
    EXPECT_EQ(bad_rack.err, "vx40: --simulate: card 1, slot A: unknown module 'ML99'\n"
                            "Try 'vx40 list --help'.\n");
    EXPECT_EQ(bad_rack.out, "");

    EXPECT_EQ(run_program({}).exit_code, 2);
    EXPECT_EQ(run_program({"info", "1", "--csv"}).exit_code, 2);

    const ProgramResult missing = run_program({"--simulate=MQ31", "info", "2"});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.err, "vx40: card 2 not found: 1 card found\n");

    // No card on this machine without the simulation.
    const ProgramResult no_card = run_program({"list"});
    EXPECT_EQ(no_card.exit_code, 1);
    EXPECT_EQ(no_card.err.rfind("vx40: ", 0), 0u) << no_card.err;
    EXPECT_EQ(no_card.out, "");
}

TEST(Program, HelpAndVersion)
{
    const ProgramResult help = run_program({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("vx40 --simulate list"), std::string::npos);
    const ProgramResult version = run_program({"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out.rfind("vx40 ", 0), 0u);
}

} // namespace
} // namespace vx40::tool::test
