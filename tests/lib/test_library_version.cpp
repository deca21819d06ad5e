// The loaded library's version and the header's macros.
#include <gtest/gtest.h>

#include "last_error.h"
#include "vx40.h"

namespace vx40::test {
namespace {

TEST(LibraryVersion, IsTheHeadersVersionInOneWord)
{
    EXPECT_EQ(VX40_GetVersion(), VX40_VERSION_NUMBER);
    EXPECT_EQ(VX40_GetVersion() >> 16, static_cast<uint32_t>(VX40_VERSION_MAJOR));
    EXPECT_EQ(VX40_GetVersion() >> 8 & 0xFF, static_cast<uint32_t>(VX40_VERSION_MINOR));
    EXPECT_EQ(VX40_GetVersion() & 0xFF, static_cast<uint32_t>(VX40_VERSION_PATCH));
    EXPECT_GE(VX40_GetVersion(), 0x010100u); // the version that brought the export
}

TEST(LibraryVersion, LeavesTheLastErrorAsItWas)
{
    vx40::platform::set_last_error(ERR_FRAME_FULL);
    VX40_GetVersion();
    EXPECT_EQ(VX40_errors(), ERR_FRAME_FULL);
}

} // namespace
} // namespace vx40::test
