// The program itself on a test rig: several slots over a simulated outage
// with --reconnect, JSON Lines read back as they come, cards by location,
// the trace, and the refused bare analog write.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>

#include "subprocess.h"

namespace vx40::tool::test {
namespace {

using nlohmann::json;

// Runs the executable on a small rack of two cards, with a digital and an analog module on the
// first and a digital one on the second. The tests follow a watch over several slots through a
// simulated outage, read JSON Lines while the program is still running, address a card by its
// location and check the trace. The last one uses a rack of its own to show when an analog output
// value needs a unit.
constexpr const char *kRig = "--simulate=ML11-8-24,MR22-05;ML14-5";

// A final newline adds no empty entry, and an empty text gives an empty vector, so the size is the
// number of lines.
std::vector<std::string> lines_in(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST(ProgramRig, RowsOfSeveralSlotsOverAnOutageWithReconnect)
{
    // Card 1 goes away 250 ms after the start and is back 1 s later.
    const ProgramResult result =
        run_program({kRig, "watch", "1:A", "1:B", "2:A", "--csv", "--interval", "100",
                     "--duration", "2500ms", "--reconnect", "--simulate-outage=1:250-1250"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const auto lines = lines_in(result.out);
    ASSERT_GE(lines.size(), 6u) << result.out;
    EXPECT_EQ(lines[0].rfind("time,1A.E1,", 0), 0u);
    EXPECT_NE(lines[0].find(",1B.ch8,2A.E1,"), std::string::npos);
    // The header sets the number of commas; a row taken without card 1 must keep its empty cells
    // so that the columns stay aligned.
    const auto columns = std::count(lines[0].begin(), lines[0].end(), ',');
    int gaps = 0, rows_after_gap = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), columns) << lines[i];
        // Two commas in a row mean an empty cell, which marks a row with values missing.
        const bool gap = lines[i].find(",,") != std::string::npos;
        gaps += gap;
        // Complete rows count only once a gap has been seen: full, gap, full, full gives gaps 1
        // and rows_after_gap 2.
        rows_after_gap += !gap && gaps > 0;
    }
    // The outage spans about ten intervals but leaves a single row with gaps.
    EXPECT_EQ(gaps, 1) << result.out;
    EXPECT_GE(rows_after_gap, 1) << result.out;
    EXPECT_EQ(result.err, "vx40: card 1 slot B: the card is gone (unplugged?): ENODEV (19): No "
                          "such device; trying card 1 (sim:1) again every second\n"
                          "vx40: card 1 (sim:1) is back\n");
}

TEST(ProgramRig, JsonLinesArriveAsTheyAreTaken)
{
    Subprocess program({kRig, "watch", "1:A", "1:B", "--json", "--interval", "5"});
    for (int row = 0; row < 3; ++row) {
        // This watch has no end of its own, so the lines must reach the pipe as they are written;
        // read_line blocks until a newline arrives.
        const auto line = program.read_line();
        ASSERT_TRUE(line);
        const json parsed = json::parse(*line);
        EXPECT_EQ(parsed["readings"].size(), 2u);
        EXPECT_EQ(parsed["readings"][1]["unit"], "V");
    }
    program.send(SIGINT);
    EXPECT_EQ(program.wait(), 0);
}

TEST(ProgramRig, CardsByLocationAndTheTrace)
{
    const ProgramResult read = run_program({kRig, "--trace", "read", "--card", "sim:2", "A", "--json"});
    EXPECT_EQ(read.exit_code, 0) << read.err;
    // The trace goes to the error stream, so the output still parses as JSON.
    EXPECT_EQ(json::parse(read.out)["model"], "ML14-5");
    const std::regex traced(R"(\d{4}-\d\d-\d\dT[0-9:.]+[+-]\d\d:\d\d card \d (open|close|pipe|control) .*)");
    // regex_match has to cover the whole line, so any other message on the error stream fails
    // here.
    for (const std::string &line : lines_in(read.err))
        EXPECT_TRUE(std::regex_match(line, traced)) << line;
    // An empty trace would pass the loop above, so one particular transfer is required as well.
    EXPECT_NE(read.err.find("card 2 pipe 4 in 5 ["), std::string::npos) << read.err;

    const ProgramResult list = run_program({kRig, "list", "--json"});
    EXPECT_EQ(json::parse(list.out)["cards"][1]["location"], "sim:2");
}

TEST(ProgramRig, ABareAnalogValueIsRefusedAndNothingWritten)
{
    // A bare 0 could mean 0 V or code 0, which is -10 V on this module, so it is refused.
    const ProgramResult bare = run_program({"--simulate=MR25-20", "write", "1", "A", "0", "0", "0", "0"});
    EXPECT_EQ(bare.exit_code, 2);
    EXPECT_EQ(bare.out, "");
    EXPECT_EQ(bare.err, "vx40: '0' needs a unit: the outputs of MR25-20 take values in V, e.g. "
                        "'-2.5V'; raw codes 0 to 4095 need --codes\nTry 'vx40 write --help'.\n");
    const ProgramResult codes =
        run_program({"--simulate=MR25-20", "write", "1", "A", "0", "0", "0", "2048", "--codes"});
    EXPECT_EQ(codes.exit_code, 0) << codes.err;
    // Code 2048 gives -10 + 20 * 2048 / 4095 = 0.002442 V.
    EXPECT_NE(codes.out.find("S4  2048  0.002442 V"), std::string::npos) << codes.out;
}

} // namespace
} // namespace vx40::tool::test
