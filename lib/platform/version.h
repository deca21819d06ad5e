// The platform version check made when the library is loaded.
#pragma once

#include <cstdint>

namespace vx40::platform {

// The 32-bit platform version word (bits 31 and 30 tell the Windows family).
uint32_t platform_version_word();

// Loading goes on for the NT family (bit 31 clear) and the 95 family (bits
// 31 and 30 set); bit 31 alone is a platform the library refuses. Bit 30 is
// part of the build number on NT, set from build 16384 on, so it does not
// count there.
constexpr bool version_allows_load(uint32_t version_word)
{
    return (version_word >> 31) == 0 || (version_word >> 30) == 3;
}

} // namespace vx40::platform
