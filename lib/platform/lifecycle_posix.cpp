// Load and unload of the shared library: the version check on load, and the
// reset and close of every card still open on unload or at process exit.
#include <cstdlib>

#include "vx40.h"
#include "version.h"

namespace {

__attribute__((constructor)) void on_library_load()
{
    if (!vx40::platform::version_allows_load(vx40::platform::platform_version_word()))
        std::exit(-1);
}

__attribute__((destructor)) void on_library_unload() { VX40_CloseAll(); }

} // namespace
