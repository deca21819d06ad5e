// The cards' polling threads.
#pragma once

namespace vx40::core {

// Ends every polling thread before the library goes away: the threads wake
// from their waits at once and end without another call; a callback that is
// running is waited for. A thread that is itself unloading the library is
// left to end with the process.
void end_polling_threads();

// Makes sure that the polling threads end as soon as the process begins to
// exit, whatever order the runtime's exit handlers and destructors run in
// (the platform's part; called before each polling thread starts).
void watch_process_exit();

} // namespace vx40::core
