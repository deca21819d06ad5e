// Ending the polling threads while Windows unloads the DLL.
#pragma once

namespace vx40::platform {

// Called first thing when the DLL is unloaded. Windows holds its loader lock
// meanwhile, and a thread cannot end normally until it is released, so from
// now on join_thread does not wait for threads to end: a thread that leaves
// its body stops there, out of every lock, and join_thread terminates it.
// When the whole process ends, the other threads have already gone.
void begin_unload();

} // namespace vx40::platform
