// The cards' polling threads.
#pragma once

namespace vx40::core {

// Ends every polling thread before the library goes away: the threads wake
// from their waits at once and end without another call; a callback that is
// running is waited for. A thread that is itself unloading the library is
// left to end with the process.
void end_polling_threads();

} // namespace vx40::core
