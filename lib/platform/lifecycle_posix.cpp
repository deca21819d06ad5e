// Load and unload of the shared library: the version check on load; on
// unload or at process exit, the end of every polling thread (none may go
// on running code of an unloaded library) and the reset and close of every
// card still open.
#include <cstdlib>
#include <mutex>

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

void on_process_exit() { vx40::core::end_polling_threads(); }

} // namespace

namespace vx40::core {

// The exit handlers run before the libraries' destructors, last registered
// first; a handler registered when the first polling thread starts ends the
// threads before the handlers of whatever was there before it (a program
// that loads the library at run time, an interpreter) go away. A library
// unloaded before the process ends runs it too.
void watch_process_exit()
{
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(on_process_exit); });
}

} // namespace vx40::core
