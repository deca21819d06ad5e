// Load and unload of the shared library: the version check on load; on
// unload or at process exit, the end of every polling thread (none may go
// on running code of an unloaded library) and the reset and close of every
// card still open.
#include <cstdlib>

#include "polling.h"
#include "vx40.h"
#include "version.h"

namespace {

__attribute__((constructor)) void on_library_load()
{
    if (!vx40::platform::version_allows_load(vx40::platform::platform_version_word()))
        std::exit(-1);
}

__attribute__((destructor)) void on_library_unload()
{
    vx40::core::end_polling_threads();
    VX40_CloseAll();
}

} // namespace
