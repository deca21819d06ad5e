// The version of the loaded library, which a program may compare with the
// header it was built with.
#include "vx40.h"

// The build's version (CMake's project version) and the header's macros are
// one number.
static_assert(VX40_VERSION_MAJOR == VX40_BUILD_VERSION_MAJOR &&
                  VX40_VERSION_MINOR == VX40_BUILD_VERSION_MINOR &&
                  VX40_VERSION_PATCH == VX40_BUILD_VERSION_PATCH,
              "the version macros of vx40.h differ from the project's version");

extern "C" VX40_API uint32_t VX40_CALL VX40_GetVersion(void) { return VX40_VERSION_NUMBER; }
