// Load and unload of the shared library: the version check on load; on
// unload or at process exit, the end of every polling thread (none may go
// on running code of an unloaded library) and the reset and close of every
// card still open.
#include <cstdlib>
#include <cxxabi.h>
#include <mutex>

#include "polling.h"
#include "vx40.h"
#include "version.h"

extern "C" void *__dso_handle; // this library, as the C++ runtime knows it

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

void on_process_exit(void *) { vx40::core::end_polling_threads(); }

} // namespace

namespace vx40::core {

// The exit handlers run before the libraries' destructors, last registered
// first; a handler registered when the first polling thread starts ends the
// threads before the handlers of whatever was there before it (a program
// that loads the library at run time, an interpreter) go away. A library
// unloaded before the process ends runs it (and forgets it) as it goes:
// the handler is registered for this library, which atexit() does not do
// under every runtime (ThreadSanitizer's keeps such handlers for the end).
void watch_process_exit()
{
    static std::once_flag registered;
    std::call_once(registered,
                   [] { abi::__cxa_atexit(on_process_exit, nullptr, &__dso_handle); });
}

} // namespace vx40::core
