// Names and messages of the library's error codes, from the one table in vx40.h.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "last_error.h"
#include "vx40.h"

namespace vx40::test {
namespace {

struct TableEntry {
    uint32_t code;
    std::string name;
    std::string message;
};

std::vector<TableEntry> error_table()
{
// The table in vx40.h calls this macro once per code, and each call becomes one braced TableEntry.
// #name turns the identifier itself into text, so the expected name cannot drift from the code it
// belongs to.
#define VX40_TABLE_ENTRY(name, message) {name, #name, message},
    return {VX40_ERROR_TABLE(VX40_TABLE_ENTRY)};
#undef VX40_TABLE_ENTRY
}

TEST(ErrorNames, EveryLibraryCodeHasItsNameAndMessage)
{
    const auto table = error_table();
    // A new code changes this number, so it has to be raised together with the table.
    ASSERT_EQ(table.size(), 19u); // ERR_DEVICE_OPEN .. ERR_DRIVER_BUSY, one for each code
    for (const TableEntry &entry : table) {
        // The null check has to be an ASSERT: the next line compares the pointer with a
        // std::string, which is undefined for null.
        ASSERT_NE(VX40_ErrorName(entry.code), nullptr) << std::hex << entry.code;
        EXPECT_EQ(VX40_ErrorName(entry.code), entry.name);
        ASSERT_NE(VX40_ErrorMessage(entry.code), nullptr) << entry.name;
        EXPECT_EQ(VX40_ErrorMessage(entry.code), entry.message);
    }
}

TEST(ErrorNames, TheTableRunsThroughTheCodesInOrderWithoutGaps)
{
    uint32_t expected = ERR_DEVICE_OPEN;
    std::set<std::string> messages;
    for (const TableEntry &entry : error_table()) {
        // Counting up from the first code catches a gap, a repeated code and a wrong order alike.
        EXPECT_EQ(entry.code, expected++) << entry.name;
        EXPECT_FALSE(entry.message.empty()) << entry.name;
        // insert reports false in second when the message is already in the set.
        EXPECT_TRUE(messages.insert(entry.message).second) << "message twice: " << entry.name;
    }
    EXPECT_EQ(VX40_ErrorName(ERR_MODULE_TYPE), std::string("ERR_MODULE_TYPE"));
    EXPECT_EQ(VX40_ErrorMessage(ERR_MODULE_TYPE),
              std::string("the slot is empty or holds another module"));
}

class CodesOutsideTheLibrary : public ::testing::TestWithParam<uint32_t> {};

TEST_P(CodesOutsideTheLibrary, HaveNoNameAndLeaveTheLastErrorAlone)
{
    // A known code is planted first, so a lookup that recorded an error of its own would show.
    platform::set_last_error(ERR_CLOSE);
    EXPECT_EQ(VX40_ErrorName(GetParam()), nullptr);
    EXPECT_EQ(VX40_ErrorMessage(GetParam()), nullptr);
    EXPECT_EQ(VX40_errors(), ERR_CLOSE);
}

// Zero, system error numbers and values on both sides of the library's range are tried;
// ERR_DRIVER_BUSY + 1 is the first value past the end of the table.
INSTANTIATE_TEST_SUITE_P(SystemAndUnknownCodes, CodesOutsideTheLibrary,
                         ::testing::Values(0u, 19u /* ENODEV */, 110u /* ETIMEDOUT */,
                                           0xE0560000u, 0xE0560001u, ERR_DRIVER_BUSY + 1,
                                           0xE156000Fu, 0xFFFFFFFFu));

} // namespace
} // namespace vx40::test
