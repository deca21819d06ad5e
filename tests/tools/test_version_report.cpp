// What vx40 --version and vx40-config --version print.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "vx40.h"
#include "vx40_support/version_report.h"

namespace vx40::tool::test {
namespace {

// Checks how the library's version word becomes text and that a report has three lines: program,
// loaded library, libusb. The library line is compared with what VX40_GetVersion returns at run
// time, so a new library version needs no change here.
std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST(VersionReport, ReadsTheLibraryVersionWord)
{
    // Each part takes one byte, major first, and is printed in decimal: 0x0A0B0C gives 10.11.12.
    EXPECT_EQ(support::library_version_text(0x010100), "1.1.0");
    EXPECT_EQ(support::library_version_text(0x0A0B0C), "10.11.12");
    EXPECT_EQ(support::library_version_text(0x020000), "2.0.0");
}

TEST(VersionReport, NamesTheProgramTheLoadedLibraryAndLibusb)
{
    const auto lines = lines_of(support::version_report("vx40-config", "9.8.7"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "vx40-config 9.8.7");
    EXPECT_EQ(lines[1], "libvx40 " + support::library_version_text(VX40_GetVersion()));
    // Only the major version is fixed, since the rest depends on the installed libusb.
    EXPECT_EQ(lines[2].rfind("libusb 1.", 0), 0u) << lines[2];
}

} // namespace
} // namespace vx40::tool::test
