// Why the platform driver could not open a card that it found: the open only
// answers "no handle", so the reason is kept here, per thread like the last
// error, for VX40_LastOpenFailure.
#pragma once

#include <cstdint>
#include <string_view>

namespace vx40::platform {

// A new probing starts: nothing to report yet.
void forget_open_failure();
// A card was found at that device node but could not be opened.
void note_open_failure(uint32_t system_code, std::string_view device_node);

} // namespace vx40::platform
