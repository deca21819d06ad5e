#include "version.h"

namespace vx40::platform {

// Linux reports itself as a member of the NT family (bit 31 clear): 6.2,
// build 9200, what Windows reports to programs that name no version.
uint32_t platform_version_word() { return (9200u << 16) | (2u << 8) | 6u; }

} // namespace vx40::platform
