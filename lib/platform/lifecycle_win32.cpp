// Load and unload of the DLL: the version check on load; on unload or at
// process exit, the end of every polling thread (none may go on running code
// of an unloaded library) and the reset and close of every card still open.
// Threads coming and going change nothing.
#include <cstdlib>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "polling.h"
#include "thread_unload_win32.h"
#include "version.h"
#include "vx40.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        if (!vx40::platform::version_allows_load(vx40::platform::platform_version_word()))
            std::exit(-1);
        break;
    case DLL_PROCESS_DETACH:
        vx40::platform::begin_unload();
        vx40::core::end_polling_threads();
        VX40_CloseAll();
        break;
    default:
        break;
    }
    return TRUE;
}

namespace vx40::core {

// Windows ends the polling threads in DllMain at process exit, after the
// program's exit handlers (the unload above).
void watch_process_exit() {}

} // namespace vx40::core
