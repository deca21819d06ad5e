// The platform's threads and timed waits, as the polling threads need them.
#pragma once

#include <cstdint>

#include "vx40_api.h"

namespace vx40::platform {

// A thread the library started; the platform's own object behind it.
struct Thread;

using ThreadBody = uint32_t(VX40_CALL *)(void *argument);

// Starts body(argument) at once; nullptr when the platform makes no thread.
Thread *start_thread(ThreadBody body, void *argument);

// Whether the caller runs on that thread.
bool is_calling_thread(const Thread *thread);

// Waits without time limit until the thread has ended, then releases it.
// False when the platform refuses (the thread then stays as it was).
bool join_thread(Thread *thread);

// Releases the thread without waiting for it: it runs on to its end.
void release_thread(Thread *thread);

// Test hook: the next start_thread fails.
void refuse_next_thread_start();

// An event that nothing sets while a polling thread runs, so that each wait
// on it lasts its whole time-out; setting it ends the current wait and every
// later one at once, until it is reset. It lives in the library's static
// card table, whose destructors may run at process exit while a thread still
// waits: its platform objects are then left to the process's end.
class WaitEvent {
public:
    WaitEvent();
    ~WaitEvent();
    WaitEvent(const WaitEvent &) = delete;
    WaitEvent &operator=(const WaitEvent &) = delete;

    void set();
    void reset();
    // True when the event is set, false when the time ran out.
    bool wait_for(uint32_t milliseconds);
    // Whether a thread is inside wait_for (for tests that must act while a
    // polling thread waits).
    bool is_waited_on() const;

private:
    struct State;
    State *state_;
};

} // namespace vx40::platform
