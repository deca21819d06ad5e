// The installed program itself: its exit codes, streams and help.
#include <gtest/gtest.h>

#include "subprocess.h"

namespace vx40::tool::test {
namespace {

// Runs the built executable as a child process, to check what a shell would see: exit codes, the
// two streams and the reaction to a signal. Most tests use run_program, which returns after the
// program has ended; the watch test holds a Subprocess so that it can act while the program is
// running. Long outputs are compared by their beginning only.
TEST(Program, ListsTheSimulatedDemoRack)
{
    const ProgramResult result = run_program({"--simulate", "list"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out.rfind("2 cards found\nVX40 - 1 at sim:1\n  Module A  ML11-16-24  16 entrées", 0), 0u)
        << result.out;
    EXPECT_EQ(result.err, "");
}

TEST(Program, ExitCodesTellUsageFromRefusal)
{
    // Code 2 stands for a command line that cannot be accepted, code 1 for a valid one that could
    // not be carried out.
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
    // Only the prefix is compared, so the test does not depend on the reason given for finding no
    // card.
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

TEST(Program, CtrlCEndsAWatchCleanly)
{
    Subprocess program({"--simulate", "watch", "1", "G", "--interval", "5"});
    const auto header = program.read_line();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->rfind("time ", 0), 0u) << *header;
    // The signal is sent only after a reading has arrived, so it meets a watch in progress and not
    // a program still starting up.
    ASSERT_TRUE(program.read_line()); // a first reading: the watch is under way
    program.send(SIGINT);
    // A program killed by the signal would give -1 here; 0 means it handled SIGINT and exited by
    // itself.
    EXPECT_EQ(program.wait(), 0);
    EXPECT_EQ(program.error_output(), "");
    // Rows written before the exit stay readable in the pipe after the child is gone. There may be
    // none, but the last one must be whole.
    const std::string rest = program.read_rest();
    EXPECT_TRUE(rest.empty() || rest.back() == '\n') << "a reading cut short: " << rest;
}

TEST(Program, ReadsAndWritesTheSimulatedModules)
{
    const ProgramResult read = run_program({"--simulate", "read", "2", "A", "--json"});
    EXPECT_EQ(read.exit_code, 0) << read.err;
    EXPECT_EQ(read.out.rfind(R"({"card":2,"slot":"A","model":"MR21-20",)", 0), 0u) << read.out;
    // With --codes a bare number is a raw code, while values with a unit are still converted:
    // "-10V" comes out as code 0 on S1.
    const ProgramResult write =
        run_program({"--simulate", "write", "2", "F", "-10V", "0", "1", "5V", "--codes"});
    EXPECT_EQ(write.exit_code, 0) << write.err;
    EXPECT_EQ(write.out.rfind("card 2 slot F: MR25-20 outputs set\nS1     0  -10 V\n", 0), 0u)
        << write.out;
    // The count of 2 lets the watch end by itself; run_program reads to the end of the output and
    // would otherwise never return.
    const ProgramResult watch = run_program({"--simulate", "watch", "1", "A", "--count", "2", "--csv"});
    EXPECT_EQ(watch.exit_code, 0) << watch.err;
    EXPECT_EQ(watch.out.rfind("time,word,E1,", 0), 0u) << watch.out;
    const ProgramResult wrong_family = run_program({"--simulate", "read", "1", "B"});
    EXPECT_EQ(wrong_family.exit_code, 1);
    EXPECT_EQ(wrong_family.err, "vx40: card 1 slot B: ML12-16-24 has no inputs to read\n");
}

} // namespace
} // namespace vx40::tool::test
