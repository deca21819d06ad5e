/*
 * Takes the version word directly from Windows, through GetVersion.
 */
#include "version.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace vx40::platform {

uint32_t platform_version_word() { return GetVersion(); }

} // namespace vx40::platform
